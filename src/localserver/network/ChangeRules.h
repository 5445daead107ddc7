#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// What a feed's transfers.txt tells of particular changes, keyed by the calls of the patterns.
namespace norvel::localserver {

/// Changes that a feed rules out, changes between two trips that take their own time, and changes between two stops
/// of one station that take their own change time. Most changes have no rule and take the station's change time.
class TChangeRules {
public:
    static constexpr int kNoChange = -1;
    static constexpr int kNoMinutes = INT_MAX / 4;

    /// From a trip at one call of a pattern to a trip at a call of another: `Minutes`, or kNoChange.
    struct TTripRule {
        int FromTrip = 0;
        int ToPattern = 0;
        int ToTrip = 0;
        int ToCall = 0;
        int Minutes = 0;
    };
    /// What the feed says of one change: the minutes of two trips, which hold as they stand, or those of two stops,
    /// which are the change time of the station for that pair; kNoChange where the change is ruled out.
    struct TRule {
        int Minutes = 0;
        bool OfTrips = false;

        bool operator==(const TRule&) const = default;
    };
    /// The rules that can apply to the changes that begin (or end) at one call of one trip.
    struct TSide {
        bool Any = false;
        int ShortestOfTrips = kNoMinutes; ///< of the rules of two trips that allow the change
        int ShortestOfStops = kNoMinutes; ///< of the rules of two stops that allow it
        /// The stops that rules name there: the stop itself and its parent station, -1 where none is named.
        std::pair<int, int> Stops{-1, -1};
        bool OfTrips = false; ///< whether a rule names this trip
    };

    bool Empty() const { return tripRules_.empty() && stopRules_.empty(); }
    /// Whether some walk takes a time of its own between particular places of its stations, rather than one time.
    bool WalksByStop() const { return walksByStop_; }
    void SetWalksByStop() { walksByStop_ = true; }
    bool AnyAt(int station) const { return station < int(stations_.size()) && stations_[station]; }

    /// The rule for a change from one ride to another at one station, nothing when the feed says nothing of it. The
    /// time of two trips holds only between trips of one day; a change that the feed rules out stays so on any day.
    std::optional<TRule> Between(int fromPattern, int fromTrip, int fromCall, int toPattern, int toTrip, int toCall,
                                 bool sameDay) const;
    /// The rules that may apply to a change from a call of a trip or, `into`, to it.
    TSide Side(int pattern, int trip, int call, bool into) const;

    /// The stop of a call and its parent station as the rules number them, -1 where no rule names one.
    std::pair<int, int> StopsAt(int pattern, int call) const;

    // Building, while the feed is read.
    void AddTripRule(int station, int fromPattern, int fromCall, const TTripRule& rule);
    /// A call at a stop that rules name, or at a platform of a station that they name, or both.
    void SetStop(int pattern, int call, int stop, int parent);
    /// The rule of a change between two stops, or their stations, of one station of the network.
    void AddStopRule(int station, int fromStop, int toStop, int minutes);
    /// Gives each station its place in `indexes`, where -1 stands for one that is left out.
    void RenumberStations(const std::vector<int>& indexes);

private:
    static std::int64_t Key(int pattern, int call) { return std::int64_t(pattern) << 32 | std::uint32_t(call); }
    void Mark(int station);

    std::unordered_map<std::int64_t, std::vector<TTripRule>> tripRules_;           // by the call of arrival
    std::unordered_map<std::int64_t, std::vector<std::pair<int, int>>> tripsInto_; // trips and minutes, by call
    std::unordered_map<std::int64_t, std::pair<int, int>> stops_;                  // calls at stops that rules name
    std::map<std::pair<int, int>, int> stopRules_;                                 // between stops, by their numbers
    std::unordered_map<int, int> shortestFrom_; // of the rules from a stop, or kNoMinutes
    std::unordered_map<int, int> shortestInto_;
    std::vector<bool> stations_; // that have any rule
    bool walksByStop_ = false;
};

} // namespace norvel::localserver
