#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

// The fares of a feed, as read: fare_attributes.txt and fare_rules.txt, or the fare products and the rules for legs and
// transfers where the feed gives those. Routing/Fares.cpp applies them.
namespace norvel::localserver {

/// Stands for a stop without a fare zone, and in a rule for any route or zone.
inline constexpr int kNoZone = -1;
inline constexpr int kAnyRoute = -1;

/// What one ticket costs and how far it carries on.
struct TFeedFare {
    int Yen = 0;
    bool Known = true;            ///< false for a fare that the programs cannot show as yen: its rides show no fare
    std::optional<int> Operator;  ///< nothing: that of any line
    std::optional<int> Transfers; ///< nothing: as many as one likes
    std::optional<int>
        Seconds;           ///< how long a ticket with transfers lasts, from the first departure to the last arrival
    std::set<int> Routes;  ///< that its rules name, as TCall::Route numbers them
    bool AnyRoute = false; ///< a rule of it names no route
};

/// A fare under one route, origin and destination, with the zones that its rides must pass through.
struct TFareChoice {
    int Fare = 0;
    int Contains = -1; ///< among TFareTable::ZoneLists; -1 for any zones
};

/// Route, origin zone and destination zone of a rule; kAnyRoute and kNoZone where it leaves them open.
using TFareKey = std::tuple<int, int, int>;

/// The rows of fare_rules.txt of one fare under one key.
struct TFareRule {
    TFareKey Key;
    TFareChoice Choice;
};

/// The lowest and the highest price that the rules of a route give.
struct TPriceRange {
    int Lowest = 0;
    int Highest = 0;
    bool Known = true; ///< false where a fare of the route cannot be shown as yen
};

/// Stands in a rule for a field that it leaves empty.
inline constexpr int kEmpty = -1;

/// A row of fare_leg_rules.txt: the fare product that a leg needs, by the network of its route and the areas where
/// it begins and ends.
struct TLegRule {
    int Network = kEmpty;
    int FromArea = kEmpty;
    int ToArea = kEmpty;
    int Yen = 0;        ///< of the product, as an adult pays it
    bool Known = true;  ///< false for a product that the programs cannot show as yen: its legs show no fare
    int Group = kEmpty; ///< leg_group_id, which the transfer rules name
    int Priority = 0;
    int FromTimeframe = kEmpty; ///< when the leg begins, among TLegFares::Timeframes
    int ToTimeframe = kEmpty;   ///< when it ends
};

/// A row of timeframes.txt: from `Begin` up to `End`, seconds of the day, on the days of a service.
struct TTimeframe {
    int Begin = 0;
    int End = 86400;
    int Service = 0;
};

/// A row of fare_transfer_rules.txt: what a change between legs of two groups costs.
struct TTransferRule {
    enum TDuration {
        kDepartureToArrival = 0,
        kDepartureToDeparture = 1,
        kArrivalToDeparture = 2,
        kArrivalToArrival = 3
    };
    enum TCost { kFromPlusTransfer = 0, kFromPlusTransferPlusTo = 1, kTransfer = 2 };
    int FromGroup = kEmpty;
    int ToGroup = kEmpty;
    int Count = 0;              ///< changes that it spans, -1 without a limit; 0 for two different groups
    std::optional<int> Seconds; ///< duration_limit
    TDuration Measured = kDepartureToArrival;
    TCost Cost = kFromPlusTransfer;
    int Yen = 0; ///< of the transfer's product; 0 without one
};

/// A row of fare_leg_join_rules.txt: a change from a leg of one network to one of another, where the first leaves the
/// station `FromStation` and the next boards at `ToStation` (kEmpty: any), that makes one leg of the two for the leg
/// rules.
struct TJoinRule {
    int FromNetwork = kEmpty;
    int ToNetwork = kEmpty;
    int FromStation = kEmpty;
    int ToStation = kEmpty;
};

/// The fares of the newer form, which the feed's products, leg rules and transfer rules give.
struct TLegFares {
    std::vector<TLegRule> Rules;
    std::vector<TTransferRule> Transfers;
    std::vector<TJoinRule> Joins;
    bool ByPriority = false;                   ///< rule_priority decides, and an empty field matches anything
    std::vector<int> RouteNetworks;            ///< by TCall::Route; kEmpty where the route names none
    std::map<int, std::vector<int>> ZoneAreas; ///< the areas of the stops of each zone number, sorted
    std::set<int> Networks;                    ///< named by a rule
    std::set<int> FromAreas;
    std::set<int> ToAreas;
    std::map<int, std::vector<TTimeframe>> Timeframes; ///< by timeframe_group_id
    std::map<int, std::vector<int>> RulesFrom; ///< the rules of each from_area_id, kEmpty for those that name none
    std::set<int> FromGroups;                  ///< named by a transfer rule
    std::set<int> ToGroups;
};

/// All fares of a feed. Operators that none of them applies to are priced by distance.
struct TFareTable {
    std::vector<TFeedFare> Fares;
    /// In the order of their keys, and under one key of their fares.
    std::vector<TFareRule> Rules;
    std::vector<std::vector<int>> ZoneLists; ///< that rules ask a ride to pass, each sorted
    /// By route: the prices of the rules that name it, or where none does, of those that name no route.
    std::map<int, TPriceRange> RoutePrices;
    /// Where the feed prices its legs by rules of the newer form, they hold for every operator instead of the above.
    std::optional<TLegFares> Legs;

    std::span<const TFareRule> RulesUnder(const TFareKey& key) const {
        const auto [first, last] = std::ranges::equal_range(Rules, key, {}, &TFareRule::Key);
        return {first, last};
    }

    bool Prices(int company) const {
        if (Legs)
            return true;
        for (const TFeedFare& fare : Fares)
            if (!fare.Operator || *fare.Operator == company)
                return true;
        return false;
    }
};

} // namespace norvel::localserver
