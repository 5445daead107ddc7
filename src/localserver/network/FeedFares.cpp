#include <algorithm>
#include <cmath>

#include "localserver/network/Feed.h"

// fare_attributes.txt and fare_rules.txt of the GTFS reference. Without them every line is priced by distance.
namespace norvel::localserver {
namespace {

constexpr int kHighestYen = 1000000;
constexpr int kMostTransfers = 2;
constexpr int kLongestTicketSeconds = 7 * 86400;

void ReadAttributes(TFeed& feed, TIdTable& ids) {
    std::vector<TFeedFare>& fares = feed.Network.Fares.Fares;
    for (TCsvFile file = feed.OpenOptional("fare_attributes.txt"); file.Next();) {
        ids.Add(file, "fare_id", int(fares.size()));
        file.Required("currency_type");
        TFeedFare& fare = fares.emplace_back();
        fare.Yen = int(std::lround(file.Real("price", 0, kHighestYen)));
        file.Required("payment_method");
        // An empty field lets a ticket carry on without limit.
        fare.Transfers = file.OptionalInteger("transfers", 0, kMostTransfers);
        fare.Seconds = file.OptionalInteger("transfer_duration", 0, kLongestTicketSeconds);
        if (!file.Field("agency_id").empty())
            fare.Operator = feed.OperatorIds.Get(file, "agency_id");
    }
}

void ReadRules(TFeed& feed, const TIdTable& ids) {
    TFareTable& table = feed.Network.Fares;
    std::vector<bool> ruled(table.Fares.size());
    for (TCsvFile file = feed.OpenOptional("fare_rules.txt"); file.Next();) {
        const int fare = ids.Get(file, "fare_id");
        int line = kAnyLine;
        if (!file.Field("route_id").empty()) {
            const std::optional<int> found = feed.LineIds.Find(file.Field("route_id"));
            if (!found) {
                feed.Warn(file, file.Line(), file.DescribeField("route_id", "is unknown"), "the row is left out");
                continue;
            }
            if (*found < 0)
                continue; // a route without trips, which is left out
            line = *found;
        }
        const auto zone = [&](std::string_view column) {
            return file.Field(column).empty() ? kNoZone : feed.Zone(file.Field(column));
        };
        std::vector<TFareChoice>& choices = table.Rules[{line, zone("origin_id"), zone("destination_id")}];
        auto choice = std::ranges::find(choices, fare, &TFareChoice::Fare);
        if (choice == choices.end())
            choice = choices.insert(choices.end(), {fare, {}});
        // Rows that differ only in contains_id list together the zones that the ride passes through.
        if (const int contains = zone("contains_id"); contains != kNoZone) {
            const auto at = std::ranges::lower_bound(choice->Contains, contains);
            if (at == choice->Contains.end() || *at != contains)
                choice->Contains.insert(at, contains);
        }
        TFeedFare& attributes = table.Fares[fare];
        if (line == kAnyLine)
            attributes.AnyLine = true;
        else
            attributes.Lines.insert(line);
        ruled[fare] = true;
    }
    // A fare without rules applies to every ride of its operator.
    for (int fare = 0; fare < int(table.Fares.size()); ++fare) {
        if (!ruled[fare]) {
            table.Fares[fare].AnyLine = true;
            table.Rules[{kAnyLine, kNoZone, kNoZone}].push_back({fare, {}});
        }
    }
}

// A ride that the rules miss pays what the rules of its line give; see routing/Fares.cpp.
void RangeLinePrices(TFeed& feed) {
    TFareTable& table = feed.Network.Fares;
    for (int line = 0; line < int(feed.Network.Lines.size()); ++line) {
        const int company = feed.Network.Lines[line].Operator;
        const auto applies = [&](const TFeedFare& fare) { return !fare.Operator || *fare.Operator == company; };
        const bool named = std::ranges::any_of(
            table.Fares, [&](const TFeedFare& fare) { return applies(fare) && fare.Lines.contains(line); });
        std::optional<TPriceRange> range;
        for (const TFeedFare& fare : table.Fares) {
            if (!applies(fare) || (named ? !fare.Lines.contains(line) : !fare.AnyLine))
                continue;
            range = range ? TPriceRange{std::min(range->Lowest, fare.Yen), std::max(range->Highest, fare.Yen)}
                          : TPriceRange{fare.Yen, fare.Yen};
        }
        if (range)
            table.LinePrices.emplace(line, *range);
    }
}

} // namespace

void ReadFares(TFeed& feed) {
    TIdTable ids;
    ReadAttributes(feed, ids);
    ReadRules(feed, ids);
    RangeLinePrices(feed);
}

} // namespace norvel::localserver
