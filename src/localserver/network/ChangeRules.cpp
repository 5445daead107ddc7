#include "localserver/network/ChangeRules.h"

#include <algorithm>

namespace norvel::localserver {
namespace {

// The minutes of a rule, as a bound on the change: one that rules it out allows none.
int Allowed(int minutes) {
    return minutes == TChangeRules::kNoChange ? TChangeRules::kNoMinutes : minutes;
}

} // namespace

std::optional<TChangeRules::TRule> TChangeRules::Between(int fromPattern, int fromTrip, int fromCall, int toPattern,
                                                         int toTrip, int toCall, bool sameDay) const {
    if (const auto rules = tripRules_.find(Key(fromPattern, fromCall)); rules != tripRules_.end()) {
        for (const TTripRule& rule : rules->second) {
            if (rule.FromTrip == fromTrip && rule.ToPattern == toPattern && rule.ToTrip == toTrip &&
                rule.ToCall == toCall && (sameDay || rule.Minutes == kNoChange))
                return TRule{rule.Minutes, true};
        }
    }
    if (stopRules_.empty())
        return std::nullopt;
    // The rule of the stops holds over that of their stations.
    const auto [fromStop, fromParent] = StopsAt(fromPattern, fromCall);
    const auto [toStop, toParent] = StopsAt(toPattern, toCall);
    for (const auto& pair : {std::pair(fromStop, toStop), std::pair(fromStop, toParent), std::pair(fromParent, toStop),
                             std::pair(fromParent, toParent)}) {
        if (pair.first < 0 || pair.second < 0)
            continue;
        if (const auto rule = stopRules_.find(pair); rule != stopRules_.end())
            return TRule{rule->second, false};
    }
    return std::nullopt;
}

TChangeRules::TSide TChangeRules::Side(int pattern, int trip, int call, bool into) const {
    TSide side;
    side.Stops = StopsAt(pattern, call);
    const std::unordered_map<int, int>& shortest = into ? shortestInto_ : shortestFrom_;
    for (const int stop : {side.Stops.first, side.Stops.second}) {
        if (const auto found = shortest.find(stop); stop >= 0 && found != shortest.end()) {
            side.Any = true;
            side.ShortestOfStops = std::min(side.ShortestOfStops, found->second);
        }
    }
    if (into) {
        if (const auto rules = tripsInto_.find(Key(pattern, call)); rules != tripsInto_.end()) {
            for (const auto& [toTrip, minutes] : rules->second) {
                if (toTrip != trip)
                    continue;
                side.OfTrips = true;
                side.ShortestOfTrips = std::min(side.ShortestOfTrips, Allowed(minutes));
            }
        }
    } else if (const auto rules = tripRules_.find(Key(pattern, call)); rules != tripRules_.end()) {
        for (const TTripRule& rule : rules->second) {
            if (rule.FromTrip != trip)
                continue;
            side.OfTrips = true;
            side.ShortestOfTrips = std::min(side.ShortestOfTrips, Allowed(rule.Minutes));
        }
    }
    side.Any = side.Any || side.OfTrips;
    return side;
}

void TChangeRules::AddTripRule(int station, int fromPattern, int fromCall, const TTripRule& rule) {
    tripRules_[Key(fromPattern, fromCall)].push_back(rule);
    tripsInto_[Key(rule.ToPattern, rule.ToCall)].emplace_back(rule.ToTrip, rule.Minutes);
    Mark(station);
}

void TChangeRules::SetStop(int pattern, int call, int stop, int parent) {
    if (stop >= 0 || parent >= 0)
        stops_[Key(pattern, call)] = {stop, parent};
}

void TChangeRules::AddStopRule(int station, int fromStop, int toStop, int minutes) {
    stopRules_[{fromStop, toStop}] = minutes;
    for (auto& [shortest, stop] : {std::pair(&shortestFrom_, fromStop), std::pair(&shortestInto_, toStop)}) {
        const auto [entry, added] = shortest->try_emplace(stop, Allowed(minutes));
        entry->second = std::min(entry->second, Allowed(minutes));
    }
    Mark(station);
}

std::pair<int, int> TChangeRules::StopsAt(int pattern, int call) const {
    const auto found = stops_.find(Key(pattern, call));
    return found == stops_.end() ? std::pair(-1, -1) : found->second;
}

void TChangeRules::RenumberStations(const std::vector<int>& indexes) {
    std::vector<bool> marked;
    for (int station = 0; station < int(stations_.size()); ++station) {
        if (stations_[station] && indexes[station] >= 0) {
            if (indexes[station] >= int(marked.size()))
                marked.resize(indexes[station] + 1);
            marked[indexes[station]] = true;
        }
    }
    stations_ = std::move(marked);
}

void TChangeRules::Mark(int station) {
    if (station >= int(stations_.size()))
        stations_.resize(station + 1);
    stations_[station] = true;
}

} // namespace norvel::localserver
