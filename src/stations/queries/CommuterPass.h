#pragma once

#include "stations/db/Database.h"

namespace norvel {

struct TTrainDoc;

/// What a route offers for the commuter-pass section.
struct TPassOffer {
    QString Key;      ///< the key under which the server lets the section be registered; empty when none
    QString Section;  ///< "B～C～D"
    QString FareLine; ///< "通勤　1ヶ月　12,340円…"
};

/// Nothing when the route or its business pass fares are missing.
std::optional<TPassOffer> MakePassOffer(const TTrainDoc& result, int routeIndex);

/// Makes the section the registered one, replacing any other. Throws TDatabaseError.
void RegisterPassSection(const TDatabase& database, const QString& key, const QString& section);
/// Throws TDatabaseError.
void DeletePassSection(const TDatabase& database);

} // namespace norvel
