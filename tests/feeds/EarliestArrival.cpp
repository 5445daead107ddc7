#include "feeds/EarliestArrival.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>

namespace norvel::feeds {
namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kStandardChange = 3;
constexpr int kNever = INT_MAX;

} // namespace

TDayTimetable::TDayTimetable(const TGtfsFeed& feed, QDate date, const std::vector<int>& stations)
    : feed_(feed), stations_(stations) {
    for (int stop = 0; stop < int(stations.size()); ++stop) {
        if (stations[stop] < 0)
            continue;
        if (stations[stop] >= int(stopsOfStation_.size()))
            stopsOfStation_.resize(size_t(stations[stop]) + 1);
        stopsOfStation_[size_t(stations[stop])].push_back(stop);
    }
    // Between two parts of a station that no row names: the longest time that the feed gives between its parts.
    stationChange_.assign(stopsOfStation_.size(), kStandardChange);
    for (size_t station = 0; station < stopsOfStation_.size(); ++station) {
        std::optional<int> longest;
        for (const int a : stopsOfStation_[station]) {
            for (const int b : stopsOfStation_[station]) {
                for (const auto& pair : {std::pair(a, b), std::pair(feed.PlaceOf(a), feed.PlaceOf(b))}) {
                    if (const auto row = feed.Transfers.find(pair); row != feed.Transfers.end() && row->second)
                        longest = std::max(longest.value_or(0), *row->second);
                }
            }
        }
        stationChange_[station] = longest.value_or(kStandardChange);
    }
    std::array<std::vector<int>, 3> runOfTrip; // for the day before, the day and the day after
    for (const int day : {-1, 0, 1}) {
        runOfTrip[size_t(day + 1)].assign(feed.Trips.size(), -1);
        for (int trip = 0; trip < int(feed.Trips.size()); ++trip) {
            const TGtfsTrip& each = feed.Trips[size_t(trip)];
            if (each.Stops.size() < 2 || !feed.Runs(each.Service, date.addDays(day)))
                continue;
            if (!each.Block.isEmpty())
                runsOfBlock_[each.Block].push_back(int(runs_.size()));
            runOfTrip[size_t(day + 1)][size_t(trip)] = int(runs_.size());
            runs_.push_back({trip, day * kMinutesPerDay});
            runDay_.push_back(day);
        }
    }
    // The connections of each day keep the order of the feed's, which are sorted once; merged, a departure of an
    // earlier day comes first, and of one day the earlier run and call.
    for (const int day : {-1, 0, 1}) {
        std::vector<TConnection> ofDay;
        for (const TConnection& each : SortedConnections(feed)) {
            if (const int run = runOfTrip[size_t(day + 1)][size_t(each.Run)]; run >= 0)
                ofDay.push_back(
                    {run, each.Index, each.Departure + day * kMinutesPerDay, each.Arrival + day * kMinutesPerDay});
        }
        std::vector<TConnection> merged;
        merged.reserve(connections_.size() + ofDay.size());
        std::ranges::merge(connections_, ofDay, std::back_inserter(merged), {}, &TConnection::Departure,
                           &TConnection::Departure);
        connections_ = std::move(merged);
    }
}

const std::vector<TDayTimetable::TConnection>& TDayTimetable::SortedConnections(const TGtfsFeed& feed) {
    static std::map<const TGtfsFeed*, std::vector<TConnection>> sorted;
    std::vector<TConnection>& connections = sorted[&feed];
    if (connections.empty()) {
        for (int trip = 0; trip < int(feed.Trips.size()); ++trip) {
            const std::vector<TGtfsStopTime>& stops = feed.Trips[size_t(trip)].Stops;
            for (int i = 0; i + 1 < int(stops.size()); ++i)
                connections.push_back({trip, i, stops[size_t(i)].Departure, stops[size_t(i) + 1].Arrival});
        }
        std::ranges::stable_sort(connections, {}, &TConnection::Departure);
    }
    return connections;
}

std::optional<int> TDayTimetable::ChangeMinutes(int from, int to) const {
    for (const auto& pair : {std::pair(from, to), std::pair(feed_.PlaceOf(from), feed_.PlaceOf(to))}) {
        if (const auto row = feed_.Transfers.find(pair); row != feed_.Transfers.end())
            return row->second;
    }
    return stationChange_[size_t(stations_[size_t(from)])];
}

std::optional<int> TDayTimetable::EarliestArrival(const std::vector<int>& from, const std::vector<int>& to, int start,
                                                  bool dayOnly) const {
    std::vector<int> ready(feed_.Stops.size(), kNever);
    std::vector<int> arrival(feed_.Stops.size(), kNever);
    std::vector<bool> boarded(runs_.size());
    for (const int stop : from)
        ready[size_t(stop)] = start;
    int best = kNever;
    for (const int stop : to)
        best = std::min(best, ready[size_t(stop)]);
    const auto first = std::ranges::lower_bound(connections_, start, {}, &TConnection::Departure);
    for (auto each = first; each != connections_.end() && each->Departure < best; ++each) {
        if (dayOnly && runDay_[size_t(each->Run)] != 0)
            continue;
        const std::vector<TGtfsStopTime>& stops = feed_.Trips[size_t(runs_[size_t(each->Run)].Trip)].Stops;
        const TGtfsStopTime& board = stops[size_t(each->Index)];
        const TGtfsStopTime& alight = stops[size_t(each->Index) + 1];
        if (!boarded[size_t(each->Run)]) {
            if (!board.CanBoard || ready[size_t(board.Stop)] > each->Departure)
                continue;
            boarded[size_t(each->Run)] = true;
        }
        if (!alight.CanAlight || each->Arrival >= arrival[size_t(alight.Stop)])
            continue;
        arrival[size_t(alight.Stop)] = each->Arrival;
        if (std::ranges::find(to, alight.Stop) != to.end())
            best = std::min(best, each->Arrival);
        if (stations_[size_t(alight.Stop)] < 0)
            continue;
        for (const int other : stopsOfStation_[size_t(stations_[size_t(alight.Stop)])]) {
            if (const std::optional<int> change = ChangeMinutes(alight.Stop, other))
                ready[size_t(other)] = std::min(ready[size_t(other)], each->Arrival + *change);
        }
    }
    return best == kNever ? std::nullopt : std::optional(best);
}

std::optional<int> TDayTimetable::NextInBlock(int run) const {
    const TGtfsTrip& trip = feed_.Trips[size_t(runs_[size_t(run)].Trip)];
    if (trip.Block.isEmpty())
        return std::nullopt;
    const int end = trip.Stops.back().Arrival + runs_[size_t(run)].Shift;
    std::optional<int> next;
    int nextStart = kNever;
    for (const int other : runsOfBlock_.at(trip.Block)) {
        const TGtfsTrip& candidate = feed_.Trips[size_t(runs_[size_t(other)].Trip)];
        const int start = candidate.Stops.front().Departure + runs_[size_t(other)].Shift;
        if (other != run && runDay_[size_t(other)] == runDay_[size_t(run)] && start >= end && start < nextStart) {
            next = other;
            nextStart = start;
        }
    }
    if (!next)
        return std::nullopt;
    // The train runs on from the station where the trip ended, unless it turns back there: going first to where the
    // trip came from, as the server documents.
    const TGtfsTrip& onward = feed_.Trips[size_t(runs_[size_t(*next)].Trip)];
    const auto station = [&](int stop) { return stations_[size_t(stop)] >= 0 ? stations_[size_t(stop)] : -2 - stop; };
    const bool runsOn = station(onward.Stops.front().Stop) == station(trip.Stops.back().Stop) &&
                        station(onward.Stops[1].Stop) != station(trip.Stops.end()[-2].Stop);
    return runsOn ? next : std::nullopt;
}

std::vector<TRunCall> TDayTimetable::CallsAfter(TRunCall call) const {
    std::vector<TRunCall> calls;
    std::optional<int> run = call.Run;
    for (int index = call.Index + 1, trips = 0; run && trips < 2; ++trips, index = 0, run = NextInBlock(*run)) {
        const int count = int(feed_.Trips[size_t(runs_[size_t(*run)].Trip)].Stops.size());
        for (; index < count; ++index)
            calls.push_back({*run, index});
    }
    return calls;
}

std::optional<std::pair<TRunCall, TRunCall>> TDayTimetable::ContinuedRide(TRunCall stayingOn,
                                                                          const std::vector<int>& from, int departure,
                                                                          const std::vector<int>& to,
                                                                          int arrival) const {
    std::vector<TRunCall> calls{stayingOn};
    std::ranges::copy(CallsAfter(stayingOn), std::back_inserter(calls));
    for (size_t board = 0; board < calls.size(); ++board) {
        if (Departure(calls[board]) != departure || std::ranges::find(from, Stop(calls[board])) == from.end())
            continue;
        for (size_t alight = board + 1; alight < calls.size(); ++alight) {
            if (Arrival(calls[alight]) == arrival && std::ranges::find(to, Stop(calls[alight])) != to.end())
                return std::pair(calls[board], calls[alight]);
        }
    }
    return std::nullopt;
}

std::vector<std::pair<TRunCall, TRunCall>> TDayTimetable::FindRides(const std::vector<int>& from, int departure,
                                                                    const std::vector<int>& to, int arrival) const {
    std::vector<std::pair<TRunCall, TRunCall>> found;
    const auto [first, last] = std::ranges::equal_range(connections_, departure, {}, &TConnection::Departure);
    for (auto each = first; each != last; ++each) {
        const TRunCall board{each->Run, each->Index};
        if (std::ranges::find(from, Stop(board)) == from.end())
            continue;
        for (const TRunCall later : CallsAfter(board)) {
            if (Arrival(later) == arrival && std::ranges::find(to, Stop(later)) != to.end()) {
                found.emplace_back(board, later);
                break;
            }
        }
    }
    // In the order of their runs and calls, whatever order the departures were sorted in.
    std::ranges::sort(found, {}, [](const auto& ride) { return std::pair(ride.first.Run, ride.first.Index); });
    return found;
}

std::optional<std::pair<TRunCall, TRunCall>> TDayTimetable::FindRide(const std::vector<int>& from, int departure,
                                                                     const std::vector<int>& to, int arrival) const {
    const std::vector<std::pair<TRunCall, TRunCall>> found = FindRides(from, departure, to, arrival);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

} // namespace norvel::feeds
