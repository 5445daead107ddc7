#pragma once

#include <QStringList>

#include "stations/queries/StationQueries.h"

// Reading and deleting records of the search history; HistoryWriter.h adds them.

namespace norvel {

/// The kind of a recorded search, as stored.
enum class THistoryKind { Other = -1, Route = 0, LastTrain = 1, StationTimetable = 2, Bus = 3, Air = 4 };

/// Route and last-train searches form one group, the three kinds of timetable the other.
enum class THistoryGroup { Route = 0, Timetable = 1 };

/// Names one record by the moment of its search.
struct THistoryKey {
    QString Date; ///< "yyyymmdd"
    QString Time; ///< "hhnnss"

    /// The form "yyyymmdd,hhnnss".
    QString Text() const { return Date + ',' + Time; }
    static THistoryKey FromText(const QString& text) { return {text.section(',', 0, 0), text.section(',', 1)}; }

    bool operator==(const THistoryKey&) const = default;
};
using THistoryKeys = std::vector<THistoryKey>;

/// -1 on failure.
int CountHistoryRecords(const TDatabase& database, THistoryGroup group);

/// A record that was dropped, with its comma-separated reply file names.
struct TDeletedHistoryRecord {
    THistoryKey Key;
    QString FileNames;
};
/// Empty fields when the group has no record. Throws TDatabaseError.
TDeletedHistoryRecord DeleteOldestHistoryRecord(const TDatabase& database, THistoryGroup group);
/// The same inside a transaction of both history tables.
TDeletedHistoryRecord DeleteOldestHistoryRecord(TConnection& connection, THistoryGroup group);
/// The number of records of the group, inside a transaction of the history table.
int CountHistoryRecords(TConnection& connection, THistoryGroup group);

/// Deletes all of them or, failing with the file and the cause where the disk refused it, none. An empty list
/// fails without a file.
TWriteResult DeleteHistoryRecords(const TDatabase& database, const THistoryKeys& keys);

/// Throws TDatabaseError.
void SetHistoryMark(const TDatabase& database, bool mark, const THistoryKey& key);

/// The record's extra parameters as a comma text of "key=value" items; empty when there are none.
QString GetHistoryExtraParams(const TDatabase& database, const THistoryKey& key);
/// One value of such a text.
QString HistoryExtraValue(const QString& extraParams, const QString& name);

/// The other records of the same search, newest first.
THistoryKeys ListSameSearchHistory(const TDatabase& database, const THistoryKey& key);

/// A station timetable in the history: one of its records, and what all its records share.
struct TSavedTimetable {
    THistoryKey Key;
    QString Mark; ///< as stored: "1", "0" or empty
    QString LineStationCode;
    QString Direction;
};

/// A bus timetable in the history.
struct TSavedBusTimetable {
    int Company = 0;
    int Stop = 0;
    int Route = 0;
    int Destination = 0;
};

/// The day kind to show first (0 weekday, 1 Saturday, 2 holiday): today's when it was saved, else the first that was.
int ChooseTimetableDayKind(const TDatabase& database, const TSavedTimetable& timetable, int todayKind);
int ChooseBusDayKind(const TDatabase& database, const TSavedBusTimetable& timetable, int todayKind);

/// The reply file names of all records; nothing on failure.
std::optional<QStringList> ListHistoryFileNames(const TDatabase& database);

/// The names of the codes that the bus records use.
TNameMap MapHistoryBusCompanies(const TDatabase& database);
TNameMap MapHistoryBusStops(const TDatabase& database);
TNameMap MapHistoryBusRoutes(const TDatabase& database);
TNameMap MapHistoryBusDestinations(const TDatabase& database);
/// What the line-station codes of the timetable records stand for. Throws TDatabaseError.
QMap<QString, TLineAtStation> MapHistoryTimetableLines(const TDatabase& database);

} // namespace norvel
