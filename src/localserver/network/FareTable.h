#pragma once

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

// The fares of a feed (fare_attributes.txt and fare_rules.txt), as read. Routing/Fares.cpp applies them.
namespace norvel::localserver {

/// Stands for a stop without a fare zone, and in a rule for any route or zone.
inline constexpr int kNoZone = -1;
inline constexpr int kAnyLine = -1;

/// What one ticket costs and how far it carries on.
struct TFeedFare {
    int Yen = 0;
    std::optional<int> Operator;  ///< nothing: that of any line
    std::optional<int> Transfers; ///< nothing: as many as one likes
    std::optional<int>
        Seconds;          ///< how long a ticket with transfers lasts, from the first departure to the last arrival
    std::set<int> Lines;  ///< that its rules name
    bool AnyLine = false; ///< a rule of it names no line
};

/// A fare under one line, origin and destination, with the zones that its rides must pass through (empty: any).
struct TFareChoice {
    int Fare = 0;
    std::vector<int> Contains; ///< sorted
};

/// Line, origin zone and destination zone of a rule; kAnyLine and kNoZone where it leaves them open.
using TFareKey = std::tuple<int, int, int>;

/// The lowest and the highest price that the rules of a line give.
struct TPriceRange {
    int Lowest = 0;
    int Highest = 0;
};

/// All fares of a feed. Operators that none of them applies to are priced by distance.
struct TFareTable {
    std::vector<TFeedFare> Fares;
    std::map<TFareKey, std::vector<TFareChoice>> Rules;
    /// By line: the prices of the rules that name it, or where none does, of those that name no line.
    std::map<int, TPriceRange> LinePrices;

    bool Prices(int company) const {
        for (const TFeedFare& fare : Fares)
            if (!fare.Operator || *fare.Operator == company)
                return true;
        return false;
    }
};

} // namespace norvel::localserver
