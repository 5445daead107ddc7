#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

// A GTFS folder read as the GTFS reference describes it, by this check alone, so that what the server makes of a feed
// can be held against what the feed says.
namespace norvel::feeds {

inline constexpr int kNoTime = -1;

/// A row of stops.txt.
struct TGtfsStop {
    QString Id;
    QString Name;
    double Latitude = 0;
    double Longitude = 0;
    int LocationType = 0;
    int Parent = -1; ///< the index of its parent_station
    QString Zone;
};

/// A row of stop_times.txt; times in minutes after the midnight that begins the service day.
struct TGtfsStopTime {
    int Stop = 0;
    int Arrival = kNoTime;
    int Departure = kNoTime;
    bool CanBoard = true;
    bool CanAlight = true;
};

struct TGtfsTrip {
    QString Id;
    QString Route;
    QString Service;
    QString Block;
    std::vector<TGtfsStopTime> Stops; ///< in the order of stop_sequence, each with a time; each run of a trip of
                                      ///< frequencies.txt is a trip of its own
};

/// A fare of fare_attributes.txt with its rows of fare_rules.txt.
struct TGtfsFare {
    int Yen = 0;
    QString Agency;
    std::optional<int> Transfers;
    struct TRule {
        QString Route, Origin, Destination;
        std::set<QString> Contains;
    };
    std::vector<TRule> Rules;
};

class TGtfsFeed {
public:
    /// Throws TError when a file that the check needs cannot be read.
    explicit TGtfsFeed(const QString& folder);

    std::vector<TGtfsStop> Stops;
    std::vector<TGtfsTrip> Trips;
    QHash<QString, int> StopIndex;
    QHash<QString, QString> RouteAgency;
    std::vector<TGtfsFare> Fares;
    /// transfers.txt: minutes for a change between two stops (or their stations); nothing where it is ruled out.
    std::map<std::pair<int, int>, std::optional<int>> Transfers;

    /// Whether the service runs on the date, by calendar.txt and calendar_dates.txt.
    bool Runs(const QString& service, QDate date) const;
    /// The days on which any service runs.
    std::vector<QDate> ServiceDays() const;
    /// The stop itself, or its parent station.
    int PlaceOf(int stop) const { return Stops[stop].Parent >= 0 ? Stops[stop].Parent : stop; }
    double MetresBetween(int from, int to) const;

private:
    struct TCalendar {
        bool Days[7] = {};
        QDate Start, End;
    };
    std::map<QString, TCalendar> calendars_;
    std::map<std::pair<QString, QDate>, bool> exceptions_;
};

/// The rows of a file of the feed as column names and fields; none where the file is missing.
std::vector<QHash<QString, QString>> ReadRows(const QString& folder, const QString& name);

} // namespace norvel::feeds
