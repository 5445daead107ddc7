#pragma once

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "localserver/network/ChangeRules.h"
#include "localserver/network/FareTable.h"
#include "localserver/network/Geography.h"
#include "localserver/network/SearchIndex.h"
#include "localserver/network/ServiceCalendar.h"

// The transport network in memory. Its parts refer to each other by index; only a field named Code is
// known to the clients. Times are minutes from the midnight that begins the service day.
namespace norvel::localserver {

inline constexpr int kMinutesPerDay = 1440;
/// Codes that stand for a start and a goal that are no stations.
inline constexpr int kStartPlaceCode = 10900;
inline constexpr int kGoalPlaceCode = 10901;
/// Marks a heading in the airport list.
inline constexpr int kAirportHeadingCode = 9999;

inline constexpr char kOrdinaryKind[] = "普通";

enum class TMeans { Rail, Subway, LimitedExpress, Shinkansen, Bus, Coach, Air, Tram, Ferry };

/// How the bus page finds an operator's timetables. The values are those of the company table.
enum class TBusSearch { ByRoute = 0, ByStop = 1, Airport = 99 };

/// A transport company.
struct TOperator {
    QString Name;
    QString Phone;
    std::map<double, int> FareScale; ///< up to km: yen
    std::map<int, double> PassTerms; ///< the commuter passes it sells: months, and how many single fares each costs
    TBusSearch BusSearch = TBusSearch::ByRoute;
    int AirlineCode = 0; ///< 0 when it does not fly

    bool IsJr() const { return Name.startsWith("JR") || Name.startsWith("ＪＲ"); }
};

/// An office of an operator that runs some of its trips (a bus depot, 営業所), as GTFS-JP names them.
struct TOffice {
    QString Name;
    QString Phone;
};

/// Where in a station one boards or alights: a stop of the feed (or the station itself, where it has none), with the
/// numbers that the change rules give the stop and its parent station, -1 where they name neither.
struct TStationPlace {
    TPosition Position;
    std::pair<int, int> Stops{-1, -1};
};

/// A footpath to (or from) another station, from the place where one ride ends to the place where the next begins.
struct TWalk {
    static constexpr int kNoWalk = -1;   ///< the feed rules out the walk between two places
    static constexpr int kAnyPlace = -1; ///< a place not known: the nearest of the station's is taken

    int Station = 0;
    int Minutes = 0; ///< the shortest between any two places
    /// Where the time depends on the places: the minutes from each place of the station walked from (row) to each of
    /// the station walked to (column), also in the list of the walks in; empty where every pair takes `Minutes`.
    std::vector<int> ByPlace;
    int PlacesTo = 1; ///< the columns of ByPlace

    /// The minutes from place `from` of the station walked from to place `to` of the other, the shortest where either
    /// is kAnyPlace; kNoWalk where the feed rules the walk out.
    int MinutesAt(int from, int to) const { return ByPlace.empty() ? Minutes : MinutesBetweenPlaces(from, to); }

private:
    int MinutesBetweenPlaces(int from, int to) const;
};

/// Call number `Call` of pattern `Pattern`.
struct TCallRef {
    int Pattern = 0;
    int Call = 0;
};

/// A station, airport or bus stop, with all its platforms.
struct TNetStation {
    int Code = 0;
    QString Name;
    QString Reading;
    QString Aliases; ///< separated by ";"
    TPosition Position;
    int Prefecture = 0;
    int ChangeMinutes = 3;
    std::vector<TStationPlace> Places; ///< at least one; a call names its own
    std::vector<TWalk> WalksOut;
    std::vector<TWalk> WalksIn;
    std::vector<TCallRef> Calls;
    std::vector<int> Lines; ///< a line's place in this list is the second half of its line-station code
    std::vector<int> SpotCategories;
};

/// What a seat class costs on top of the fare.
struct TCharge {
    QString Type;
    int Yen = 0;
};

/// The cars of a formation that stop nearest to the stairs at a station.
struct TBoardingAdvice {
    int Direction = 0;
    int Station = 0;
    int Cars = 0;
    std::vector<int> BestCars;
};

/// A service report that is issued every day at the same time.
struct TServiceReport {
    int Time = 0;
    QString Text;
};

/// A railway line, bus route or air route.
struct TNetLine {
    int Code = 0;
    QString Name;
    QString ShortName; ///< its letter or number (route_short_name); empty where the feed gives none
    QString Nickname;
    QString Family; ///< the route family that the feed puts the line in; empty for none
    QString Colour; ///< RRGGBB
    int Operator = 0;
    TMeans Means = TMeans::Rail;
    std::vector<int> Stations; ///< in the order of direction 0
    bool IsLoop = false;
    std::map<double, std::vector<TCharge>> Charges; ///< by "up to km"
    std::vector<TBoardingAdvice> Boarding;
    std::vector<TServiceReport> Reports;

    bool IsBus() const { return Means == TMeans::Bus || Means == TMeans::Coach; }
    bool IsRail() const { return !IsBus() && Means != TMeans::Air; }
};

/// One stop of a pattern. Line, direction, headsign and kind are those of the run to the next call, which on a
/// through train can differ from one call to another.
struct TCall {
    int Station = 0;
    int Line = 0;
    int Direction = 0;
    QString Headsign;
    QString Kind; ///< empty for an ordinary train
    bool CanBoard = true;
    bool CanAlight = true;
    bool Estimated = false;  ///< the feed gives no time here
    double Km = 0;           ///< from the first call
    std::vector<int> Passed; ///< stations run through before the next call
    int Zone = kNoZone;      ///< the fare zone of the stop
    int Pole = 0;            ///< where one boards or alights, among the network's poles; 0 where the feed names none
    int Place = 0;           ///< among the station's places
    /// The route of the feed that the run to the next call is a trip of, as its fares know it: the routes of a line
    /// share a number where the fares name them alike.
    int Route = 0;

    QString KindName() const { return Kind.isEmpty() ? kOrdinaryKind : Kind; }
};

/// The times of one trip at one call.
struct TCallTime {
    int Arrival = 0;
    int Departure = 0;
};

/// One run of a vehicle. Its times are in its pattern's table.
struct TTrip {
    int Service = 0;
    int Number = 0;  ///< of a flight; 0 when there is none
    int Office = -1; ///< the office that runs it, among the network's; -1 where the feed names none
};

/// Trips that make the same calls, in order of time; none overtakes another.
struct TPattern {
    std::vector<TCall> Calls;
    std::vector<TTrip> Trips;
    /// The times of all trips, trip by trip: those of one trip lie side by side in the order of the calls.
    std::vector<TCallTime> Times;
    /// The calls at which one trip of the feed ends and the next one of its block begins, in order.
    std::vector<int> Joins;

    TCallTime TimeAt(int trip, int call) const { return Times[size_t(trip) * Calls.size() + call]; }
    int TripIndex(const TTrip& trip) const { return int(&trip - Trips.data()); }
};

/// A reading that the dictionary gave, for the user to check: the name as the tables hold it, and its reading.
struct TGuessedReading {
    QString Name;
    QString Reading;
};

/// Who published the feed and which edition it is, as feed_info.txt gives them; empty where it does not.
struct TFeedSource {
    QString Publisher;
    QString Version;
    QDate First; ///< of the period for which the publisher vouches, where it says
    QDate Last;
};

/// Everything that the server knows. It never changes after loading.
struct TNetwork {
    std::vector<TOperator> Operators;
    std::vector<TOffice> Offices; ///< of office_jp.txt
    QStringList Poles{QString()}; ///< the poles (のりば) of stops that calls name; the first stands for none
    std::vector<TNetStation> Stations;
    std::vector<TNetLine> Lines;
    std::vector<TPattern> Patterns;
    TServiceCalendar Calendar;
    QDate Version; ///< the revision date of timetables and shipped data
    TFeedSource Source;
    QStringList Notices;
    std::vector<TGuessedReading> GuessedReadings; ///< one for each name that the feed gives no reading
    std::map<int, QString> SpotCategories;
    QHash<int, int> StationByCode;
    TChangeRules ChangeRules;
    TFareTable Fares;
    TSearchIndex SearchIndex;

    std::optional<int> FindStation(int code) const;
    std::optional<int> FindStationNamed(const QString& name) const;
    std::optional<int> FindLine(int code) const;
    /// The nearest first.
    std::vector<int> NearestStations(TPosition position, int count) const;
    bool IsAirport(int station) const;
    /// Railways have station timetables and stand on the line map; so do buses where there is nothing else.
    bool HasStationTimetables(const TNetLine& line) const;
    /// "そらいろ航空101便".
    QString FlightName(const TNetLine& line, const TTrip& trip) const;
    /// "149-0": names one line at one station.
    QString LineStationCode(int station, int line) const;
    /// The calls at which passengers can board a line in a direction.
    std::vector<TCallRef> Departures(int station, int line, int direction) const;
    /// "品川・渋谷方面": where those departures lead.
    QString DirectionName(int station, int line, int direction) const;
};

/// Directions are 0 and 1 in a feed, and 1 and 2 for the clients.
inline int DirectionCode(int direction) {
    return direction + 1;
}

/// Receives a line for each part of a feed that is left out: "stop_times.txt:12: the time runs backwards; ...".
using TFeedWarnings = std::function<void(const QString&)>;

/// The steps of reading a feed and exporting it, in their order, for a progress display.
enum class TLoadStep { Reading, Stations, Readings, Lines, Writing };
using TLoadProgress = std::function<void(TLoadStep)>;

/// Reads a GTFS folder. A file that cannot be read is refused with a TError that gives its name, the line and the
/// reason. A trip that cannot run as the feed tells it (its times run backwards, it names an unknown stop, route or
/// service) is left out with a warning, and so is a transfer or a frequency that names what the feed lacks; the last
/// warning then says how many trips were left out.
/// `progress` hears of each step as it begins.
TNetwork LoadNetwork(const QString& folder, const TFeedWarnings& warnings = {}, const TLoadProgress& progress = {});

} // namespace norvel::localserver
