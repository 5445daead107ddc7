#include "localserver/network/ChangeRules.h"

namespace norvel::localserver {

std::optional<int> TChangeRules::Between(int station, int fromPattern, int fromTrip, int fromCall, int toPattern,
                                         int toTrip, int toCall) const {
    if (const auto rules = tripRules_.find(Key(fromPattern, fromCall)); rules != tripRules_.end()) {
        for (const TTripRule& rule : rules->second) {
            if (rule.FromTrip == fromTrip && rule.ToPattern == toPattern && rule.ToTrip == toTrip &&
                rule.ToCall == toCall)
                return rule.Minutes;
        }
    }
    if (notPossible_.empty())
        return std::nullopt;
    const auto stopOf = [&](int pattern, int call) {
        const auto found = stops_.find(Key(pattern, call));
        return found == stops_.end() ? StationWide(station) : found->second;
    };
    const int from = stopOf(fromPattern, fromCall);
    const int to = stopOf(toPattern, toCall);
    for (const int eachFrom : {from, StationWide(station)}) {
        for (const int eachTo : {to, StationWide(station)}) {
            if (notPossible_.contains({eachFrom, eachTo}))
                return kNoChange;
        }
    }
    return std::nullopt;
}

void TChangeRules::AddTripRule(int station, int fromPattern, int fromCall, const TTripRule& rule) {
    tripRules_[Key(fromPattern, fromCall)].push_back(rule);
    Mark(station);
}

void TChangeRules::RuleOut(int station, int fromStop, int toStop) {
    notPossible_.insert({fromStop, toStop});
    Mark(station);
}

void TChangeRules::Mark(int station) {
    if (station >= int(stations_.size()))
        stations_.resize(station + 1);
    stations_[station] = true;
}

} // namespace norvel::localserver
