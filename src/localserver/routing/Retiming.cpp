#include "localserver/routing/Retiming.h"

#include <algorithm>
#include <ranges>
#include <tuple>

namespace norvel::localserver {
namespace {

// The first call after `from` at which the pattern lets passengers off at the end of `model`.
std::optional<int> MatchingEnd(const TNetwork& network, const TCallRef& from, const TRide& model) {
    const std::vector<TCall>& calls = network.Patterns[from.Pattern].Calls;
    const int lastLine = network.Patterns[model.Pattern].Calls[model.To - 1].Line;
    for (int call = from.Call + 1; call < int(calls.size()); ++call) {
        if (calls[call].Station != model.Alighting(network).Station)
            continue;
        return calls[call].CanAlight && calls[call - 1].Line == lastLine ? std::optional(call) : std::nullopt;
    }
    return std::nullopt;
}

// A change that waits a day or more is no connection that a traveller would take.
constexpr int kLongestWait = kMinutesPerDay;

// Staying aboard a vehicle that runs on connects with no change, however long it stands.
bool Connects(const TNetwork& network, const TQuery& query, const TRide& before, const TRide& after) {
    if (RidesOn(network, query, before, after))
        return true;
    const std::optional<int> change = TransferMinutes(network, query, before, after);
    const int wait = after.Departure(network) - before.Arrival(network);
    return change && wait >= *change && wait < kLongestWait;
}

// Whether a ride of another service day than its neighbour, with which it connects, could take a ride of its own day
// on the neighbour's line instead: the day-long wait is then for nothing. One that runs past midnight into the
// neighbour's night, where its own day has nothing more, does connect. `after` tells on which side the neighbour is.
bool WaitsInVain(const TNetwork& network, const TQuery& query, const TRide& ride, const TRide& neighbour,
                 const std::vector<TRide>& neighbours, bool after) {
    if (ride.Day == neighbour.Day)
        return false;
    return std::ranges::any_of(neighbours, [&](const TRide& other) {
        return other.Day == ride.Day &&
               (after ? Connects(network, query, ride, other) : Connects(network, query, other, ride));
    });
}

// A ride that can take the place of one of a journey, and its neighbour on the side already chosen.
struct TStep {
    TRide Ride;
    int Neighbour = -1; // in the steps of that neighbour's ride
};

// Replaces the rides from `first` on by the earliest that connect. The first to arrive makes every change that a
// later one makes, except where the feed has rules for changes: there each ride that connects is kept, for a later
// one may be the one that can change.
bool ConnectOnward(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides, int first) {
    if (first >= int(rides.size()))
        return true;
    std::vector<std::vector<TStep>> steps{{{rides[first - 1]}}};
    for (int i = first; i < int(rides.size()); ++i) {
        const std::vector<TStep>& before = steps.back();
        const std::vector<TRide> neighbours = ParallelRides(network, query.Date, rides[i - 1]);
        std::vector<TStep> choices;
        for (const TRide& ride : ParallelRides(network, query.Date, rides[i])) {
            const auto from = std::ranges::find_if(before, [&](const TStep& step) {
                return Connects(network, query, step.Ride, ride) &&
                       !WaitsInVain(network, query, ride, step.Ride, neighbours, false);
            });
            if (from != before.end())
                choices.push_back({ride, int(from - before.begin())});
        }
        if (choices.empty())
            return false;
        std::ranges::stable_sort(choices, {}, [&](const TStep& step) { return step.Ride.Arrival(network); });
        if (i + 1 == int(rides.size()) || !network.ChangeRules.AnyAt(rides[i].Alighting(network).Station))
            choices.resize(1);
        steps.push_back(std::move(choices));
    }
    for (int i = int(rides.size()) - 1, step = 0; i >= first; --i) {
        const TStep& chosen = steps[i - first + 1][step];
        rides[i] = chosen.Ride;
        step = chosen.Neighbour;
    }
    return true;
}

// Replaces the rides up to `last` by the latest that connect, keeping at stations with rules for changes each that
// connects, as ConnectOnward does.
bool ConnectBack(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides, int last) {
    if (last < 0)
        return true;
    std::vector<std::vector<TStep>> steps{{{rides[last + 1]}}};
    for (int i = last; i >= 0; --i) {
        const std::vector<TStep>& after = steps.back();
        std::vector<TStep> choices;
        const std::vector<TRide> parallel = ParallelRides(network, query.Date, rides[i]);
        const std::vector<TRide> neighbours = ParallelRides(network, query.Date, rides[i + 1]);
        for (const TRide& ride : std::views::reverse(parallel)) {
            const auto to = std::ranges::find_if(after, [&](const TStep& step) {
                return Connects(network, query, ride, step.Ride) &&
                       !WaitsInVain(network, query, ride, step.Ride, neighbours, true);
            });
            if (to != after.end())
                choices.push_back({ride, int(to - after.begin())});
        }
        if (choices.empty())
            return false;
        if (i == 0 || !network.ChangeRules.AnyAt(rides[i].Boarding(network).Station))
            choices.resize(1);
        steps.push_back(std::move(choices));
    }
    for (int i = 0, step = 0; i <= last; ++i) {
        const TStep& chosen = steps[last - i + 1][step];
        rides[i] = chosen.Ride;
        step = chosen.Neighbour;
    }
    return true;
}

// The journey once its trains are exchanged: rides that go on in one vehicle are one ride, and the times follow.
std::optional<TJourney> Rejoined(const TNetwork& network, const TQuery& query, TJourney journey) {
    JoinRidesOn(network, query, journey.Rides);
    return SetTimes(network, query, journey) ? std::optional(std::move(journey)) : std::nullopt;
}

} // namespace

std::vector<TRide> ParallelRides(const TNetwork& network, QDate date, const TRide& ride) {
    const TCall& boarding = ride.Boarding(network);
    std::vector<TRide> rides{ride};
    for (int day = ride.Day - 1; day <= ride.Day + 1; ++day) {
        const std::vector<bool> running = network.Calendar.RunningOn(date.addDays(day));
        for (const TCallRef& from : network.Departures(boarding.Station, boarding.Line, boarding.Direction)) {
            const std::optional<int> to = MatchingEnd(network, from, ride);
            const std::vector<TTrip>& trips = network.Patterns[from.Pattern].Trips;
            for (int trip = 0; to && trip < int(trips.size()); ++trip) {
                const TRide other{from.Pattern, trip, day, from.Call, *to};
                if (running[trips[trip].Service] && other != ride)
                    rides.push_back(other);
            }
        }
    }
    std::ranges::sort(rides, {}, [&](const TRide& each) {
        return std::tuple(each.Departure(network), each.Arrival(network), each.Pattern, each.Trip);
    });
    return rides;
}

std::optional<TJourney> WithRide(const TNetwork& network, const TQuery& query, TJourney journey, int index,
                                 const TRide& ride) {
    journey.Rides[index] = ride;
    const bool connected = ConnectBack(network, query, journey.Rides, index - 1) &&
                           ConnectOnward(network, query, journey.Rides, index + 1);
    return connected ? Rejoined(network, query, std::move(journey)) : std::nullopt;
}

std::optional<TJourney> ConnectedBefore(const TNetwork& network, const TQuery& query, TJourney journey, int index) {
    const bool connected = ConnectBack(network, query, journey.Rides, index - 1);
    return connected ? Rejoined(network, query, std::move(journey)) : std::nullopt;
}

std::optional<TJourney> NeighbourOf(const TNetwork& network, const TQuery& query, const TJourney& journey,
                                    TNeighbour which) {
    const bool byArrival = which == TNeighbour::NextArrival || which == TNeighbour::PreviousArrival;
    const int sign = which == TNeighbour::NextDeparture || which == TNeighbour::NextArrival ? 1 : -1;
    const auto time = [&](const TRide& ride) {
        return sign * (byArrival ? ride.Arrival(network) : ride.Departure(network));
    };
    const int index = byArrival ? int(journey.Rides.size()) - 1 : 0;
    std::vector<TRide> choices = ParallelRides(network, query.Date, journey.Rides[index]);
    std::erase_if(choices, [&](const TRide& ride) { return time(ride) <= time(journey.Rides[index]); });
    std::ranges::stable_sort(choices, {}, time);
    // The nearest train may not connect where the feed rules a change out, or only with a train of another day that
    // waits for it in vain; the one after it can.
    for (const TRide& ride : choices) {
        if (std::optional<TJourney> neighbour = WithRide(network, query, journey, index, ride))
            return neighbour;
    }
    return std::nullopt;
}

std::optional<TJourney> WithChangeAt(const TNetwork& network, const TQuery& query, TJourney journey, int station,
                                     bool keepArrival) {
    std::vector<TRide>& rides = journey.Rides;
    const auto after = std::ranges::find(rides.begin() + 1, rides.end(), station,
                                         [&](const TRide& ride) { return ride.Boarding(network).Station; });
    if (after == rides.end())
        return journey;
    const int index = int(after - rides.begin());
    const bool connected =
        keepArrival ? ConnectBack(network, query, rides, index - 1) : ConnectOnward(network, query, rides, index);
    return connected ? Rejoined(network, query, std::move(journey)) : std::nullopt;
}

} // namespace norvel::localserver
