#include "localserver/routing/Fares.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <span>

namespace norvel::localserver {
namespace {

constexpr int kHexDigits = 4;
// Beyond an operator's scale, and where it has none.
constexpr std::pair<double, int> kShortestTicket{3, 150};
constexpr double kYenPerKm = 18;

int RoundUpToTen(double yen) {
    return int(std::ceil(yen / 10)) * 10;
}

QString Hex(int code) {
    return QString("%1").arg(code, kHexDigits, 16, QChar('0')).toUpper();
}

// One ticket carries on over an operator's railways, also across a walk between two of its stations.
bool SharesTicket(const TNetwork& network, const TLeg& earlier, const TLeg& later) {
    if (!earlier.Ride || !later.Ride)
        return false;
    const TNetLine& first = network.Lines[earlier.Line];
    const TNetLine& second = network.Lines[later.Line];
    return first.Operator == second.Operator && ((first.IsRail() && second.IsRail()) || earlier.Group == later.Group);
}

// The end of the fare group that begins with leg `first`.
size_t GroupEnd(const TNetwork& network, const std::vector<TLeg>& legs, size_t first) {
    size_t last = first;
    for (size_t next = first + 1; next < legs.size(); ++next) {
        if (!legs[next].Ride)
            continue;
        if (!SharesTicket(network, legs[last], legs[next]))
            break;
        last = next;
    }
    return last + 1;
}

void ChooseCharges(const TNetLine& line, double km, bool reservedSeat, TLegFare& fare) {
    if (line.Charges.empty())
        return;
    const auto row = line.Charges.lower_bound(km);
    fare.Charges = row != line.Charges.end() ? row->second : line.Charges.rbegin()->second;
    const auto reserved = std::ranges::find(fare.Charges, QString("指定席"), &TCharge::Type);
    if (reservedSeat && reserved != fare.Charges.end())
        fare.DefaultCharge = int(reserved - fare.Charges.begin());
}

// A ride from call `From` to call `To` of a pattern on one line, as a ticket sees it: one boarding and one alighting,
// however many legs a change of the sign makes of it. `Ride` counts the boardings of the route.
struct TPiece {
    int Pattern = 0;
    int From = 0;
    int To = 0;
    int Departure = 0;
    int Arrival = 0;
    int Ride = 0;
    size_t FirstLeg = 0; ///< of the legs priced together
    size_t EndLeg = 0;
    QDate Day = {}; ///< from whose midnight the times count; none where they stand for no day
};

// Legs `First` to `End` (not included), paid with one ticket.
struct TTicket {
    size_t First = 0;
    size_t End = 0;
    std::optional<int> Basic;
    int BasicWithPass = 0;
};

const TCall& CallOf(const TNetwork& network, const TPiece& piece, int call) {
    return network.Patterns[piece.Pattern].Calls[call];
}

int LineOf(const TNetwork& network, const TPiece& piece) {
    return CallOf(network, piece, piece.From).Line;
}

// The route of the feed by whose fares the piece is priced; a piece lies on one route.
int RouteOf(const TNetwork& network, const TPiece& piece) {
    return CallOf(network, piece, piece.From).Route;
}

double KmOf(const TNetwork& network, const TPiece& piece) {
    return CallOf(network, piece, piece.To).Km - CallOf(network, piece, piece.From).Km;
}

// Splits the last piece where the vehicle goes on as a trip of another route, whose own fares price the rest.
// The times at the calls are those of `ride`, or none without one.
void SplitAtRoutes(const TNetwork& network, const TRide* ride, std::vector<TPiece>& pieces) {
    const std::vector<TCall>& calls = network.Patterns[pieces.back().Pattern].Calls;
    for (int call = pieces.back().From + 1; call < pieces.back().To; ++call) {
        if (calls[call].Route == calls[call - 1].Route)
            continue;
        TPiece rest = pieces.back();
        rest.From = call;
        pieces.back().To = call;
        if (ride) {
            rest.Departure = ride->TimeAt(network, call).Departure;
            pieces.back().Arrival = ride->TimeAt(network, call).Arrival;
        }
        pieces.push_back(rest);
    }
}

// The rides of the legs, a piece for each stretch of one vehicle on one route: the legs that a sign splits one ride
// into are one piece again, and a ride that goes on as a trip of another route is a piece on each. Pieces of one leg
// share its FirstLeg.
std::vector<TPiece> PiecesOf(const TNetwork& network, std::span<const TLeg> legs, QDate day) {
    std::vector<TPiece> pieces;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (!legs[i].Ride)
            continue;
        const TRide& ride = *legs[i].Ride;
        if (!pieces.empty() && pieces.back().EndLeg == i &&
            legs[pieces.back().FirstLeg].RideIndex == legs[i].RideIndex && pieces.back().Pattern == ride.Pattern &&
            pieces.back().To == ride.From && legs[i - 1].Line == legs[i].Line &&
            CallOf(network, pieces.back(), ride.From).Route == CallOf(network, pieces.back(), ride.From - 1).Route) {
            pieces.back().To = ride.To;
            pieces.back().Arrival = legs[i].Arrival;
            pieces.back().EndLeg = i + 1;
            SplitAtRoutes(network, &ride, pieces);
            continue;
        }
        const int boarding = pieces.empty()                                                ? 0
                             : legs[pieces.back().FirstLeg].RideIndex == legs[i].RideIndex ? pieces.back().Ride
                                                                                           : pieces.back().Ride + 1;
        pieces.push_back(
            {ride.Pattern, ride.From, ride.To, legs[i].Departure, legs[i].Arrival, boarding, i, i + 1, day});
        SplitAtRoutes(network, &ride, pieces);
    }
    return pieces;
}

bool FeedPrices(const TNetwork& network, const TLeg& leg) {
    return leg.Ride && network.Fares.Prices(network.Lines[leg.Line].Operator);
}

// Whether one ticket of the fare carries the traveller over all the pieces: the changes that it allows, within its
// time from the first departure to the last arrival, on routes of its operator that it names. Staying on a through
// train is no change.
bool Allows(const TNetwork& network, const TFeedFare& fare, std::span<const TPiece> pieces) {
    const int changes = pieces.back().Ride - pieces.front().Ride;
    if (fare.Transfers && changes > *fare.Transfers)
        return false;
    if (changes > 0 && fare.Seconds && (pieces.back().Arrival - pieces.front().Departure) * 60 > *fare.Seconds)
        return false;
    return std::ranges::all_of(pieces, [&](const TPiece& piece) {
        return (!fare.Operator || *fare.Operator == network.Lines[LineOf(network, piece)].Operator) &&
               (fare.AnyRoute || fare.Routes.contains(RouteOf(network, piece)));
    });
}

std::vector<int> ZonesPassed(const TNetwork& network, std::span<const TPiece> pieces) {
    std::vector<int> zones;
    for (const TPiece& piece : pieces) {
        for (int call = piece.From; call <= piece.To; ++call)
            if (const int zone = CallOf(network, piece, call).Zone; zone != kNoZone)
                zones.push_back(zone);
    }
    std::ranges::sort(zones);
    zones.erase(std::ranges::unique(zones).begin(), zones.end());
    return zones;
}

// The fares of which a rule fits the pieces travelled as one: by route, by the zones where the traveller boards first
// and alights last, and by the zones passed. Sorted.
std::vector<int> FaresFitting(const TNetwork& network, std::span<const TPiece> pieces) {
    const TFareTable& table = network.Fares;
    const std::set<int> origins{kNoZone, CallOf(network, pieces.front(), pieces.front().From).Zone};
    const std::set<int> destinations{kNoZone, CallOf(network, pieces.back(), pieces.back().To).Zone};
    std::set<int> routes{kAnyRoute};
    for (const TPiece& piece : pieces)
        routes.insert(RouteOf(network, piece));
    std::optional<std::vector<int>> passed;
    std::vector<int> fitting;
    for (const int route : routes) {
        for (const int origin : origins) {
            for (const int destination : destinations) {
                for (const TFareRule& rule : table.RulesUnder({route, origin, destination})) {
                    const TFareChoice& choice = rule.Choice;
                    if (choice.Contains >= 0) {
                        if (!passed)
                            passed = ZonesPassed(network, pieces);
                        if (*passed != table.ZoneLists[size_t(choice.Contains)])
                            continue;
                    }
                    fitting.push_back(choice.Fare);
                }
            }
        }
    }
    std::ranges::sort(fitting);
    fitting.erase(std::ranges::unique(fitting).begin(), fitting.end());
    return fitting;
}

// The fares of the feed that can pay for all the pieces with one ticket: those whose rules fit them travelled as one,
// and those whose rules fit each of them. Sorted; some may not allow the changes between them.
std::vector<int> FaresForTicket(const TNetwork& network, std::span<const TPiece> pieces) {
    std::vector<int> fitting = FaresFitting(network, pieces);
    if (pieces.size() > 1) {
        std::vector<int> each = FaresFitting(network, pieces.subspan(0, 1));
        for (size_t i = 1; i < pieces.size() && !each.empty(); ++i) {
            std::vector<int> both;
            std::ranges::set_intersection(each, FaresFitting(network, pieces.subspan(i, 1)), std::back_inserter(both));
            each = std::move(both);
        }
        fitting.insert(fitting.end(), each.begin(), each.end());
    }
    return fitting;
}

// The cheapest fare in yen of the feed that pays for all the pieces with one ticket and allows the changes between
// them.
std::optional<int> FeedFare(const TNetwork& network, std::span<const TPiece> pieces) {
    std::optional<int> best;
    for (const int index : FaresForTicket(network, pieces)) {
        const TFeedFare& fare = network.Fares.Fares[index];
        if (fare.Known && (!best || fare.Yen < *best) && Allows(network, fare, pieces))
            best = fare.Yen;
    }
    return best;
}

// Whether the pieces are priced by a fare that cannot be shown as yen, and by none that can.
bool PricedOnlyUnknown(const TNetwork& network, std::span<const TPiece> pieces) {
    return std::ranges::any_of(FaresForTicket(network, pieces), [&](int index) {
        const TFeedFare& fare = network.Fares.Fares[index];
        return !fare.Known && Allows(network, fare, pieces);
    });
}

int NetworkOf(const TNetwork& network, const TPiece& piece) {
    const std::vector<int>& networks = network.Fares.Legs->RouteNetworks;
    const size_t route = size_t(RouteOf(network, piece));
    return route < networks.size() ? networks[route] : kEmpty;
}

// Whether fare_leg_join_rules.txt makes one leg of the change from `from` to `to`.
bool Joins(const TNetwork& network, const TPiece& from, const TPiece& to) {
    const int fromNetwork = NetworkOf(network, from);
    const int toNetwork = NetworkOf(network, to);
    const int leaving = CallOf(network, from, from.To).Station;
    const int boarding = CallOf(network, to, to.From).Station;
    return std::ranges::any_of(network.Fares.Legs->Joins, [&](const TJoinRule& join) {
        return join.FromNetwork == fromNetwork && join.ToNetwork == toNetwork &&
               (join.FromStation == kEmpty || join.FromStation == leaving) &&
               (join.ToStation == kEmpty || join.ToStation == boarding);
    });
}

// The rule of the newer form that prices a piece, by the network of its route and the areas where it begins and ends:
// the cheapest of those that fit, of the highest priority where the feed gives priorities. A field that a rule leaves
// empty fits anything there, or without priorities what no rule names.
// Legs that the feed joins into one are priced from where the first begins to where `last` ends.
std::optional<TLegRule> LegRuleOf(const TNetwork& network, const TPiece& piece, const TPiece* last = nullptr) {
    const TLegFares& fares = *network.Fares.Legs;
    const TPiece& end = last ? *last : piece;
    const auto areasAt = [&](const TPiece& of, int call) {
        const auto found = fares.ZoneAreas.find(CallOf(network, of, call).Zone);
        return found == fares.ZoneAreas.end() ? std::span<const int>() : std::span<const int>(found->second);
    };
    const int ownNetwork = NetworkOf(network, piece);
    const std::span<const int> from = areasAt(piece, piece.From);
    const std::span<const int> to = areasAt(end, end.To);
    const auto fitsNetwork = [&](int field) {
        if (field == kEmpty)
            return fares.ByPriority || !fares.Networks.contains(ownNetwork);
        return field == ownNetwork;
    };
    const auto fitsArea = [&](int field, std::span<const int> areas, const std::set<int>& named) {
        if (field == kEmpty)
            return fares.ByPriority || std::ranges::none_of(areas, [&](int area) { return named.contains(area); });
        return std::ranges::binary_search(areas, field);
    };
    // A rule of a time of day fits where one of its timeframes holds at that moment, on a day of its service.
    std::map<QDate, std::vector<bool>> running;
    const auto fitsTime = [&](int group, int minutes) {
        if (group == kEmpty)
            return true;
        const auto frames = fares.Timeframes.find(group);
        if (!piece.Day.isValid() || frames == fares.Timeframes.end())
            return false;
        const int days = minutes >= 0 ? minutes / kMinutesPerDay : (minutes + 1) / kMinutesPerDay - 1;
        const QDate date = piece.Day.addDays(days);
        const int seconds = (minutes - days * kMinutesPerDay) * 60;
        auto services = running.find(date);
        if (services == running.end())
            services = running.emplace(date, network.Calendar.RunningOn(date)).first;
        return std::ranges::any_of(frames->second, [&](const TTimeframe& frame) {
            return frame.Begin <= seconds && seconds < frame.End && size_t(frame.Service) < services->second.size() &&
                   services->second[size_t(frame.Service)];
        });
    };
    // Of the rules that fit, those of the highest priority; then those that name the time; then those shown as yen;
    // then the cheapest.
    const auto rank = [](const TLegRule& rule) {
        return std::tuple(rule.Priority, int(rule.FromTimeframe != kEmpty) + int(rule.ToTimeframe != kEmpty),
                          rule.Known, -rule.Yen);
    };
    std::optional<TLegRule> best;
    const auto consider = [&](int area) {
        const auto rules = fares.RulesFrom.find(area);
        if (rules == fares.RulesFrom.end())
            return;
        for (const int index : rules->second) {
            const TLegRule& rule = fares.Rules[size_t(index)];
            if (!fitsNetwork(rule.Network) || !fitsArea(rule.FromArea, from, fares.FromAreas) ||
                !fitsArea(rule.ToArea, to, fares.ToAreas) || !fitsTime(rule.FromTimeframe, piece.Departure) ||
                !fitsTime(rule.ToTimeframe, end.Arrival))
                continue;
            if (!best || rank(rule) > rank(*best))
                best = rule;
        }
    };
    // Only the rules that name no departure area, or one of the leg's, can fit it.
    consider(kEmpty);
    for (const int area : from)
        consider(area);
    return best;
}

// The rule for the change from a leg of one group to one of another, where the sub-journey that it ends began with
// `first` and has changed `changes` times before.
std::optional<TTransferRule> TransferRuleOf(const TNetwork& network, int fromGroup, int toGroup, const TPiece& first,
                                            const TPiece& next, int changes) {
    const TLegFares& fares = *network.Fares.Legs;
    if (fromGroup == kEmpty || toGroup == kEmpty)
        return std::nullopt;
    std::optional<TTransferRule> best;
    int bestExact = -1;
    for (const TTransferRule& rule : fares.Transfers) {
        const bool fromExact = rule.FromGroup == fromGroup;
        const bool toExact = rule.ToGroup == toGroup;
        if ((!fromExact && (rule.FromGroup != kEmpty || fares.FromGroups.contains(fromGroup))) ||
            (!toExact && (rule.ToGroup != kEmpty || fares.ToGroups.contains(toGroup))))
            continue;
        if (rule.FromGroup == rule.ToGroup && rule.Count != -1 && changes + 1 > rule.Count)
            continue;
        if (rule.Seconds) {
            using enum TTransferRule::TDuration;
            const int begin = rule.Measured == kDepartureToArrival || rule.Measured == kDepartureToDeparture
                                  ? first.Departure
                                  : first.Arrival;
            const int end = rule.Measured == kDepartureToDeparture || rule.Measured == kArrivalToDeparture
                                ? next.Departure
                                : next.Arrival;
            if ((end - begin) * 60 > *rule.Seconds)
                continue;
        }
        // The exact rule holds over those that leave a group empty, and of several counts the least that suffices.
        const int exact = int(fromExact) + int(toExact);
        const auto count = [](const TTransferRule& each) { return each.Count == -1 ? INT_MAX : each.Count; };
        if (exact > bestExact || (exact == bestExact && count(rule) < count(*best))) {
            best = rule;
            bestExact = exact;
        }
    }
    return best;
}

// A ride alone: by the feed's fares, else by its operator's scale. A ride that the rules miss on a route whose rules
// all give one price pays that price, and the scale never asks less than the least of them. Nothing where the feed
// prices the ride by a fare that cannot be shown as yen, which no figure of the scale stands for.
std::optional<int> PieceFare(const TNetwork& network, const TPiece& piece) {
    const int line = LineOf(network, piece);
    const int company = network.Lines[line].Operator;
    const int byDistance = FareForDistance(network.Operators[company], KmOf(network, piece));
    if (!network.Fares.Prices(company))
        return byDistance;
    if (network.Fares.Legs) {
        const std::optional<TLegRule> rule = LegRuleOf(network, piece);
        if (!rule)
            return byDistance;
        return rule->Known ? std::optional(rule->Yen) : std::nullopt;
    }
    if (const std::optional<int> yen = FeedFare(network, std::span(&piece, 1)))
        return *yen;
    if (PricedOnlyUnknown(network, std::span(&piece, 1)))
        return std::nullopt;
    const auto range = network.Fares.RoutePrices.find(RouteOf(network, piece));
    if (range == network.Fares.RoutePrices.end())
        return byDistance;
    if (!range->second.Known)
        return std::nullopt;
    return range->second.Lowest == range->second.Highest ? range->second.Lowest
                                                         : std::max(byDistance, range->second.Lowest);
}

// The pieces of one ride, which the vehicle makes on trips of several routes: one ticket where a fare carries over
// them all, else each piece paid alone, whichever costs less. The figure shown, nothing where a fare cannot be shown
// as yen, and the yen that it costs, of the fares that can.
std::pair<std::optional<int>, int> RideFare(const TNetwork& network, std::span<const TPiece> pieces) {
    const std::optional<int> whole = pieces.size() > 1 ? FeedFare(network, pieces) : std::nullopt;
    int apart = 0;
    bool known = true;
    for (const TPiece& piece : pieces) {
        const std::optional<int> yen = PieceFare(network, piece);
        apart += yen.value_or(0);
        known = known && yen.has_value();
    }
    if (whole && (!known || *whole <= apart))
        return {whole, *whole};
    return {known ? std::optional(apart) : std::nullopt, apart};
}

// Marks the stretches of each ride that the pass covers, and returns those outside it, each as the pieces of its
// rides. A stretch runs on over the walks between the rides of one ticket.
std::vector<std::vector<TPiece>> MarkPass(const TNetwork& network, std::span<const TLeg> legs,
                                          const TCommuterPass& pass, std::span<TLegFare> fares, QDate day = {}) {
    std::vector<std::vector<TPiece>> outside;
    bool inPass = true;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (!legs[i].Ride)
            continue;
        const TRide& ride = *legs[i].Ride;
        const int company = network.Lines[legs[i].Line].Operator;
        const std::vector<TCall>& calls = network.Patterns[ride.Pattern].Calls;
        for (int call = ride.From; call < ride.To; ++call) {
            const bool wasInPass = inPass;
            inPass = pass.Covers(company, calls[call].Station, calls[call + 1].Station);
            if (inPass) {
                if (!wasInPass || fares[i].Covered.empty())
                    fares[i].Covered.emplace_back(call, call);
                fares[i].Covered.back().second = call + 1;
                continue;
            }
            if (wasInPass)
                outside.emplace_back();
            std::vector<TPiece>& stretch = outside.back();
            const int arrival = ride.TimeAt(network, call + 1).Arrival;
            if (!stretch.empty() && stretch.back().Pattern == ride.Pattern && stretch.back().To == call &&
                calls[call - 1].Route == calls[call].Route) {
                stretch.back().To = call + 1;
                stretch.back().Arrival = arrival;
            } else {
                stretch.push_back({ride.Pattern, call, call + 1, ride.TimeAt(network, call).Departure, arrival,
                                   legs[i].RideIndex, i, i + 1, day});
            }
        }
    }
    return outside;
}

// One ticket over an operator's railways, priced by the whole distance; with a pass, each stretch outside it.
TTicket PriceByDistance(const TNetwork& network, std::span<const TLeg> legs, size_t first, const TFareOptions& options,
                        std::span<TLegFare> fares) {
    const TOperator& company = network.Operators[network.Lines[legs.front().Line].Operator];
    double km = 0;
    for (const TLeg& leg : legs)
        km += leg.Ride ? leg.Km : 0;
    TTicket ticket{first, first + legs.size(), FareForDistance(company, km), 0};
    for (const std::vector<TPiece>& stretch : MarkPass(network, legs, options.Pass, fares)) {
        double outside = 0;
        for (const TPiece& piece : stretch)
            outside += KmOf(network, piece);
        ticket.BasicWithPass += FareForDistance(company, outside);
    }
    return ticket;
}

// The rides of legs that the feed's fares apply to, split into the tickets that cost the least together.
std::vector<TTicket> PriceByFeed(const TNetwork& network, std::span<const TLeg> legs, size_t first,
                                 const TFareOptions& options, std::span<TLegFare> fares, QDate day) {
    constexpr size_t kLongestTicket = 8; // rides
    const std::vector<TPiece> pieces = PiecesOf(network, legs, day);
    // cost[b]: the least for the first b pieces, whose last ticket begins with piece start[b] and costs price[b].
    const size_t count = pieces.size();
    std::vector<int> cost(count + 1, std::numeric_limits<int>::max());
    std::vector<size_t> start(count + 1);
    std::vector<std::optional<int>> price(count + 1);
    cost[0] = 0;
    // A ticket begins and ends where a leg does: the pieces of a leg on trips of several routes are paid together.
    const auto legBegins = [&](size_t piece) {
        return piece == 0 || piece == count || pieces[piece].FirstLeg != pieces[piece - 1].FirstLeg;
    };
    for (size_t last = 0; last < count; ++last) {
        if (!legBegins(last + 1))
            continue;
        for (size_t begin = last + 1; begin-- > 0 && last - begin < kLongestTicket;) {
            if (!legBegins(begin))
                continue;
            const std::span<const TPiece> span = std::span(pieces).subspan(begin, last - begin + 1);
            // One ride alone always has its ticket, one without a figure where its fare cannot be shown as yen.
            const std::pair<std::optional<int>, int> alone = pieces[begin].FirstLeg == pieces[last].FirstLeg
                                                                 ? RideFare(network, span)
                                                                 : std::pair(FeedFare(network, span), 0);
            const std::optional<int> yen =
                pieces[begin].FirstLeg == pieces[last].FirstLeg ? std::optional(alone.second) : alone.first;
            if (yen && cost[begin] != std::numeric_limits<int>::max() && cost[begin] + *yen < cost[last + 1]) {
                cost[last + 1] = cost[begin] + *yen;
                start[last + 1] = begin;
                price[last + 1] = alone.first;
            }
        }
    }
    std::vector<TTicket> tickets;
    for (size_t end = count; end > 0; end = start[end])
        tickets.push_back({pieces[start[end]].FirstLeg, pieces[end - 1].EndLeg, price[end], 0});
    std::ranges::reverse(tickets);
    for (TTicket& ticket : tickets) {
        const size_t size = ticket.End - ticket.First;
        for (const std::vector<TPiece>& stretch : MarkPass(network, legs.subspan(ticket.First, size), options.Pass,
                                                           fares.subspan(ticket.First, size), day)) {
            int yen = 0;
            if (const std::optional<int> whole = stretch.size() > 1 ? FeedFare(network, stretch) : std::nullopt) {
                yen = *whole;
            } else {
                for (const TPiece& piece : stretch)
                    yen += PieceFare(network, piece).value_or(0);
            }
            ticket.BasicWithPass += yen;
        }
        ticket.BasicWithPass = std::min(ticket.BasicWithPass, ticket.Basic.value_or(0));
        ticket.First += first;
        ticket.End += first;
    }
    return tickets;
}

// The rides of legs priced by the rules of the newer form: each by the rule of its leg, and changes as the transfer
// rules say, which join the legs that they connect into one ticket.
std::vector<TTicket> PriceByLegRules(const TNetwork& network, std::span<const TLeg> legs, size_t first,
                                     const TFareOptions& options, std::span<TLegFare> fares, QDate day) {
    const std::vector<TPiece> pieces = PiecesOf(network, legs, day);
    // The legs as the rules see them: a change that fare_leg_join_rules.txt names makes one leg of the two, which a
    // rule then prices from where the first begins to where the second ends. `Span` times the whole.
    struct TFareLeg {
        size_t First = 0;
        std::optional<TLegRule> Rule;
        TPiece Span;
    };
    std::vector<TFareLeg> fareLegs;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pieces[i].Ride != pieces[i - 1].Ride && Joins(network, pieces[i - 1], pieces[i])) {
            TFareLeg& joined = fareLegs.back();
            if (const std::optional<TLegRule> rule = LegRuleOf(network, pieces[joined.First], &pieces[i])) {
                joined.Rule = rule;
                joined.Span.Arrival = pieces[i].Arrival;
                joined.Span.EndLeg = pieces[i].EndLeg;
                continue;
            }
        }
        fareLegs.push_back({i, LegRuleOf(network, pieces[i]), pieces[i]});
    }
    std::vector<TTicket> tickets;
    std::optional<TLegRule> last;
    size_t begin = 0; // the first leg of the ticket
    int changes = 0;
    for (size_t i = 0; i < fareLegs.size(); ++i) {
        const std::optional<TLegRule>& rule = fareLegs[i].Rule;
        const TPiece& span = fareLegs[i].Span;
        const std::optional<int> own = rule ? (rule->Known ? std::optional(rule->Yen) : std::nullopt)
                                            : PieceFare(network, pieces[fareLegs[i].First]);
        // A leg that cannot be shown as yen is a ticket of its own, without a figure, and no change joins it.
        const std::optional<TTransferRule> transfer =
            i > 0 && last && rule && own && tickets.back().Basic
                ? TransferRuleOf(network, last->Group, rule->Group, fareLegs[begin].Span, span, changes)
                : std::nullopt;
        if (transfer) {
            using enum TTransferRule::TCost;
            int& yen = *tickets.back().Basic;
            if (transfer->Cost == kFromPlusTransfer)
                yen += transfer->Yen;
            else if (transfer->Cost == kFromPlusTransferPlusTo)
                yen += transfer->Yen + *own;
            else
                yen = changes == 0 ? transfer->Yen : yen + transfer->Yen;
            tickets.back().End = span.EndLeg;
            ++changes;
        } else if (!tickets.empty() && tickets.back().End > span.FirstLeg) {
            // The leg goes on as a trip of another route, whose own leg is paid on the leg's ticket.
            std::optional<int>& yen = tickets.back().Basic;
            yen = yen && own ? std::optional(*yen + *own) : std::nullopt;
        } else {
            tickets.push_back({span.FirstLeg, span.EndLeg, own, 0});
            begin = i;
            changes = 0;
        }
        last = own ? rule : std::nullopt;
    }
    for (TTicket& ticket : tickets) {
        const size_t size = ticket.End - ticket.First;
        for (const std::vector<TPiece>& stretch : MarkPass(network, legs.subspan(ticket.First, size), options.Pass,
                                                           fares.subspan(ticket.First, size), day)) {
            for (const TPiece& piece : stretch)
                ticket.BasicWithPass += PieceFare(network, piece).value_or(0);
        }
        if (ticket.Basic)
            ticket.Basic = std::max(0, *ticket.Basic);
        ticket.BasicWithPass = std::clamp(ticket.BasicWithPass, 0, ticket.Basic.value_or(0));
        ticket.First += first;
        ticket.End += first;
    }
    return tickets;
}

// The legs from `first` on that can share the feed's tickets: its rides, and the walks between them.
size_t FeedChainEnd(const TNetwork& network, const std::vector<TLeg>& legs, size_t first) {
    size_t end = first + 1;
    for (size_t next = first + 1; next < legs.size(); ++next) {
        if (legs[next].Ride ? !FeedPrices(network, legs[next]) : legs[next].AccessFare > 0)
            break;
        if (legs[next].Ride)
            end = next + 1;
    }
    return end;
}

} // namespace

// The key is one word per leg, joined by "-": the line's code and then its stations' codes, four hexadecimal digits
// each.
QString TCommuterPass::KeyOf(const TNetwork& network, const std::vector<TLeg>& legs) {
    QStringList words;
    for (const TLeg& leg : legs) {
        if (!leg.Ride)
            continue;
        words += Hex(network.Lines[leg.Line].Code);
        for (const int station : StationsAlong(network, *leg.Ride))
            words.back() += Hex(network.Stations[station].Code);
    }
    return words.join('-');
}

TCommuterPass TCommuterPass::FromKey(const TNetwork& network, const QString& key) {
    TCommuterPass pass;
    for (const QString& word : key.split('-')) {
        const std::optional<int> line = network.FindLine(word.left(kHexDigits).toInt(nullptr, 16));
        for (qsizetype at = kHexDigits; line && at < word.size(); at += kHexDigits) {
            const std::optional<int> station = network.FindStation(word.mid(at, kHexDigits).toInt(nullptr, 16));
            if (station)
                pass.stations_.emplace(network.Lines[*line].Operator, *station);
        }
    }
    return pass;
}

bool TCommuterPass::Covers(int company, int from, int to) const {
    return stations_.contains({company, from}) && stations_.contains({company, to});
}

int FareForDistance(const TOperator& company, double km) {
    const auto row = company.FareScale.lower_bound(km);
    if (row != company.FareScale.end())
        return row->second;
    const auto [longestKm, yen] =
        company.FareScale.empty() ? kShortestTicket : std::pair<double, int>(*company.FareScale.rbegin());
    return yen + RoundUpToTen(std::max(0.0, km - longestKm) * kYenPerKm);
}

std::optional<int> FareBetween(const TNetwork& network, int pattern, int from, int to) {
    std::vector<TPiece> pieces{{pattern, from, to, 0, 0, 0, 0, 0}};
    SplitAtRoutes(network, nullptr, pieces);
    return RideFare(network, pieces).first;
}

TRouteFare FareOf(const TNetwork& network, const std::vector<TLeg>& legs, const TFareOptions& options, QDate date) {
    TRouteFare route;
    route.Legs.resize(legs.size());
    for (size_t i = 0; i < legs.size(); ++i) {
        if (legs[i].Ride)
            ChooseCharges(network.Lines[legs[i].Line], legs[i].Km, options.ReservedSeat, route.Legs[i]);
    }
    std::vector<TTicket> tickets;
    for (size_t first = 0; first < legs.size(); first = tickets.back().End) {
        const std::span<const TLeg> all(legs);
        if (!legs[first].Ride) {
            const int fare = legs[first].AccessFare;
            tickets.push_back({first, first + 1, fare > 0 ? std::optional(fare) : std::nullopt, fare});
        } else if (FeedPrices(network, legs[first])) {
            const size_t end = FeedChainEnd(network, legs, first);
            const auto price = network.Fares.Legs ? PriceByLegRules : PriceByFeed;
            std::vector<TTicket> chain = price(network, all.subspan(first, end - first), first, options,
                                               std::span(route.Legs).subspan(first, end - first), date);
            // A walk between two tickets is a group of its own.
            for (TTicket& ticket : chain) {
                if (!tickets.empty() && tickets.back().End < ticket.First)
                    tickets.push_back({tickets.back().End, ticket.First, std::nullopt, 0});
                tickets.push_back(ticket);
            }
        } else {
            const size_t end = GroupEnd(network, legs, first);
            tickets.push_back(PriceByDistance(network, all.subspan(first, end - first), first, options,
                                              std::span(route.Legs).subspan(first, end - first)));
        }
    }
    int paid = 0;
    bool unknown = false; // a ride's fare cannot be shown as yen, nor then a pass's
    // A pass is sold for a term that the operators of all tickets sell, at the single fares that it costs.
    std::optional<std::map<int, double>> passYen;
    for (int group = 1; const TTicket& ticket : tickets) {
        for (size_t i = ticket.First; i < ticket.End; ++i) {
            TLegFare& fare = route.Legs[i];
            fare.Group = group;
            fare.Basic = ticket.Basic;
            fare.BasicWithPass = ticket.BasicWithPass;
            route.Charge += fare.Charge();
        }
        route.Basic += ticket.Basic.value_or(0);
        route.BasicWithPass += ticket.BasicWithPass;
        if (legs[ticket.First].Ride && !ticket.Basic) {
            unknown = true;
            route.Known = false;
        } else if (legs[ticket.First].Ride) {
            paid += *ticket.Basic;
            const TOperator& company = network.Operators[network.Lines[legs[ticket.First].Line].Operator];
            std::map<int, double> terms;
            for (const auto& [months, singleFares] : company.PassTerms) {
                if (!passYen || passYen->contains(months))
                    terms[months] = (passYen ? passYen->at(months) : 0) + *ticket.Basic * singleFares;
            }
            passYen = std::move(terms);
        }
        ++group;
    }
    const auto flies = [&](const TLeg& leg) { return leg.Ride && network.Lines[leg.Line].Means == TMeans::Air; };
    if (paid > 0 && std::ranges::none_of(legs, flies)) {
        route.PassOffered = true;
        for (const auto& [months, yen] : unknown ? std::map<int, double>() : passYen.value_or(std::map<int, double>()))
            route.PassPrices.emplace_back(months, RoundUpToTen(yen));
    }
    return route;
}

int CountPairsPricedByDistance(const TNetwork& network) {
    // Each route's pairs are priced once; a pair of stops of a line counts where the rules leave it to the distance
    // on any of the line's routes.
    std::set<std::tuple<int, int, int, int, int>> seen;
    std::set<std::tuple<int, int, int, int, int>> unpriced;
    for (int pattern = 0; pattern < int(network.Patterns.size()); ++pattern) {
        const std::vector<TCall>& calls = network.Patterns[pattern].Calls;
        for (int from = 0; from < int(calls.size()); ++from) {
            const int route = calls[from].Route;
            if (!calls[from].CanBoard || !network.Fares.Prices(network.Lines[calls[from].Line].Operator))
                continue;
            for (int to = from + 1; to < int(calls.size()); ++to) {
                const auto key =
                    std::tuple(route, calls[from].Station, calls[from].Zone, calls[to].Station, calls[to].Zone);
                const auto pair = std::tuple(calls[from].Line, calls[from].Station, calls[from].Zone, calls[to].Station,
                                             calls[to].Zone);
                const TPiece piece{pattern, from, to, 0, 0, 0, 0, 0};
                const auto priced = [&] {
                    return network.Fares.Legs ? LegRuleOf(network, piece).has_value()
                                              : FeedFare(network, std::span(&piece, 1)).has_value() ||
                                                    PricedOnlyUnknown(network, std::span(&piece, 1));
                };
                if (calls[to].CanAlight && !unpriced.contains(pair) && seen.insert(key).second && !priced())
                    unpriced.insert(pair);
                if (calls[to].Route != route || calls[to].Line != calls[from].Line)
                    break;
            }
        }
    }
    return int(unpriced.size());
}

} // namespace norvel::localserver
