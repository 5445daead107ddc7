#include "feeds/GtfsFares.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace norvel::feeds {
namespace {

constexpr char kYen[] = "JPY";
constexpr size_t kLongestTicket = 8; // rides

// Whether an id or a name tells of another rider than an adult.
bool NamesAnotherRider(const QString& text) {
    static const QStringList kWords{"child", "infant", "youth",  "student", "senior", "disab", "concession", "reduced",
                                    "小児",  "子供",   "子ども", "小人",    "幼児",   "学生",  "障害",       "高齢"};
    const QString lower = text.toLower();
    return std::ranges::any_of(kWords, [&](const QString& word) { return lower.contains(word); });
}

// The rider categories that an adult belongs to: the default ones, or where none is marked, those whose id and name
// name no other rider.
std::set<QString> AdultCategories(const QString& folder) {
    std::set<QString> marked, plain;
    for (const QHash<QString, QString>& row : ReadRows(folder, "rider_categories.txt")) {
        const QString id = row.value("rider_category_id");
        if (row.value("is_default_fare_category") == "1")
            marked.insert(id);
        if (!NamesAnotherRider(id + ' ' + row.value("rider_category_name") + ' ' +
                               row.value("rider_category_description")))
            plain.insert(id);
    }
    return marked.empty() ? plain : marked;
}

std::optional<int> OptionalNumber(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text.toInt());
}

} // namespace

TGtfsFares::TGtfsFares(const QString& folder, const TGtfsFeed& feed) : feed_(feed) {
    const std::set<QString> adults = AdultCategories(folder);
    const bool hasCategories = !ReadRows(folder, "rider_categories.txt").empty();
    const auto forAdults = [&](const QString& category) {
        return category.isEmpty() || (hasCategories ? adults.contains(category) : !NamesAnotherRider(category));
    };

    // The newer form holds where the feed has it.
    const std::vector<QHash<QString, QString>> legRules = ReadRows(folder, "fare_leg_rules.txt");
    if (!legRules.empty()) {
        QHash<QString, int> mediumTypes;
        for (const QHash<QString, QString>& row : ReadRows(folder, "fare_media.txt"))
            mediumTypes.insert(row.value("fare_media_id"), row.value("fare_media_type").toInt());
        std::map<QString, std::pair<std::optional<int>, std::optional<int>>> amounts; // plain media, others
        for (const QHash<QString, QString>& row : ReadRows(folder, "fare_products.txt")) {
            if (row.value("currency") != kYen || !forAdults(row.value("rider_category_id")))
                continue;
            const QString medium = row.value("fare_media_id");
            const bool plain = medium.isEmpty() || mediumTypes.value(medium, 0) <= 1;
            std::optional<int>& least =
                plain ? amounts[row.value("fare_product_id")].first : amounts[row.value("fare_product_id")].second;
            least = std::min(least.value_or(INT_MAX), int(std::lround(row.value("amount").toDouble())));
        }
        const auto yenOf = [&](const QString& product) -> std::optional<int> {
            const auto found = amounts.find(product);
            if (found == amounts.end())
                return std::nullopt;
            return found->second.first ? found->second.first : found->second.second;
        };
        for (const QHash<QString, QString>& row : legRules) {
            const std::optional<int> yen = yenOf(row.value("fare_product_id"));
            if (!yen)
                continue;
            legRules_.push_back({row.value("leg_group_id"), row.value("network_id"), row.value("from_area_id"),
                                 row.value("to_area_id"), row.value("from_timeframe_group_id"),
                                 row.value("to_timeframe_group_id"), *yen, row.value("rule_priority").toInt()});
            byPriority_ = byPriority_ || !row.value("rule_priority").isEmpty();
        }
        for (const QHash<QString, QString>& row : ReadRows(folder, "fare_transfer_rules.txt")) {
            const QString product = row.value("fare_product_id");
            const std::optional<int> yen = product.isEmpty() ? std::optional(0) : yenOf(product);
            if (!yen)
                continue;
            transferRules_.push_back({row.value("from_leg_group_id"), row.value("to_leg_group_id"),
                                      row.value("transfer_count").toInt(), OptionalNumber(row.value("duration_limit")),
                                      row.value("duration_limit_type").toInt(), row.value("fare_transfer_type").toInt(),
                                      *yen});
        }
        for (const QHash<QString, QString>& row : ReadRows(folder, "fare_leg_join_rules.txt"))
            joinRules_.push_back({row.value("from_network_id"), row.value("to_network_id"), row.value("from_stop_id"),
                                  row.value("to_stop_id")});
        for (const QString& file : {QString("routes.txt"), QString("route_networks.txt")})
            for (const QHash<QString, QString>& row : ReadRows(folder, file))
                if (!row.value("network_id").isEmpty())
                    networkOfRoute_.insert(row.value("route_id"), row.value("network_id"));
        const auto seconds = [](const QString& time, int empty) {
            const QStringList parts = time.split(':');
            return parts.size() == 3 ? parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() : empty;
        };
        for (const QHash<QString, QString>& row : ReadRows(folder, "timeframes.txt"))
            timeframes_.insert({row.value("timeframe_group_id"),
                                {seconds(row.value("start_time"), 0), seconds(row.value("end_time"), 86400),
                                 row.value("service_id")}});
        for (const QHash<QString, QString>& row : ReadRows(folder, "stop_areas.txt"))
            areasOfStop_[row.value("stop_id")].insert(row.value("area_id"));
        return;
    }

    // A fare whose price fare_rider_categories.txt gives for other riders alone is theirs.
    QMultiHash<QString, std::pair<QString, double>> categoryPrices;
    for (const QHash<QString, QString>& row : ReadRows(folder, "fare_rider_categories.txt"))
        if (!row.value("price").isEmpty())
            categoryPrices.insert(row.value("fare_id"),
                                  {row.value("rider_category_id"), row.value("price").toDouble()});
    const auto othersPrice = [&](const QString& fare, double price) {
        bool others = false;
        for (const auto& [category, each] : categoryPrices.values(fare)) {
            if (std::abs(each - price) >= 0.005)
                continue;
            if (forAdults(category))
                return false;
            others = true;
        }
        return others;
    };
    QHash<QString, int> fareIndex;
    for (const QHash<QString, QString>& row : ReadRows(folder, "fare_attributes.txt")) {
        const QString id = row.value("fare_id");
        if (row.value("currency_type") != kYen || NamesAnotherRider(id + ' ' + row.value("fare_name")) ||
            !forAdults(row.value("rider_category_id")) || othersPrice(id, row.value("price").toDouble()))
            continue;
        fareIndex.insert(id, int(fares_.size()));
        fares_.push_back({int(std::lround(row.value("price").toDouble())),
                          row.value("agency_id"),
                          OptionalNumber(row.value("transfers")),
                          OptionalNumber(row.value("transfer_duration")),
                          {}});
    }
    for (const QHash<QString, QString>& row : ReadRows(folder, "fare_rules.txt")) {
        const int fare = fareIndex.value(row.value("fare_id"), -1);
        if (fare < 0)
            continue;
        TFare::TRule rule{row.value("route_id"), row.value("origin_id"), row.value("destination_id"), {}};
        std::vector<TFare::TRule>& all = fares_[size_t(fare)].Rules;
        // Rows that differ only in contains_id list the zones of one rule together.
        if (const QString contains = row.value("contains_id"); !contains.isEmpty()) {
            const auto same = std::ranges::find_if(all, [&](const TFare::TRule& other) {
                return !other.Contains.empty() && other.Route == rule.Route && other.Origin == rule.Origin &&
                       other.Destination == rule.Destination;
            });
            if (same != all.end()) {
                same->Contains.insert(contains);
                continue;
            }
            rule.Contains.insert(contains);
        }
        all.push_back(rule);
    }
    for (TFare& fare : fares_) {
        for (const TFare::TRule& rule : fare.Rules) {
            fare.AnyRoute = fare.AnyRoute || rule.Route.isEmpty();
            if (!rule.Route.isEmpty())
                fare.Routes.insert(rule.Route);
        }
    }
}

bool TGtfsFares::Prices(const QString& agency) const {
    return ByLegRules() || std::ranges::any_of(fares_, [&](const TFare& fare) {
               return fare.Agency.isEmpty() || fare.Agency == agency;
           });
}

// The changes that the fare allows, in its time, on its agency's routes.
bool TGtfsFares::Allows(const TFare& fare, std::span<const TGtfsRide> rides) const {
    const int changes = int(rides.size()) - 1;
    if (fare.Transfers && changes > *fare.Transfers)
        return false;
    if (changes > 0 && fare.Seconds && (rides.back().Arrival - rides.front().Departure) * 60 > *fare.Seconds)
        return false;
    return std::ranges::all_of(rides, [&](const TGtfsRide& ride) {
        return std::ranges::all_of(ride.Routes, [&](const QString& route) {
            return fare.Agency.isEmpty() || feed_.RouteAgency.value(route) == fare.Agency;
        });
    });
}

// Whether a rule of the fare fits the rides taken as one: a route of theirs, where they are boarded first and left
// last, and all the zones that they pass; and every route of theirs is one that the fare's rules allow.
bool TGtfsFares::FitsAsOne(const TFare& fare, std::span<const TGtfsRide> rides) const {
    if (fare.Rules.empty())
        return true;
    std::set<QString> routes, zones;
    for (const TGtfsRide& ride : rides) {
        routes.insert(ride.Routes.begin(), ride.Routes.end());
        zones.insert(ride.Zones.begin(), ride.Zones.end());
    }
    if (!fare.AnyRoute && !std::ranges::includes(fare.Routes, routes))
        return false;
    const QString origin = feed_.Stops[size_t(rides.front().From)].Zone;
    const QString destination = feed_.Stops[size_t(rides.back().To)].Zone;
    return std::ranges::any_of(fare.Rules, [&](const TFare::TRule& rule) {
        return (rule.Route.isEmpty() || routes.contains(rule.Route)) &&
               (rule.Origin.isEmpty() || rule.Origin == origin) &&
               (rule.Destination.isEmpty() || rule.Destination == destination) &&
               (rule.Contains.empty() || rule.Contains == zones);
    });
}

// The least fare of which one ticket carries the traveller over all the rides: its rules fit them as one, or fit
// each of them.
std::optional<int> TGtfsFares::Ticket(std::span<const TGtfsRide> rides) const {
    std::optional<int> least;
    for (const TFare& fare : fares_) {
        if (!Allows(fare, rides))
            continue;
        const bool each =
            std::ranges::all_of(rides, [&](const TGtfsRide& ride) { return FitsAsOne(fare, std::span(&ride, 1)); });
        if (each || FitsAsOne(fare, rides))
            least = std::min(least.value_or(INT_MAX), fare.Yen);
    }
    return least;
}

// A ride alone: its fare, or where no rule fits it, the one price of its route's rules.
std::optional<int> TGtfsFares::OneRide(const TGtfsRide& ride) const {
    if (const std::optional<int> yen = Ticket(std::span(&ride, 1)))
        return yen;
    if (ride.Routes.size() != 1)
        return std::nullopt;
    const QString& route = ride.Routes.front();
    const QString agency = feed_.RouteAgency.value(route);
    std::set<int> named, open;
    for (const TFare& fare : fares_) {
        if (!fare.Agency.isEmpty() && fare.Agency != agency)
            continue;
        for (const TFare::TRule& rule : fare.Rules) {
            if (rule.Route == route)
                named.insert(fare.Yen);
            else if (rule.Route.isEmpty())
                open.insert(fare.Yen);
        }
    }
    const std::set<int>& prices = named.empty() ? open : named;
    return prices.size() == 1 ? std::optional(*prices.begin()) : std::nullopt;
}

std::set<QString> TGtfsFares::AreasOf(int stop) const {
    const TGtfsStop& place = feed_.Stops[size_t(stop)];
    if (const auto own = areasOfStop_.find(place.Id); own != areasOfStop_.end())
        return *own;
    if (place.Parent >= 0)
        return areasOfStop_.value(feed_.Stops[size_t(place.Parent)].Id);
    return {};
}

// The rule for a leg: by its route's network and the areas where it begins and ends. An empty field matches what no
// rule names, or anything where the rules have priorities, and then the highest priority holds.
std::optional<TGtfsFares::TLegRule> TGtfsFares::LegRuleOf(const TGtfsRide& ride) const {
    const QString network = networkOfRoute_.value(ride.Routes.front());
    const std::set<QString> from = AreasOf(ride.From);
    const std::set<QString> to = AreasOf(ride.To);
    std::set<QString> networks, froms, tos;
    for (const TLegRule& rule : legRules_) {
        for (const auto& [field, named] :
             {std::pair(&rule.Network, &networks), std::pair(&rule.From, &froms), std::pair(&rule.To, &tos)})
            if (!field->isEmpty())
                named->insert(*field);
    }
    const auto fits = [&](const QString& field, const std::set<QString>& values, const std::set<QString>& named) {
        if (!field.isEmpty())
            return values.contains(field);
        return byPriority_ || std::ranges::none_of(values, [&](const QString& value) { return named.contains(value); });
    };
    // A timeframe holds on the day of the moment, where its service runs then.
    const auto inTime = [&](const QString& group, int minutes) {
        if (group.isEmpty())
            return true;
        const int days = int(std::floor(minutes / 1440.0));
        const QDate date = ride.Day.addDays(days);
        const int second = (minutes - days * 1440) * 60;
        for (auto [frame, last] = timeframes_.equal_range(group); frame != last; ++frame)
            if (frame->second.Begin <= second && second < frame->second.End && feed_.Runs(frame->second.Service, date))
                return true;
        return false;
    };
    // The highest priority, then the rule that names the time, then the cheapest.
    const auto rank = [](const TLegRule& rule) {
        return std::tuple(rule.Priority, int(!rule.FromTimeframe.isEmpty()) + int(!rule.ToTimeframe.isEmpty()),
                          -rule.Yen);
    };
    std::optional<TLegRule> best;
    for (const TLegRule& rule : legRules_) {
        if (!fits(rule.Network, {network}, networks) || !fits(rule.From, from, froms) || !fits(rule.To, to, tos) ||
            !inTime(rule.FromTimeframe, ride.Departure) || !inTime(rule.ToTimeframe, ride.Arrival))
            continue;
        if (!best || rank(rule) > rank(*best))
            best = rule;
    }
    return best;
}

// Each leg by its rule, and each change by the transfer rule that fits it, from the first leg of the sub-journey.
bool TGtfsFares::Joins(const TGtfsRide& from, const TGtfsRide& to) const {
    // A stop of a rule is the stop itself or its station.
    const auto isAt = [&](const QString& id, int stop) {
        const TGtfsStop& own = feed_.Stops[size_t(stop)];
        return id.isEmpty() || own.Id == id || (own.Parent >= 0 && feed_.Stops[size_t(own.Parent)].Id == id);
    };
    return std::ranges::any_of(joinRules_, [&](const TJoinRule& rule) {
        return rule.FromNetwork == networkOfRoute_.value(from.Routes.back()) &&
               rule.ToNetwork == networkOfRoute_.value(to.Routes.front()) && isAt(rule.FromStop, from.To) &&
               isAt(rule.ToStop, to.From);
    });
}

std::optional<int> TGtfsFares::CostByLegRules(std::span<const TGtfsRide> journey) const {
    // The legs as the rules see them: rides that a join rule joins are one, where a rule prices the whole.
    std::vector<TGtfsRide> rides;
    for (const TGtfsRide& ride : journey) {
        if (!rides.empty() && Joins(rides.back(), ride)) {
            TGtfsRide joined = rides.back();
            joined.To = ride.To;
            joined.Arrival = ride.Arrival;
            joined.Routes.insert(joined.Routes.end(), ride.Routes.begin(), ride.Routes.end());
            joined.Zones.insert(ride.Zones.begin(), ride.Zones.end());
            if (LegRuleOf(joined)) {
                rides.back() = joined;
                continue;
            }
        }
        rides.push_back(ride);
    }
    std::set<QString> fromGroups, toGroups;
    for (const TTransferRule& rule : transferRules_) {
        if (!rule.From.isEmpty())
            fromGroups.insert(rule.From);
        if (!rule.To.isEmpty())
            toGroups.insert(rule.To);
    }
    int total = 0;
    int ticket = 0; // of the sub-journey
    size_t begin = 0;
    int changes = 0;
    std::optional<TLegRule> last;
    for (size_t i = 0; i < rides.size(); ++i) {
        const std::optional<TLegRule> rule = LegRuleOf(rides[i]);
        if (!rule)
            return std::nullopt;
        std::optional<TTransferRule> transfer;
        if (last && !last->Group.isEmpty() && !rule->Group.isEmpty()) {
            int bestExact = -1;
            for (const TTransferRule& each : transferRules_) {
                const bool fromExact = each.From == last->Group, toExact = each.To == rule->Group;
                if ((!fromExact && (!each.From.isEmpty() || fromGroups.contains(last->Group))) ||
                    (!toExact && (!each.To.isEmpty() || toGroups.contains(rule->Group))))
                    continue;
                if (each.From == each.To && each.Count != -1 && changes + 1 > each.Count)
                    continue;
                if (each.Seconds) {
                    const int start = each.DurationType <= 1 ? rides[begin].Departure : rides[begin].Arrival;
                    const int end =
                        each.DurationType == 1 || each.DurationType == 2 ? rides[i].Departure : rides[i].Arrival;
                    if ((end - start) * 60 > *each.Seconds)
                        continue;
                }
                const auto count = [](const TTransferRule& one) { return one.Count == -1 ? INT_MAX : one.Count; };
                const int exact = int(fromExact) + int(toExact);
                if (exact > bestExact || (exact == bestExact && count(each) < count(*transfer))) {
                    transfer = each;
                    bestExact = exact;
                }
            }
        }
        if (transfer) {
            ticket = transfer->Type == 0   ? ticket + transfer->Yen
                     : transfer->Type == 1 ? ticket + transfer->Yen + rule->Yen
                     : changes == 0        ? transfer->Yen
                                           : ticket + transfer->Yen;
            ++changes;
        } else {
            total += std::max(0, ticket);
            ticket = rule->Yen;
            begin = i;
            changes = 0;
        }
        last = rule;
    }
    return total + std::max(0, ticket);
}

std::optional<int> TGtfsFares::Cost(std::span<const TGtfsRide> rides) const {
    if (rides.empty())
        return 0;
    if (ByLegRules())
        return CostByLegRules(rides);
    // least[b]: the least for the first b rides.
    std::vector<std::optional<int>> least(rides.size() + 1);
    least[0] = 0;
    for (size_t end = 1; end <= rides.size(); ++end) {
        for (size_t begin = end; begin-- > 0 && end - begin <= kLongestTicket;) {
            if (!least[begin])
                continue;
            const std::optional<int> yen =
                end - begin == 1 ? OneRide(rides[begin]) : Ticket(rides.subspan(begin, end - begin));
            if (end - begin == 1 && !yen)
                return std::nullopt; // a ride whose price the check cannot be sure of
            if (yen && (!least[end] || *least[begin] + *yen < *least[end]))
                least[end] = *least[begin] + *yen;
        }
    }
    return least.back();
}

} // namespace norvel::feeds
