#pragma once

#include <QHash>

#include "stations/db/Database.h"
#include "stations/queries/Choice.h"

// Lookups on stations and lines. None throws: a failure reads as "nothing found" unless said otherwise.
// Names and codes of stations are looked up in memory instead (lists/StationList.h).

namespace norvel {

/// A position in 1/100 arc-second.
struct TLatLong {
    int Latitude = 0;
    int Longitude = 0;

    bool operator==(const TLatLong&) const = default;
};

/// The station's position in coordinate set 1 to 5, falling back to the first set.
std::optional<TLatLong> GetStationLatLong(const TDatabase& database, const QString& station, int set = 1);

/// The lines through a station.
TChoices ListStationLines(const TDatabase& database, const QString& station);

/// The timetable directions of one line at one station, and the key of those timetables.
struct TTimetableDirections {
    QString LineStationCode;
    TChoices Directions;
};
TTimetableDirections ListTimetableDirections(const TDatabase& database, const QString& station, const QString& line);

/// The directions of a line-station code. A code that comes twice keeps its first place and takes the later name.
TChoices ListLineStationDirections(const TDatabase& database, const QString& lineStationCode);

/// What a line-station code stands for.
struct TLineAtStation {
    QString StationCode;
    QString LineCode;
    QString LineName;

    bool operator==(const TLineAtStation&) const = default;
};
/// Empty fields when the code is unknown; nothing when the tables cannot be read.
std::optional<TLineAtStation> GetTimetableLineInfo(const TDatabase& database, const QString& lineStationCode);
/// Empty fields in both cases.
TLineAtStation GetLineStationInfo(const TDatabase& database, const QString& lineStationCode);

QString GetStationByLineStationCode(const TDatabase& database, const QString& lineStationCode);
QString GetLineStationCode(const TDatabase& database, const QString& station, const QString& line);

/// One timetable: a direction of a line at a station.
struct TTimetableId {
    QString Station;
    QString Line;
    QString Direction;
};
QString GetDirectionName(const TDatabase& database, const TTimetableId& key);

/// The station's line-map area: "0" for an unknown station, empty on failure.
QString GetStationMapArea(const TDatabase& database, const QString& station);
QString GetMapAreaFileName(const TDatabase& database, const QString& area);

inline constexpr char kDefaultLineColor[] = "A9A9A9";

/// The colours of the line groups (the first four digits of a line code), as "RRGGBB".
class TLineColorTable {
public:
    /// Replaces the table and returns its number of entries; -1, leaving it empty, on failure.
    int LoadLineColors(const TDatabase& database);
    /// Empty for a group without a colour; the default for a code that names no group, and before any load.
    QString GetLineColor(const QString& lineCode) const;

private:
    std::optional<QHash<int, QString>> colors_;
};

} // namespace norvel
