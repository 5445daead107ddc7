#pragma once

#include <QStringList>

#include "platform/Clock.h"
#include "stations/queries/StationQueries.h"

// What the user has used, kept so that lists can offer it first. None throws; a failed write is only lost.

namespace norvel {

class THashString;

/// Registers the station, or counts one more use.
void CountStationUse(const TDatabase& database, const QString& station, const TClock& clock = {});

/// Registers the combination, or counts one more use. Empty vias are skipped; `timeStamp` is "yyyymmddhhnn".
void CountStationPairUse(const TDatabase& database, const QString& board, const QString& alight,
                         const QStringList& vias, const QString& timeStamp);

/// A station of the user's own list.
struct TRegisteredStation {
    QString Code;
    QString Name;
    QString Nickname;
    bool Protected = false;
    int UseCount = 0;

    /// "name", or "name (nickname)".
    QString Caption() const { return Nickname.isEmpty() ? Name : Name + " (" + Nickname + ")"; }
};
/// Protected stations first, then the most used.
std::vector<TRegisteredStation> ListRegisteredStations(const TDatabase& database);

/// One opening of a station timetable.
struct TTimetableUse {
    TTimetableId Key;
    QString Date;         ///< of the timetable, "yyyymmdd"
    QString DayType;      ///< "0" weekday, "1" Saturday, "2" holiday
    QString TimeStamp;    ///< "yyyymmddhhnnss"; nothing is recorded without it
    bool Revised = false; ///< marks the timetable as revised instead of counting a use
};
/// Keeps the twenty timetables used last.
void RecordTimetableStationUse(const TDatabase& database, const TTimetableUse& use);

/// A timetable that the user has opened, with the names of its key.
struct TUsedTimetable {
    TTimetableUse Use;
    QString StationName;
    QString LineName;
    QString DirectionName;
};

/// The latest first, without those that the shipped tables no longer know. Nothing when a table cannot be read.
std::optional<std::vector<TUsedTimetable>> ListUsedTimetables(const TDatabase& database);

/// Remembers the conditions of a route or last-train request per station pair and hour.
void RecordSearchConditions(const TDatabase& database, const THashString& parameters);

/// The registered commuter-pass section; empty when there is none.
QString GetCommuterPassSection(const TDatabase& database);

/// The same section as the request parameter "CS".
QString GetCommuterPassCodes(const TDatabase& database);

} // namespace norvel
