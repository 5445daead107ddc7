#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

// What a feed's transfers.txt tells of particular changes, keyed by the calls of the patterns.
namespace norvel::localserver {

/// Changes that a feed rules out, and changes between two trips that take their own time. Most changes have no rule
/// and take the station's change time.
class TChangeRules {
public:
    static constexpr int kNoChange = -1;

    /// From a trip at one call of a pattern to a trip at a call of another: `Minutes`, or kNoChange.
    struct TTripRule {
        int FromTrip = 0;
        int ToPattern = 0;
        int ToTrip = 0;
        int ToCall = 0;
        int Minutes = 0;
    };

    bool Empty() const { return tripRules_.empty() && notPossible_.empty(); }
    bool AnyAt(int station) const { return station < int(stations_.size()) && stations_[station]; }

    /// The minutes of a change from one ride to another at one station, kNoChange when it is not possible, and
    /// nothing when the feed says nothing of it.
    std::optional<int> Between(int station, int fromPattern, int fromTrip, int fromCall, int toPattern, int toTrip,
                               int toCall) const;

    // Building, while the feed is read.
    void AddTripRule(int station, int fromPattern, int fromCall, const TTripRule& rule);
    /// A stop is one that a rule names, or a whole station as StationWide gives it.
    void SetStop(int pattern, int call, int stop) { stops_[Key(pattern, call)] = stop; }
    void RuleOut(int station, int fromStop, int toStop);
    static int StationWide(int station) { return -1 - station; }

private:
    static std::int64_t Key(int pattern, int call) { return std::int64_t(pattern) << 32 | std::uint32_t(call); }
    void Mark(int station);

    std::unordered_map<std::int64_t, std::vector<TTripRule>> tripRules_; // by the call of arrival
    std::unordered_map<std::int64_t, int> stops_;                        // calls at stops that rules name
    std::set<std::pair<int, int>> notPossible_;                          // between stops
    std::vector<bool> stations_;                                         // that have any rule
};

} // namespace norvel::localserver
