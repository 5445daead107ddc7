#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "localserver/network/Feed.h"
#include "platform/Error.h"

// The fares of the GTFS reference: fare_attributes.txt and fare_rules.txt, or where the feed has rules for legs, the
// fare products, the rules for legs and for transfers, and the areas of the stops, which then hold instead. Without
// either every line is priced by distance. The fare shown is what an adult pays in the plainest class.
namespace norvel::localserver {
namespace {

constexpr int kHighestYen = 1000000;
constexpr int kMostTransfers = 2;
constexpr int kLongestTicketSeconds = 7 * 86400;
constexpr char kYen[] = "JPY";
constexpr int kSecondsPerDay = 86400;
// Marks a zone number that stands for the set of areas of a stop, among the zone_ids of stops.txt.
constexpr char kAreasZone[] = "\x1f";

QString IdText(std::string_view id) {
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

// Reads each row of a file of fares that the feed may have; a row that cannot be read costs that row, told.
template <class TRead>
void ReadEachRow(const TFeed& feed, const QString& name, TRead read) {
    TCsvFile file = feed.OpenOptional(name);
    feed.ForEachRow(file, "the row is left out", [&] { read(std::as_const(file)); });
}

// Whether an id or a name tells of a fare for other riders than an adult: children, students, the disabled, the
// elderly.
bool NamesOthersThanAnAdult(const QString& text) {
    // Found anywhere in an id, so none that place names hold, such as kid or elder.
    static const QStringList kWords{"child",    "infant",     "youth",   "student", "senior", "disab",
                                    "handicap", "concession", "reduced", "小児",    "子供",   "子ども",
                                    "こども",   "小人",       "幼児",    "学生",    "生徒",   "障害",
                                    "障がい",   "身障",       "高齢",    "シルバー"};
    const QString folded = text.toLower();
    return std::ranges::any_of(kWords, [&](const QString& word) { return folded.contains(word); });
}

// rider_categories.txt: the default category of each id, or where none is marked, those whose name tells of no other
// rider than an adult.
std::map<std::string, bool, std::less<>> ReadRiderCategories(const TFeed& feed) {
    std::map<std::string, bool, std::less<>> adult;
    std::map<std::string, bool, std::less<>> plainName;
    bool anyDefault = false;
    ReadEachRow(feed, "rider_categories.txt", [&](const TCsvFile& file) {
        const std::string id(file.Required("rider_category_id"));
        const bool isDefault = file.Field("is_default_fare_category") == "1";
        anyDefault = anyDefault || isDefault;
        adult[id] = isDefault;
        plainName[id] =
            !NamesOthersThanAnAdult(IdText(file.Field("rider_category_id")) + ' ' + file.Text("rider_category_name") +
                                    ' ' + file.Text("rider_category_description"));
    });
    return anyDefault ? adult : plainName;
}

// Whether a fare of this category (empty: any) is one that an adult pays.
bool ForAnAdult(const std::map<std::string, bool, std::less<>>& categories, std::string_view category) {
    if (category.empty())
        return true;
    const auto found = categories.find(category);
    return found == categories.end() ? !NamesOthersThanAnAdult(IdText(category)) : found->second;
}

// Counts what is left out of a file, and tells it once at the end.
struct TLeftOut {
    int OtherCurrency = 0;
    std::set<QString> Currencies;
    int OtherRiders = 0;

    void Tell(const TFeed& feed, const QString& file, const QString& one, const QString& many) const {
        if (!feed.Warnings)
            return;
        if (OtherCurrency > 0) {
            feed.Warnings(QString("%1: %2 %3 in another currency than yen (%4) %5 left out; their rides show no fare")
                              .arg(file)
                              .arg(OtherCurrency)
                              .arg(OtherCurrency == 1 ? one : many)
                              .arg(QStringList(Currencies.begin(), Currencies.end()).join(", "),
                                   OtherCurrency == 1 ? "is" : "are"));
        }
        if (OtherRiders > 0) {
            feed.Warnings(QString("%1: %2 %3 for other riders than an adult %4 left out; the fare shown is an adult's")
                              .arg(file)
                              .arg(OtherRiders)
                              .arg(OtherRiders == 1 ? one : many, OtherRiders == 1 ? "is" : "are"));
        }
    }
};

// fare_rider_categories.txt: the prices that each fare has for riders of a category, by fare_id. A fare whose own
// price is that of another rider's category, and of no adult's, is that rider's fare (each category its own fare);
// one whose price those rows do not give is everyone's, at another price for them (a child's half).
std::map<std::string, std::vector<std::pair<std::string, double>>, std::less<>>
ReadFareRiderCategories(const TFeed& feed) {
    std::map<std::string, std::vector<std::pair<std::string, double>>, std::less<>> prices;
    ReadEachRow(feed, "fare_rider_categories.txt", [&](const TCsvFile& file) {
        const std::string fare(file.Required("fare_id"));
        const std::string category(file.Required("rider_category_id"));
        if (!file.Field("price").empty())
            prices[fare].emplace_back(category, file.Real("price", 0, kHighestYen));
    });
    return prices;
}

void ReadAttributes(TFeed& feed, TIdTable& ids) {
    const auto categories = ReadRiderCategories(feed);
    const auto pricesByCategory = ReadFareRiderCategories(feed);
    // Whether the feed gives the fare's price as that of another rider than an adult, and never as an adult's.
    const auto anotherRidersPrice = [&](std::string_view fare, double price) {
        const auto rows = pricesByCategory.find(fare);
        if (rows == pricesByCategory.end())
            return false;
        bool others = false;
        for (const auto& [category, each] : rows->second) {
            if (std::abs(each - price) >= 0.005)
                continue;
            if (ForAnAdult(categories, category))
                return false;
            others = true;
        }
        return others;
    };
    std::vector<TFeedFare>& fares = feed.Network.Fares.Fares;
    TLeftOut leftOut;
    // A fare whose row cannot be read still prices the rides of its rules, as one that cannot be shown; one of an
    // operator that the feed does not know is left out.
    const auto unreadable = [&](const TCsvFile& file, const TError& error) {
        const std::string_view id = file.Field("fare_id");
        const std::string_view company = file.Field("agency_id");
        const std::optional<int> known = company.empty() ? std::nullopt : feed.OperatorIds.Find(company);
        const bool kept = !id.empty() && !ids.Find(id) && (company.empty() || known);
        if (kept) {
            ids.Add(file, "fare_id", int(fares.size()));
            TFeedFare& fare = fares.emplace_back();
            fare.Known = false;
            fare.Operator = known;
        }
        if (feed.Warnings)
            feed.Warnings(error.Message() + (kept ? "; its rides show no fare" : "; the row is left out"));
    };
    for (TCsvFile file = feed.OpenOptional("fare_attributes.txt");;)
        try {
            if (!file.Next())
                break;
            const std::string_view currency = file.Required("currency_type");
            const double price = file.Real("price", 0, kHighestYen);
            const std::optional<int> transfers = file.OptionalInteger("transfers", 0, kMostTransfers);
            const std::optional<int> seconds = file.OptionalInteger("transfer_duration", 0, kLongestTicketSeconds);
            const std::optional<int> company =
                file.Field("agency_id").empty() ? std::nullopt : std::optional(feed.OperatorIds.Get(file, "agency_id"));
            // Another rider's fare keeps its id, so that its rules are passed over.
            if (NamesOthersThanAnAdult(IdText(file.Field("fare_id")) + ' ' + file.Text("fare_name")) ||
                !ForAnAdult(categories, file.Field("rider_category_id")) ||
                anotherRidersPrice(file.Field("fare_id"), price)) {
                ++leftOut.OtherRiders;
                ids.Add(file, "fare_id", -1);
                continue;
            }
            ids.Add(file, "fare_id", int(fares.size()));
            TFeedFare& fare = fares.emplace_back();
            // A fare in another currency still prices its rides, as a fare that cannot be shown.
            if (currency != kYen) {
                ++leftOut.OtherCurrency;
                leftOut.Currencies.insert(IdText(currency));
                fare.Known = false;
            }
            fare.Yen = fare.Known ? int(std::lround(price)) : 0;
            // An empty field lets a ticket carry on without limit.
            fare.Transfers = transfers;
            fare.Seconds = seconds;
            fare.Operator = company;
        } catch (const TError& error) {
            unreadable(file, error);
        }
    leftOut.Tell(feed, "fare_attributes.txt", "fare", "fares");
}

void ReadRules(TFeed& feed, const TIdTable& ids) {
    TFareTable& table = feed.Network.Fares;
    std::vector<bool> ruled(table.Fares.size());
    TCsvFile file = feed.OpenOptional("fare_rules.txt");
    // A rule for each row, and one for each fare without rows; the zone that a row asks its rides to pass stands in
    // Contains until the rows of one rule are gathered below.
    table.Rules.reserve(size_t(file.LinesLeft()) + table.Fares.size());
    feed.ForEachRow(file, "the row is left out", [&] {
        const int fare = ids.Get(file, "fare_id");
        if (fare < 0)
            return; // a fare that is left out, and told
        // A fare that has rules is limited to them, also where each of them names a route that is left out: such a
        // fare prices nothing that is served, and never every ride as a fare without rules does.
        ruled[size_t(fare)] = true;
        // A rule names the feed's route, never the line that joins it with the routes of its name.
        int route = kAnyRoute;
        if (!file.Field("route_id").empty()) {
            const std::optional<int> found = feed.LineIds.Find(file.Field("route_id"));
            if (!found)
                file.FailField("route_id", "is unknown");
            if (*found < 0)
                return; // a route without trips, which is left out
            route = feed.FareRoutes[*feed.LineIds.FindEntry(file.Field("route_id"))];
        }
        const auto zone = [&](std::string_view column) {
            return file.Field(column).empty() ? kNoZone : feed.Zone(file.Field(column));
        };
        table.Rules.push_back({{route, zone("origin_id"), zone("destination_id")}, {fare, zone("contains_id")}});
        TFeedFare& attributes = table.Fares[fare];
        if (route == kAnyRoute)
            attributes.AnyRoute = true;
        else
            attributes.Routes.insert(route);
    });
    // A fare without rules applies to every ride of its operator.
    for (int fare = 0; fare < int(table.Fares.size()); ++fare) {
        if (!ruled[fare]) {
            table.Fares[fare].AnyRoute = true;
            table.Rules.push_back({{kAnyRoute, kNoZone, kNoZone}, {fare, kNoZone}});
        }
    }
    // Rows of one fare under one key are one rule: those that differ only in contains_id list together the zones that
    // the ride passes through.
    std::ranges::sort(table.Rules, {}, [](const TFareRule& rule) {
        return std::tuple(rule.Key, rule.Choice.Fare, rule.Choice.Contains);
    });
    size_t kept = 0;
    for (size_t row = 0; row < table.Rules.size();) {
        const TFareRule first = table.Rules[row];
        std::vector<int> zones;
        for (; row < table.Rules.size() && table.Rules[row].Key == first.Key &&
               table.Rules[row].Choice.Fare == first.Choice.Fare;
             ++row) {
            const int zone = table.Rules[row].Choice.Contains;
            if (zone != kNoZone && (zones.empty() || zones.back() != zone))
                zones.push_back(zone);
        }
        table.Rules[kept] = {first.Key, {first.Choice.Fare, zones.empty() ? -1 : int(table.ZoneLists.size())}};
        if (!zones.empty())
            table.ZoneLists.push_back(std::move(zones));
        ++kept;
    }
    table.Rules.resize(kept);
}

// A ride that the rules miss pays what the rules of its route give; see routing/Fares.cpp.
void RangeRoutePrices(TFeed& feed) {
    TFareTable& table = feed.Network.Fares;
    for (int route = 0; route < int(feed.FareRouteOperators.size()); ++route) {
        const int company = feed.FareRouteOperators[size_t(route)];
        const auto applies = [&](const TFeedFare& fare) { return !fare.Operator || *fare.Operator == company; };
        const bool named = std::ranges::any_of(
            table.Fares, [&](const TFeedFare& fare) { return applies(fare) && fare.Routes.contains(route); });
        std::optional<TPriceRange> range;
        for (const TFeedFare& fare : table.Fares) {
            if (!applies(fare) || (named ? !fare.Routes.contains(route) : !fare.AnyRoute))
                continue;
            range = range ? TPriceRange{std::min(range->Lowest, fare.Yen), std::max(range->Highest, fare.Yen),
                                        range->Known && fare.Known}
                          : TPriceRange{fare.Yen, fare.Yen, fare.Known};
        }
        if (range)
            table.RoutePrices.emplace(route, *range);
    }
}

bool HasLegRules(const TFeed& feed) {
    TCsvFile file = feed.OpenOptional("fare_leg_rules.txt");
    return file.NextWhole();
}

// Numbers the ids of one kind (networks, areas, leg groups) as they are first named.
class TNumbers {
public:
    TNumbers() : numbers_(own_) {}
    explicit TNumbers(std::map<std::string, int, std::less<>>& numbers) : numbers_(numbers) {}
    TNumbers(const TNumbers&) = delete;
    TNumbers& operator=(const TNumbers&) = delete;

    int Of(std::string_view id) { return numbers_.try_emplace(std::string(id), int(numbers_.size())).first->second; }
    int OfField(const TCsvFile& file, std::string_view column) {
        return file.Field(column).empty() ? kEmpty : Of(file.Field(column));
    }

private:
    std::map<std::string, int, std::less<>> own_;
    std::map<std::string, int, std::less<>>& numbers_;
};

// fare_products.txt: the yen of each product as an adult pays it, with the plainest medium (cash or a paper ticket)
// where the product names several; nothing for one that the programs cannot show as yen.
std::map<std::string, std::optional<int>, std::less<>> ReadProducts(const TFeed& feed) {
    std::map<std::string, int, std::less<>> mediumTypes;
    ReadEachRow(feed, "fare_media.txt", [&](const TCsvFile& file) {
        mediumTypes[std::string(file.Required("fare_media_id"))] = file.Integer("fare_media_type", 0, 4);
    });
    const auto plain = [&](std::string_view medium) {
        const auto found = mediumTypes.find(medium);
        return medium.empty() || found == mediumTypes.end() || found->second <= 1;
    };
    const auto categories = ReadRiderCategories(feed);
    // The least amount of each product, for the plain media and for the others.
    std::map<std::string, std::pair<std::optional<int>, std::optional<int>>, std::less<>> amounts;
    TLeftOut leftOut;
    for (TCsvFile file = feed.OpenOptional("fare_products.txt");;)
        try {
            if (!file.Next())
                break;
            const std::string id(file.Required("fare_product_id"));
            const double amount = file.Real("amount", -kHighestYen, kHighestYen);
            if (!ForAnAdult(categories, file.Field("rider_category_id")))
                continue;
            // A product in another currency prices its legs as one that cannot be shown, unless it has yen too.
            if (const std::string_view currency = file.Required("currency"); currency != kYen) {
                ++leftOut.OtherCurrency;
                leftOut.Currencies.insert(IdText(currency));
                amounts.try_emplace(id);
                continue;
            }
            std::optional<int>& least = plain(file.Field("fare_media_id")) ? amounts[id].first : amounts[id].second;
            least = std::min(least.value_or(kHighestYen), int(std::lround(amount)));
        } catch (const TError& error) {
            // A product of an adult that cannot be read prices its legs as one that cannot be shown.
            const bool kept =
                !file.Field("fare_product_id").empty() && ForAnAdult(categories, file.Field("rider_category_id"));
            if (kept)
                amounts.try_emplace(std::string(file.Field("fare_product_id")));
            if (feed.Warnings)
                feed.Warnings(error.Message() + (kept ? "; its legs show no fare" : "; the row is left out"));
        }
    leftOut.Tell(feed, "fare_products.txt", "row", "rows");
    std::map<std::string, std::optional<int>, std::less<>> yen;
    for (const auto& [id, least] : amounts)
        yen.emplace(id, least.first ? least.first : least.second);
    return yen;
}

// The network of each of the fares' routes: routes.txt's network_id, or route_networks.txt.
std::vector<int> ReadNetworks(const TFeed& feed, TNumbers& networks) {
    std::vector<int> ofRoute(feed.FareRouteOperators.size(), kEmpty);
    const auto assign = [&](const TCsvFile& file) {
        const std::optional<size_t> entry = feed.LineIds.FindEntry(file.Field("route_id"));
        if (entry && feed.LineIds.IndexAt(*entry) >= 0 && !file.Field("network_id").empty())
            ofRoute[size_t(feed.FareRoutes[*entry])] = networks.Of(file.Field("network_id"));
    };
    for (TCsvFile file = feed.Open("routes.txt"); file.NextWhole();)
        assign(file);
    TCsvFile file = feed.OpenOptional("route_networks.txt");
    feed.ForEachRow(file, "the row is left out", [&] { assign(file); });
    return ofRoute;
}

void ReadLegRules(TFeed& feed, TNumbers& areas) {
    TLegFares& legs = *feed.Network.Fares.Legs;
    const auto products = ReadProducts(feed);
    TNumbers networks;
    TNumbers groups;
    legs.RouteNetworks = ReadNetworks(feed, networks);
    TNumbers timeframes;
    ReadEachRow(feed, "timeframes.txt", [&](const TCsvFile& file) {
        const std::optional<int> service = feed.ServiceIds.Find(file.Required("service_id"));
        if (!service)
            file.FailField("service_id", "is unknown");
        const TTimeframe frame{file.OptionalSeconds("start_time").value_or(0),
                               file.OptionalSeconds("end_time").value_or(kSecondsPerDay), *service};
        legs.Timeframes[timeframes.Of(file.Required("timeframe_group_id"))].push_back(frame);
    });
    int unpriced = 0;
    ReadEachRow(feed, "fare_leg_rules.txt", [&](const TCsvFile& file) {
        const auto product = products.find(file.Required("fare_product_id"));
        if (product == products.end()) {
            ++unpriced;
            return;
        }
        TLegRule rule;
        rule.Network = networks.OfField(file, "network_id");
        rule.FromArea = areas.OfField(file, "from_area_id");
        rule.ToArea = areas.OfField(file, "to_area_id");
        rule.Yen = product->second.value_or(0);
        rule.Known = product->second.has_value();
        rule.Group = groups.OfField(file, "leg_group_id");
        rule.FromTimeframe = timeframes.OfField(file, "from_timeframe_group_id");
        rule.ToTimeframe = timeframes.OfField(file, "to_timeframe_group_id");
        if (!file.Field("rule_priority").empty()) {
            rule.Priority = file.Integer("rule_priority", 0, kHighestYen);
            legs.ByPriority = true;
        }
        for (const auto& [field, listed] :
             {std::pair(rule.Network, &legs.Networks), std::pair(rule.FromArea, &legs.FromAreas),
              std::pair(rule.ToArea, &legs.ToAreas)}) {
            if (field != kEmpty)
                listed->insert(field);
        }
        legs.Rules.push_back(rule);
    });
    for (int index = 0; index < int(legs.Rules.size()); ++index)
        legs.RulesFrom[legs.Rules[size_t(index)].FromArea].push_back(index);
    ReadEachRow(feed, "fare_transfer_rules.txt", [&](const TCsvFile& file) {
        TTransferRule rule;
        rule.FromGroup = groups.OfField(file, "from_leg_group_id");
        rule.ToGroup = groups.OfField(file, "to_leg_group_id");
        rule.Count = file.OptionalInteger("transfer_count", -1, kHighestYen).value_or(0);
        rule.Seconds = file.OptionalInteger("duration_limit", 1, kLongestTicketSeconds);
        rule.Measured = TTransferRule::TDuration(file.OptionalInteger("duration_limit_type", 0, 3).value_or(0));
        rule.Cost = TTransferRule::TCost(file.Integer("fare_transfer_type", 0, 2));
        if (const std::string_view id = file.Field("fare_product_id"); !id.empty()) {
            const auto product = products.find(id);
            if (product == products.end() || !product->second) {
                ++unpriced;
                return;
            }
            rule.Yen = *product->second;
        }
        if (rule.FromGroup != kEmpty)
            legs.FromGroups.insert(rule.FromGroup);
        if (rule.ToGroup != kEmpty)
            legs.ToGroups.insert(rule.ToGroup);
        legs.Transfers.push_back(rule);
    });
    if (feed.Warnings && unpriced > 0) {
        feed.Warnings(QString("fare_leg_rules.txt, fare_transfer_rules.txt: %1 %2 of a product that the programs "
                              "cannot show %3 left out")
                          .arg(unpriced)
                          .arg(unpriced == 1 ? "rule" : "rules", unpriced == 1 ? "is" : "are"));
    }
    ReadEachRow(feed, "fare_leg_join_rules.txt", [&](const TCsvFile& file) {
        TJoinRule join{networks.Of(file.Required("from_network_id")), networks.Of(file.Required("to_network_id"))};
        for (const auto& [column, station] :
             {std::pair("from_stop_id", &join.FromStation), std::pair("to_stop_id", &join.ToStation)}) {
            if (file.Field(column).empty())
                continue;
            const std::optional<int> found = feed.StopIds.Find(file.Field(column));
            if (!found)
                file.FailField(column, "is unknown");
            if (*found < 0)
                return; // a stop at which no trip calls, which is left out
            *station = *found;
        }
        legs.Joins.push_back(join);
    });
}

} // namespace

void NumberFareRoutes(TFeed& feed) {
    // What the fares say of each route: its network and the rows of fare_rules.txt that name it, each by the numbers
    // of its fare and zones. Rows that cannot be read are told when the fares are read.
    using TSaid = std::array<int, 4>;
    constexpr int kNetwork = -2;
    std::map<std::string, int, std::less<>> fares;
    std::map<std::string, int, std::less<>> networks;
    const auto number = [](std::map<std::string, int, std::less<>>& numbers, std::string_view id) {
        return numbers.try_emplace(std::string(id), int(numbers.size())).first->second;
    };
    std::vector<std::vector<TSaid>> said(feed.LineIds.Size());
    const auto network = [&](const TCsvFile& file) {
        if (const std::optional<size_t> entry = feed.LineIds.FindEntry(file.Field("route_id")))
            said[*entry].push_back({kNetwork, number(networks, file.Field("network_id")), 0, 0});
    };
    for (TCsvFile file = feed.Open("routes.txt"); file.NextWhole();)
        network(file);
    for (TCsvFile file = feed.OpenOptional("route_networks.txt"); file.NextWhole();)
        network(file);
    for (TCsvFile file = feed.OpenOptional("fare_rules.txt"); file.NextWhole();) {
        if (const std::optional<size_t> entry = feed.LineIds.FindEntry(file.Field("route_id"))) {
            const auto zone = [&](std::string_view column) {
                return file.Field(column).empty() ? kNoZone : feed.Zone(file.Field(column));
            };
            said[*entry].push_back(
                {number(fares, file.Field("fare_id")), zone("origin_id"), zone("destination_id"), zone("contains_id")});
        }
    }
    // The routes of one line that the fares name alike are one to them, so that they keep sharing their patterns.
    std::map<std::pair<int, std::vector<TSaid>>, int> numbers;
    feed.FareRoutes.assign(said.size(), 0);
    feed.FareRouteOperators.clear();
    for (size_t entry = 0; entry < said.size(); ++entry) {
        std::ranges::sort(said[entry]);
        said[entry].erase(std::ranges::unique(said[entry]).begin(), said[entry].end());
        const int line = feed.LineIds.IndexAt(entry);
        const auto [known, added] =
            numbers.try_emplace({line, std::move(said[entry])}, int(feed.FareRouteOperators.size()));
        if (added)
            feed.FareRouteOperators.push_back(feed.Network.Lines[size_t(line)].Operator);
        feed.FareRoutes[entry] = known->second;
    }
}

void ReadFareAreas(TFeed& feed) {
    if (!HasLegRules(feed))
        return;
    TLegFares& legs = feed.Network.Fares.Legs.emplace();
    TNumbers areas(feed.FareAreas);
    std::map<std::string, std::set<int>, std::less<>> ofStop;
    ReadEachRow(feed, "stop_areas.txt", [&](const TCsvFile& file) {
        ofStop[std::string(file.Required("stop_id"))].insert(areas.Of(file.Required("area_id")));
    });
    // A station's areas are those of its platforms that have none of their own.
    feed.StopZones.clear();
    for (TCsvFile file = feed.Open("stops.txt"); file.NextWhole();) {
        auto own = ofStop.find(file.Field("stop_id"));
        if (own == ofStop.end() && !file.Field("parent_station").empty())
            own = ofStop.find(file.Field("parent_station"));
        if (own == ofStop.end())
            continue;
        std::string key = kAreasZone;
        for (const int area : own->second)
            key += std::to_string(area) + ',';
        const int zone = feed.Zone(key);
        feed.StopZones[std::string(file.Field("stop_id"))] = zone;
        legs.ZoneAreas.try_emplace(zone, own->second.begin(), own->second.end());
    }
}

void ReadFares(TFeed& feed) {
    if (feed.Network.Fares.Legs) {
        TNumbers areas(feed.FareAreas);
        ReadLegRules(feed, areas);
        return;
    }
    TIdTable ids;
    ReadAttributes(feed, ids);
    ReadRules(feed, ids);
    RangeRoutePrices(feed);
}

} // namespace norvel::localserver
