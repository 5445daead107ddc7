#pragma once

#include "stations/queries/HistoryQueries.h"

// Whole records of the search history, as its window, its navigators and its replays read them.

namespace norvel {

/// One search of the history: its row of conditions and its extra parameters.
struct THistoryRecord {
    THistoryKey Key;
    THistoryKind Kind = THistoryKind::Other;
    QStringList Columns; ///< `L90_COL1` .. `L90_COL38` as texts; NULL reads as ""
    QString Extra;       ///< the comma text of "key=value" items

    /// The text of `L90_COL<number>`.
    QString Column(int number) const { return Columns.value(number - 1); }
    QString ExtraValue(const QString& name) const { return HistoryExtraValue(Extra, name); }

    /// The reply copies: the first and, for a station timetable, the second; empty when there is none.
    QString FirstCopy() const { return Column(kReplyNamesColumn).section(',', 0, 0); }
    QString SecondCopy() const { return Column(kReplyNamesColumn).section(',', 1); }
    bool HasTwoCopies() const { return Column(kReplyNamesColumn).contains(','); }

    /// What all records of one timetable share: kind, mark, codes, direction, bus company, stop, route, destination.
    QStringList TimetableIdentity() const;

    static constexpr int kReplyNamesColumn = 35;
};

/// Nothing when there is no such record. Throws TDatabaseError.
std::optional<THistoryRecord> LoadHistoryRecord(const TDatabase& database, const THistoryKey& key);

/// Every record of the group, newest first. Throws TDatabaseError.
std::vector<THistoryRecord> LoadHistoryGroup(const TDatabase& database, THistoryGroup group);

/// The keys of all records of the group; nothing on failure.
std::optional<THistoryKeys> ListHistoryGroupKeys(const TDatabase& database, THistoryGroup group);

inline THistoryGroup HistoryGroupOf(THistoryKind kind) {
    return kind == THistoryKind::Route || kind == THistoryKind::LastTrain ? THistoryGroup::Route
                                                                          : THistoryGroup::Timetable;
}

} // namespace norvel
