#include "feeds/FeedCheck.h"
#include "feeds/GtfsFares.h"

// The fares of the server's routes held against the feed's own, as this check reads the GTFS reference: a ride of one
// vehicle is one ticket from where it is boarded to where it is left, successive rides share one where the fare
// allows the changes, the price is an adult's, and the newer form of fares holds where the feed has it.
namespace norvel::feeds {
namespace {

// The rides of a route in the feed's timetable of the day, legs of one vehicle joined into one; nothing where a ride
// is not found or is priced by distance, which the feed's fares do not give.
using TLegRides = std::vector<std::optional<std::pair<TRunCall, TRunCall>>>;

std::optional<std::vector<TGtfsRide>> RidesOf(const TGtfsFeed& feed, const TGtfsFares& fares, const TDayTimetable& day,
                                              QDate date, const TLegRides& found, const TRoute& route) {
    std::vector<TGtfsRide> rides;
    std::optional<TRunCall> lastAlighting;
    for (int index = -1; const TLine& leg : *route.LineList) {
        ++index;
        if (leg.RailKind == kOnFoot)
            continue;
        const std::optional<std::pair<TRunCall, TRunCall>> ride = found[size_t(index)];
        if (!ride)
            return std::nullopt;
        const auto [boarding, alighting] = *ride;
        // A through train's legs meet where one trip of its block ends and the next begins.
        const auto isBoarding = [&](TRunCall call) { return call.Run == boarding.Run && call.Index == boarding.Index; };
        const bool staysOn = lastAlighting && (isBoarding(*lastAlighting) ||
                                               std::ranges::any_of(day.CallsAfter(*lastAlighting), isBoarding));
        if (!staysOn) {
            rides.push_back({day.Stop(boarding), 0, day.Departure(boarding), 0, {}, {}, date});
            rides.back().Zones.insert(feed.Stops[size_t(day.Stop(boarding))].Zone);
            rides.back().Routes.push_back(day.Trip(boarding).Route);
        }
        TGtfsRide& current = rides.back();
        for (const TRunCall call : day.CallsAfter(boarding)) {
            current.Zones.insert(feed.Stops[size_t(day.Stop(call))].Zone);
            if (day.Trip(call).Route != current.Routes.back())
                current.Routes.push_back(day.Trip(call).Route);
            if (call.Run == alighting.Run && call.Index == alighting.Index)
                break;
        }
        current.To = day.Stop(alighting);
        current.Arrival = day.Arrival(alighting);
        current.Zones.erase(QString());
        lastAlighting = alighting;
        for (const QString& each : current.Routes)
            if (!fares.Prices(feed.RouteAgency.value(each)))
                return std::nullopt;
    }
    return rides;
}

// What the route's rides cost in the reply: each ticket once.
int ChargedFor(const TRoute& route) {
    std::map<QString, int> tickets;
    for (const TLine& leg : *route.LineList)
        if (leg.RailKind != kOnFoot)
            tickets[leg.FareGroupId] = leg.BasicFare.toInt();
    int yen = 0;
    for (const auto& [group, basic] : tickets)
        yen += basic;
    return yen;
}

QString Ridden(const TRoute& route) {
    QStringList legs;
    for (const TLine& leg : *route.LineList)
        if (leg.RailKind != kOnFoot)
            legs += leg.LineName + " " + leg.StationFrom->StationName + "-" + leg.StationTo->StationName + " " +
                    leg.BasicFare;
    return legs.join(", ");
}

// Every route whose rides the feed's fares price costs the least that those fares ask for them.
TEST_P(FeedCheck, ChargesTheFaresOfTheFeed) {
    const TGtfsFares fares(exported_->Path, Feed());
    if (fares.Empty())
        return Tell("no fares of its own");
    std::vector<std::string> faults;
    int compared = 0;
    int uncertain = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        for (const TRoute& route : Ask(search)) {
            const std::optional<std::vector<TGtfsRide>> rides =
                RidesOf(Feed(), fares, *day, search.Date, RidesOfLegs(*exported_, *day, search, route), route);
            if (!rides || rides->empty())
                continue;
            const std::optional<int> expected = fares.Cost(*rides);
            if (!expected) {
                ++uncertain;
                continue;
            }
            ++compared;
            if (const int charged = ChargedFor(route); charged != *expected)
                faults.push_back(Describe(search) + ": " + Ridden(route).toStdString() + " costs " +
                                 std::to_string(charged) + ", the feed's fares " + std::to_string(*expected));
        }
    }
    Tell(QString("%1 routes' fares compared (%2), %3 not the feed's, %4 left uncompared")
             .arg(compared)
             .arg(fares.ByLegRules() ? "fare_leg_rules.txt" : "fare_rules.txt")
             .arg(faults.size())
             .arg(uncertain));
    EXPECT_THAT(faults, testing::IsEmpty());
}

} // namespace
} // namespace norvel::feeds
