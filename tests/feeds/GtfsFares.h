#pragma once

#include "feeds/GtfsFeed.h"

#include <span>

// A feed's fares read as the GTFS reference gives them, by this check alone: fare_attributes.txt and fare_rules.txt,
// or where the feed has rules for legs, its products and its rules for legs and transfers, which hold instead. The
// price is what an adult pays (the default rider category, or a fare whose id or name names no other rider) in the
// plainest class and medium; fares in another currency than yen count as none.
namespace norvel::feeds {

/// A stretch in one vehicle, from boarding to alighting, as the fares see it.
struct TGtfsRide {
    int From = 0; ///< stops
    int To = 0;
    int Departure = 0; ///< minutes
    int Arrival = 0;
    std::vector<QString> Routes; ///< of the trips that it rides, in order
    std::set<QString> Zones;     ///< of the stops that it passes, boarding and alighting ones included
    QDate Day;                   ///< from whose midnight the minutes count
};

class TGtfsFares {
public:
    TGtfsFares(const QString& folder, const TGtfsFeed& feed);

    bool Empty() const { return fares_.empty() && legRules_.empty(); }
    bool ByLegRules() const { return !legRules_.empty(); }
    /// Whether the feed's fares price rides of the agency.
    bool Prices(const QString& agency) const;
    /// The least that the rides cost together, in tickets that the fares allow; nothing where a ride has no fare of
    /// its own that the check can be sure of.
    std::optional<int> Cost(std::span<const TGtfsRide> rides) const;

private:
    struct TFare {
        int Yen = 0;
        QString Agency;
        std::optional<int> Transfers;
        std::optional<int> Seconds;
        struct TRule {
            QString Route, Origin, Destination;
            std::set<QString> Contains;
        };
        std::vector<TRule> Rules;
        std::set<QString> Routes; ///< that its rules name
        bool AnyRoute = false;    ///< a rule of it names none
    };
    struct TLegRule {
        QString Group, Network, From, To, FromTimeframe, ToTimeframe;
        int Yen = 0;
        int Priority = 0;
    };
    struct TTransferRule {
        QString From, To;
        int Count = 0;
        std::optional<int> Seconds;
        int DurationType = 0;
        int Type = 0;
        int Yen = 0;
    };

    struct TJoinRule {
        QString FromNetwork, ToNetwork, FromStop, ToStop;
    };

    bool Allows(const TFare& fare, std::span<const TGtfsRide> rides) const;
    /// Whether fare_leg_join_rules.txt makes one leg of the change from one ride to the next.
    bool Joins(const TGtfsRide& from, const TGtfsRide& to) const;
    bool FitsAsOne(const TFare& fare, std::span<const TGtfsRide> rides) const;
    std::optional<int> Ticket(std::span<const TGtfsRide> rides) const;
    std::optional<int> OneRide(const TGtfsRide& ride) const;
    std::optional<TLegRule> LegRuleOf(const TGtfsRide& ride) const;
    std::optional<int> CostByLegRules(std::span<const TGtfsRide> rides) const;
    std::set<QString> AreasOf(int stop) const;

    const TGtfsFeed& feed_;
    std::vector<TFare> fares_;
    std::vector<TLegRule> legRules_;
    std::vector<TTransferRule> transferRules_;
    std::vector<TJoinRule> joinRules_;
    bool byPriority_ = false;
    QHash<QString, QString> networkOfRoute_;
    QHash<QString, std::set<QString>> areasOfStop_;
    struct TTimeframe {
        int Begin = 0, End = 86400; ///< seconds of the day
        QString Service;
    };
    std::multimap<QString, TTimeframe> timeframes_;
};

} // namespace norvel::feeds
