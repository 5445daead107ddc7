#include "localserver/endpoints/RouteKey.h"

#include <functional>

#include <gtest/gtest.h>

namespace norvel::localserver {
namespace {

constexpr int kFourDigits = 36 * 36 * 36 * 36;
constexpr int kThreeDigits = 36 * 36 * 36;

// A number too large for its field of the key would shift every field after it, and the key would name another
// route: such a route gets no key.
TEST(RouteKey, IsGivenOnlyWhereEveryNumberFitsItsField) {
    const TRide ride{.Pattern = kFourDigits - 1, .Trip = kThreeDigits - 1, .Day = 0, .From = 0, .To = kThreeDigits - 1};
    TRouteRequest search;
    search.Fingerprint = 12345;
    const TJourney journey{.Origin = 0, .Destination = 0, .Rides = {ride}};
    const QString key = EncodeRouteKey(search, journey);
    EXPECT_EQ(key.size(), 12 + 3 + 14);
    EXPECT_EQ(EncodeChosenRide({0, ride}).size(), 1 + 14);

    const struct {
        const char* Field;
        std::function<void(TRouteRequest&, TJourney&)> Change;
    } kCases[] = {
        {"pattern", [](TRouteRequest&, TJourney& j) { j.Rides[0].Pattern = kFourDigits; }},
        {"trip", [](TRouteRequest&, TJourney& j) { j.Rides[0].Trip = kThreeDigits; }},
        {"call", [](TRouteRequest&, TJourney& j) { j.Rides[0].To = kThreeDigits; }},
        {"origin", [](TRouteRequest&, TJourney& j) { j.Origin = 36; }},
        {"rides", [](TRouteRequest&, TJourney& j) { j.Rides.resize(36, j.Rides[0]); }},
        {"station of a change", [](TRouteRequest& s, TJourney&) { s.Query.ChosenChanges[kFourDigits] = 5; }},
        {"minutes of a change", [](TRouteRequest& s, TJourney&) { s.Query.ChosenChanges[7] = 36 * 36; }},
    };
    for (const auto& each : kCases) {
        TRouteRequest changedSearch = search;
        TJourney changed = journey;
        each.Change(changedSearch, changed);
        EXPECT_EQ(EncodeRouteKey(changedSearch, changed), "") << each.Field;
        if (!(changed.Rides[0] == ride)) {
            EXPECT_EQ(EncodeChosenRide({0, changed.Rides[0]}), "") << each.Field;
        }
    }
    EXPECT_EQ(EncodeChosenRide({36, ride}), "");
}

} // namespace
} // namespace norvel::localserver
