#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "localserver/network/Feed.h"

// The trips of a feed on their way to the network's patterns: what reading trips.txt, stop_times.txt and
// frequencies.txt makes, and what building runs and patterns from it shares.
namespace norvel::localserver::trips {

constexpr int kNoTime = -1;
// The searches look at the trips of the day before and the day after: a trip that runs on two days after its
// service day begins is beyond them.
constexpr int kLatestMinute = 2 * kMinutesPerDay;
// Trips are sorted and checked side by side in groups of this many.
constexpr size_t kTripsAtOnce = 4096;

// A stop that stop_times.txt can name: its station, its fare zone, its number among the stops that rows of
// transfers.txt name and that of its station, where a row names that (-1 for none).
struct TStopPlace {
    int Station = 0;
    int Zone = kNoZone;
    int Stop = -1;
    int Parent = -1;
    int Pole = 0;
    int Place = 0; ///< among the station's places
};

// A row of stop_times.txt; times in seconds, which a run of frequencies.txt shifts before they are cut to minutes.
// Its stop is one of the trip table's places.
struct TStopTime {
    TCallTime Time;
    unsigned Place : 30;
    unsigned CanBoard : 1;
    unsigned CanAlight : 1;
};

// Where a row of stop_times.txt stands, which matters only until the stops of its trip are in order and checked.
struct TRowOrder {
    int Sequence;
    int FileLine;
};

// A trip as the feed tells it. Its stop times lie side by side in the trip table's rows.
struct TFeedTrip {
    bool LeftOut = false;
    int Row = 0; // its line of trips.txt
    int Line = 0;
    int FareRoute = 0; // among the fares' routes
    int Service = 0;
    std::optional<int> Direction;
    int Headsign = 0; // among the trip table's texts
    int Kind = 0;     // likewise
    int Number = 0;
    int Block = -1;  // the number of its block_id, or -1 for none
    int Office = -1; // among the network's offices, or -1 for none
    size_t First = 0;
    int Stops = 0;
    int Starts = -1; // its departures from frequencies.txt, among the trip table's
    int Shape = 0;
};

// The trips of a feed and all that they refer to.
struct TTripTable {
    TIdTable Ids; ///< a trip's index is the number of its trip_id
    std::vector<TFeedTrip> Trips;
    std::unique_ptr<TStopTime[]> Rows;
    std::unique_ptr<TRowOrder[]> Orders; ///< of the rows, until they are checked
    size_t RowCount = 0;
    std::vector<TStopPlace> Places;       ///< by the number of the stop_id among the feed's
    std::vector<QString> Texts;           ///< headsigns and kinds, each once; the first is empty
    std::vector<int> StopHeadsigns;       ///< of each row, among the texts (0: the trip's); empty when no stop has one
    std::vector<std::vector<int>> Starts; ///< in seconds, in order, at least a minute apart

    std::span<TStopTime> StopsOf(const TFeedTrip& trip) const { return {Rows.get() + trip.First, size_t(trip.Stops)}; }
    std::span<TRowOrder> OrdersOf(const TFeedTrip& trip) const {
        return {Orders.get() + trip.First, size_t(trip.Stops)};
    }
    int StationOf(const TStopTime& stop) const { return Places[stop.Place].Station; }
    /// The headsign that riders read at the stop: its own where stop_times.txt gives one, else the trip's.
    int HeadsignAt(const TFeedTrip& trip, const TStopTime& stop) const {
        const int own = StopHeadsigns.empty() ? 0 : StopHeadsigns[size_t(&stop - Rows.get())];
        return own != 0 ? own : trip.Headsign;
    }
    std::string_view IdOf(const TFeedTrip& trip) const { return Ids.IdAt(size_t(&trip - Trips.data())); }
    QString IdText(const TFeedTrip& trip) const {
        const std::string_view id = IdOf(trip);
        return QString::fromUtf8(id.data(), qsizetype(id.size()));
    }
};

// The kind and the calls that trips can have in common.
struct TShape {
    QString Kind;
    std::vector<TCall> Calls;
};

// One departure of a trip, and the run that the vehicle goes on as. Its times are those of the trip, shifted by some
// seconds and then cut to minutes.
struct TRun {
    int Trip = 0;
    int Shift = 0; // in seconds
    int Number = 0;
    int Start = 0; // its first departure, in minutes
    int End = 0;   // its last arrival, in minutes
    int Next = -1;
    bool Continues = false;
};

// Where a pattern's trip comes from: the run that begins at call `FirstCall` of trip `Trip`.
struct TPlace {
    int Pattern = -1;
    int Trip = 0;
    int FirstCall = 0;
};

// The linked trips of transfers.txt, by the index of their run.
struct TLinkedRuns {
    std::map<int, int> Seated;             // passengers stay on from one run to the other
    std::set<std::pair<int, int>> Leaving; // the vehicle goes on, but passengers leave it
};

/// Reads trips.txt into `table`; a trip that names what the feed lacks is left out.
void ReadTripRows(TFeed& feed, TTripTable& table);
/// Gives the trips their stop times, read in pieces side by side and told in the order of the file.
void ReadStopTimes(TFeed& feed, TTripTable& table);
void ReadFrequencies(const TFeed& feed, TTripTable& table);

void GuessDirections(TTripTable& table);
std::vector<TShape> FindShapes(const TNetwork& network, TTripTable& table);
/// The departures of all trips that are served, in the order of their starts.
std::vector<TRun> ExpandRuns(const TTripTable& table);
void LinkThroughRuns(const TTripTable& table, std::vector<TRun>& runs, const TLinkedRuns& linked,
                     const std::vector<int>& alike);
/// The network's patterns, and for each run where its trip lies among them.
std::vector<TPattern> BuildPatterns(const TTripTable& table, std::vector<TShape> shapes, const std::vector<TRun>& runs,
                                    std::vector<TPlace>& places);

} // namespace norvel::localserver::trips
