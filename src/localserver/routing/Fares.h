#pragma once

#include <set>

#include "localserver/routing/Itinerary.h"

namespace norvel::localserver {

/// The stations that a commuter pass covers, each with the operator on whose lines it does.
class TCommuterPass {
public:
    /// Stations and lines that the network does not know are left out.
    static TCommuterPass FromKey(const TNetwork& network, const QString& key);
    /// The key under which the client registers the pass of a route.
    static QString KeyOf(const TNetwork& network, const std::vector<TLeg>& legs);

    bool Covers(int company, int from, int to) const;

private:
    std::set<std::pair<int, int>> stations_;
};

/// What a fare depends on besides the route.
struct TFareOptions {
    bool ReservedSeat = false;
    TCommuterPass Pass;
};

/// The money side of one leg. Legs of one group are paid with one ticket, and each carries its price.
struct TLegFare {
    int Group = 0;
    std::optional<int> Basic; ///< nothing for a free way, and for a ride whose fare cannot be shown as yen
    int BasicWithPass = 0;
    std::vector<TCharge> Charges;
    int DefaultCharge = 0;                    ///< index into Charges
    std::vector<std::pair<int, int>> Covered; ///< first and last call of each stretch within the pass

    int Charge() const { return Charges.empty() ? 0 : Charges[DefaultCharge].Yen; }
};

/// The money side of a route.
struct TRouteFare {
    std::vector<TLegFare> Legs;
    int Basic = 0;
    int BasicWithPass = 0;
    int Charge = 0;
    bool Known = true;                           ///< false where a ride's fare cannot be shown as yen
    bool PassOffered = false;                    ///< whether a pass can be registered for the route
    std::vector<std::pair<int, int>> PassPrices; ///< months and yen; empty where the feed tells of no pass

    /// Of the tickets whose fare is known; the route's fare only where it is Known.
    int Total() const { return Basic + Charge; }
    /// In the order of ranking by fare: an unknown fare after every known one.
    std::pair<bool, int> Rank() const { return {!Known, Total()}; }
    /// Whether this fare is no dearer than `other`: never where only one of them is known.
    bool NoDearerThan(const TRouteFare& other) const { return Known == other.Known && Total() <= other.Total(); }
};

int FareForDistance(const TOperator& company, double km);
/// One ride from call `from` to call `to` of a pattern: by the feed's fares where they cover it, else by distance;
/// nothing where the feed's fare cannot be shown as yen.
std::optional<int> FareBetween(const TNetwork& network, int pattern, int from, int to);
/// Legs of an operator that the feed's fares apply to are paid as those fares allow, with tickets that carry on
/// across changes where that costs less; the others by distance.
/// The legs' times count from the midnight of `date`, which fares of a time of day need; without one, none of them
/// holds.
TRouteFare FareOf(const TNetwork& network, const std::vector<TLeg>& legs, const TFareOptions& options, QDate date = {});
/// How many pairs of stops of the operators that the feed's fares apply to they leave uncovered, so that the
/// rides between them are priced by distance.
int CountPairsPricedByDistance(const TNetwork& network);

} // namespace norvel::localserver
