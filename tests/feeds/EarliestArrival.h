#pragma once

#include "feeds/GtfsFeed.h"

#include <map>
#include <optional>
#include <vector>

// The earliest arrival from one set of stops to another, found by scanning the departures of a day in the order of
// their times, as the GTFS reference tells trips, services and transfers. Its rules for changes are those that the
// server documents (the feed's minimum transfer times, else 3 minutes) and it takes no walks between stations, so
// that the server, which walks, never arrives later.
namespace norvel::feeds {

/// One departure of a trip in the days around the search: its times are the trip's, shifted by `Shift` minutes
/// from the midnight of the search day.
struct TRun {
    int Trip = 0;
    int Shift = 0;
};

/// A call of a run.
struct TRunCall {
    int Run = 0;
    int Index = 0;
};

class TDayTimetable {
public:
    /// The runs of the day before, the day and the day after, since times of a service day pass midnight. `stations`
    /// gives each stop the station that the server makes of it (-1 for none); stops of one station are one place to
    /// change at.
    TDayTimetable(const TGtfsFeed& feed, QDate date, const std::vector<int>& stations);

    /// The earliest arrival at any of `to` for a traveller at `from` at minute `start`; nothing when no ride gets
    /// there. `dayOnly` rides only the runs of the day itself, not those of the days around it.
    std::optional<int> EarliestArrival(const std::vector<int>& from, const std::vector<int>& to, int start,
                                       bool dayOnly = false) const;

    /// The call at one of `stops` at which a run departs at minute `departure` and from which it (or the trip its
    /// block goes on as) reaches one of `to` at minute `arrival`: the boarding call and the alighting call; of
    /// several, the first.
    std::optional<std::pair<TRunCall, TRunCall>> FindRide(const std::vector<int>& from, int departure,
                                                          const std::vector<int>& to, int arrival) const;
    /// Every ride that fits, in the order of their runs and calls.
    std::vector<std::pair<TRunCall, TRunCall>> FindRides(const std::vector<int>& from, int departure,
                                                         const std::vector<int>& to, int arrival) const;
    /// The ride that fits in the vehicle that call `stayingOn` is in, from that call on; nothing where none does.
    std::optional<std::pair<TRunCall, TRunCall>> ContinuedRide(TRunCall stayingOn, const std::vector<int>& from,
                                                               int departure, const std::vector<int>& to,
                                                               int arrival) const;

    /// The calls of the vehicle after the given one, on into the next trip of its block.
    std::vector<TRunCall> CallsAfter(TRunCall call) const;
    int Stop(TRunCall call) const { return Times(call).Stop; }
    int Arrival(TRunCall call) const { return Times(call).Arrival + runs_[size_t(call.Run)].Shift; }
    int Departure(TRunCall call) const { return Times(call).Departure + runs_[size_t(call.Run)].Shift; }
    bool CanBoard(TRunCall call) const { return Times(call).CanBoard; }
    const TGtfsTrip& Trip(TRunCall call) const { return feed_.Trips[size_t(runs_[size_t(call.Run)].Trip)]; }

private:
    const TGtfsStopTime& Times(TRunCall call) const { return Trip(call).Stops[size_t(call.Index)]; }
    /// Minutes for a change from one stop to another of its station; nothing where the feed rules it out.
    std::optional<int> ChangeMinutes(int from, int to) const;
    std::optional<int> NextInBlock(int run) const;

    struct TConnection {
        int Run = 0;
        int Index = 0; ///< from this call to the next
        int Departure = 0;
        int Arrival = 0;
    };

    /// The connections of every trip of the feed by their times in the trip's own day, sorted by departure; `Run`
    /// holds the trip.
    static const std::vector<TConnection>& SortedConnections(const TGtfsFeed& feed);

    const TGtfsFeed& feed_;
    const std::vector<int>& stations_;
    std::vector<std::vector<int>> stopsOfStation_;
    std::vector<int> stationChange_;
    std::vector<TRun> runs_;
    std::vector<int> runDay_; ///< -1, 0 or 1
    std::vector<TConnection> connections_;
    std::map<QString, std::vector<int>> runsOfBlock_;
};

} // namespace norvel::feeds
