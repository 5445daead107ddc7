#include "localserver/routing/Journey.h"

#include <algorithm>

namespace norvel::localserver {
namespace {

// The first call after `from` (or, `later` false, the last before it) at `station` where the ride can end (begin),
// on lines that the query allows between the two.
std::optional<int> CallAlong(const TNetwork& network, const TQuery& query, const TRide& ride, int from, int station,
                             bool later) {
    const std::vector<TCall>& calls = network.Patterns[ride.Pattern].Calls;
    for (int call = later ? from + 1 : from - 1; call >= 0 && call < int(calls.size()); call += later ? 1 : -1) {
        if (!query.LineAllowed[calls[later ? call - 1 : call].Line])
            return std::nullopt;
        if (calls[call].Station == station && (later ? calls[call].CanAlight : calls[call].CanBoard))
            return call;
    }
    return std::nullopt;
}

} // namespace

int TQuery::StandardChange(const TNetwork& network, int station) const {
    return std::max(1, network.Stations[station].ChangeMinutes + Margin);
}

int TQuery::StandardChange(const TNetwork& network, const TRide& before, const TRide& after) const {
    const int station = after.Boarding(network).Station;
    if (network.ChangeRules.AnyAt(station)) {
        const std::optional<TChangeRules::TRule> rule = network.ChangeRules.Between(
            before.Pattern, before.Trip, before.To, after.Pattern, after.Trip, after.From, before.Day == after.Day);
        if (rule && !rule->OfTrips && rule->Minutes != TChangeRules::kNoChange)
            return std::max(1, rule->Minutes + Margin);
    }
    return StandardChange(network, station);
}

int TQuery::ChangeMinutes(const TNetwork& network, int station) const {
    const auto chosen = ChosenChanges.find(station);
    return chosen != ChosenChanges.end() ? chosen->second : StandardChange(network, station);
}

std::optional<int> TQuery::ChangeMinutes(const TNetwork& network, int station,
                                         const std::optional<TChangeRules::TRule>& rule) const {
    if (!rule)
        return ChangeMinutes(network, station);
    if (rule->Minutes == TChangeRules::kNoChange)
        return std::nullopt;
    if (rule->OfTrips)
        return rule->Minutes;
    const auto chosen = ChosenChanges.find(station);
    return chosen != ChosenChanges.end() ? chosen->second : std::max(1, rule->Minutes + Margin);
}

int TQuery::WalkMinutes(const TWalk& walk, int fromPlace, int toPlace) const {
    return std::max(1, walk.MinutesAt(fromPlace, toPlace) + Margin);
}

TCallTime TRide::TimeAt(const TNetwork& network, int call) const {
    const TCallTime time = network.Patterns[Pattern].TimeAt(Trip, call);
    return {time.Arrival + Day * kMinutesPerDay, time.Departure + Day * kMinutesPerDay};
}

std::optional<int> WalkBetween(const TNetwork& network, const TQuery& query, int from, int to, int fromPlace,
                               int toPlace) {
    if (from == to)
        return 0;
    const std::vector<TWalk>& walks = network.Stations[from].WalksOut;
    const auto walk = std::ranges::find(walks, to, &TWalk::Station);
    if (walk == walks.end() || walk->MinutesAt(fromPlace, toPlace) == TWalk::kNoWalk)
        return std::nullopt;
    return query.WalkMinutes(*walk, fromPlace, toPlace);
}

std::optional<int> TransferMinutes(const TNetwork& network, const TQuery& query, const TRide& before,
                                   const TRide& after) {
    const int from = before.Alighting(network).Station;
    const int to = after.Boarding(network).Station;
    if (from != to)
        return WalkBetween(network, query, from, to, before.Alighting(network).Place, after.Boarding(network).Place);
    if (!network.ChangeRules.AnyAt(from))
        return query.ChangeMinutes(network, from);
    // As in the search: a rule out holds on any day, the time of two trips only between trips of one day.
    return query.ChangeMinutes(network, from,
                               network.ChangeRules.Between(before.Pattern, before.Trip, before.To, after.Pattern,
                                                           after.Trip, after.From, before.Day == after.Day));
}

bool SetTimes(const TNetwork& network, const TQuery& query, TJourney& journey) {
    const std::vector<TRide>& rides = journey.Rides;
    const TAccess& origin = query.Origins[journey.Origin];
    const TAccess& destination = query.Destinations[journey.Destination];
    const TCall& boarding = rides.front().Boarding(network);
    const TCall& alighting = rides.back().Alighting(network);
    const auto walkIn = WalkBetween(network, query, origin.Station, boarding.Station, TWalk::kAnyPlace, boarding.Place);
    const auto walkOut =
        WalkBetween(network, query, alighting.Station, destination.Station, alighting.Place, TWalk::kAnyPlace);
    if (!walkIn || !walkOut)
        return false;
    for (size_t i = 1; i < rides.size(); ++i) {
        if (!TransferMinutes(network, query, rides[i - 1], rides[i]) ||
            rides[i].Departure(network) < rides[i - 1].Arrival(network))
            return false;
    }
    journey.Departure = rides.front().Departure(network) - *walkIn - origin.Minutes;
    journey.Arrival = rides.back().Arrival(network) + *walkOut + destination.Minutes;
    return true;
}

bool RidesOn(const TNetwork& network, const TQuery& query, const TRide& before, const TRide& after) {
    if (before.Pattern != after.Pattern || before.Trip != after.Trip || before.Day != after.Day ||
        after.From < before.To)
        return false;
    const int station = after.Boarding(network).Station;
    return !query.ChosenChanges.contains(station) &&
           !(query.ChangeAtVias && std::ranges::count(query.Vias, station) > 0);
}

void JoinRidesOn(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides) {
    for (size_t i = 0; i + 1 < rides.size();) {
        if (RidesOn(network, query, rides[i], rides[i + 1])) {
            rides[i].To = rides[i + 1].To;
            rides.erase(rides.begin() + ptrdiff_t(i) + 1);
        } else {
            ++i;
        }
    }
}

void StaySeated(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides) {
    if (!query.Vias.empty())
        return;
    for (size_t i = 0; i + 1 < rides.size();) {
        TRide& before = rides[i];
        TRide& after = rides[i + 1];
        const int end = after.Alighting(network).Station;
        if (const auto on = CallAlong(network, query, before, before.To, end, true);
            on && before.TimeAt(network, *on).Arrival <= after.Arrival(network)) {
            before.To = *on;
            rides.erase(rides.begin() + int(i) + 1);
            continue;
        }
        const int start = before.Boarding(network).Station;
        if (const auto on = CallAlong(network, query, after, after.From, start, false);
            on && after.TimeAt(network, *on).Departure >= before.Departure(network)) {
            after.From = *on;
            rides.erase(rides.begin() + int(i));
            continue;
        }
        const int alighting = before.Alighting(network).Station;
        const int boarding = after.Boarding(network).Station;
        // The change that takes the place of the walk must be one that the feed allows.
        const auto connects = [&](const TRide& one, const TRide& other) {
            const std::optional<int> change = TransferMinutes(network, query, one, other);
            return change && one.Arrival(network) + *change <= other.Departure(network);
        };
        if (alighting != boarding) {
            TRide further = before;
            TRide sooner = after;
            if (const auto on = CallAlong(network, query, before, before.To, boarding, true)) {
                further.To = *on;
                if (connects(further, after)) {
                    before = further;
                    ++i;
                    continue;
                }
            }
            if (const auto earlier = CallAlong(network, query, after, after.From, alighting, false)) {
                sooner.From = *earlier;
                if (connects(before, sooner))
                    after = sooner;
            }
        }
        ++i;
    }
}

} // namespace norvel::localserver
