#pragma once

#include "foundation/collections/ClassHashTables.h"
#include "foundation/model/TrainDoc.h"

namespace norvel {

/// The kind that a legend does not list.
inline constexpr char kLocalTrainKind[] = "普通";

/// The signs of one type, "kind" or "station", that hold for a timetable of the document; null when there are none.
const TAbbreviationTable* FindAbbreviations(const TTrainDoc& document, const TTimetable& timetable,
                                            const QString& type);

/// What a sign stands for; the sign itself when the table, which may be null, does not list it.
QString LongNameOf(const TAbbreviationTable* table, const QString& sign);

/// The departures; none for a timetable without a list.
const TTimetableDataList& DeparturesOf(const TTimetable& timetable);

/// How the departures of one timetable are told apart.
struct TKindMaps {
    QStringList Kinds;          ///< in order of first appearance
    QHash<QString, int> Colors; ///< a TColor for each of them
    QString UsualDestination;   ///< the most frequent destination sign, which the compact grid leaves out
};

/// Kinds that `kindColors` does not know take the colours of a palette that the known ones have left free.
TKindMaps BuildKindMaps(const TTrainDoc& document, const TTimetable& timetable, const TIntHashTable& kindColors);

} // namespace norvel
