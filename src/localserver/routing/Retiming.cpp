#include "localserver/routing/Retiming.h"

#include <algorithm>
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

// Replaces the rides from `first` on by the earliest that connect.
bool ConnectOnward(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides, int first) {
    for (int i = first; i < int(rides.size()); ++i) {
        std::vector<TRide> choices = ParallelRides(network, query.Date, rides[i]);
        std::erase_if(choices, [&](const TRide& ride) {
            const std::optional<int> change = TransferMinutes(network, query, rides[i - 1], ride);
            return !change || ride.Departure(network) < rides[i - 1].Arrival(network) + *change;
        });
        if (choices.empty())
            return false;
        rides[i] = *std::ranges::min_element(choices, {}, [&](const TRide& ride) { return ride.Arrival(network); });
    }
    return true;
}

// Replaces the rides up to `last` by the latest that connect.
bool ConnectBack(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides, int last) {
    for (int i = last; i >= 0; --i) {
        std::vector<TRide> choices = ParallelRides(network, query.Date, rides[i]);
        std::erase_if(choices, [&](const TRide& ride) {
            const std::optional<int> change = TransferMinutes(network, query, ride, rides[i + 1]);
            return !change || ride.Arrival(network) + *change > rides[i + 1].Departure(network);
        });
        if (choices.empty())
            return false;
        rides[i] = choices.back();
    }
    return true;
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
                           ConnectOnward(network, query, journey.Rides, index + 1) && SetTimes(network, query, journey);
    return connected ? std::optional(journey) : std::nullopt;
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
    // The nearest train may not connect where the feed rules a change out; the one after it can.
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
    return connected && SetTimes(network, query, journey) ? std::optional(journey) : std::nullopt;
}

} // namespace norvel::localserver
