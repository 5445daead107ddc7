#include "feeds/FeedCheck.h"

// The fares of the server's routes held against the feed's own, as this check reads the GTFS reference.
namespace norvel::feeds {
namespace {

// A ride that is a ticket of its own costs what fare_rules.txt gives it; one that the rules miss costs the one price
// of its route's rules, and never less than the least of them.
TEST_P(FeedCheck, ChargesTheFaresOfTheFeed) {
    const TGtfsFeed& feed = Feed();
    if (feed.Fares.empty())
        return Tell("no fares of its own");
    std::vector<std::string> faults;
    int rides = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        for (const TRoute& route : Ask(search)) {
            std::map<QString, int> ridesOfTicket;
            for (const TLine& leg : *route.LineList)
                ridesOfTicket[leg.FareGroupId] += leg.RailKind != kOnFoot;
            for (const TLine& leg : *route.LineList) {
                const auto ride = leg.RailKind == kOnFoot || ridesOfTicket[leg.FareGroupId] != 1
                                      ? std::nullopt
                                      : RideOf(*exported_, *day, search, leg);
                if (!ride)
                    continue;
                const TGtfsTrip& trip = day->Trip(ride->first);
                const QString agency = feed.RouteAgency.value(trip.Route);
                std::set<QString> zones;
                zones.insert(feed.Stops[size_t(day->Stop(ride->first))].Zone);
                for (const TRunCall call : day->CallsAfter(ride->first)) {
                    zones.insert(feed.Stops[size_t(day->Stop(call))].Zone);
                    if (call.Run == ride->second.Run && call.Index == ride->second.Index)
                        break;
                }
                const QString origin = feed.Stops[size_t(day->Stop(ride->first))].Zone;
                const QString destination = feed.Stops[size_t(day->Stop(ride->second))].Zone;
                std::optional<int> fits;
                std::set<int> ofRoute;
                bool priced = false;
                for (const TGtfsFare& fare : feed.Fares) {
                    if (!fare.Agency.isEmpty() && fare.Agency != agency)
                        continue;
                    priced = true;
                    if (fare.Rules.empty())
                        fits = std::min(fits.value_or(INT_MAX), fare.Yen);
                    for (const TGtfsFare::TRule& rule : fare.Rules) {
                        if (rule.Route == trip.Route)
                            ofRoute.insert(fare.Yen);
                        if ((rule.Route.isEmpty() || rule.Route == trip.Route) &&
                            (rule.Origin.isEmpty() || rule.Origin == origin) &&
                            (rule.Destination.isEmpty() || rule.Destination == destination) &&
                            (rule.Contains.empty() || rule.Contains == zones))
                            fits = std::min(fits.value_or(INT_MAX), fare.Yen);
                    }
                }
                if (!priced)
                    continue;
                ++rides;
                const int charged = leg.BasicFare.toInt();
                const QString ridden = leg.LineName + " " + leg.StationFrom->StationName + " to " +
                                       leg.StationTo->StationName + ": " + leg.BasicFare + " yen";
                if (fits && charged != *fits)
                    faults.push_back(Describe(search) + ": " + ridden.toStdString() + ", the feed's fare " +
                                     std::to_string(*fits));
                else if (!fits && ofRoute.size() == 1 && charged != *ofRoute.begin())
                    faults.push_back(Describe(search) + ": " + ridden.toStdString() + ", the route's one fare " +
                                     std::to_string(*ofRoute.begin()));
                else if (!fits && !ofRoute.empty() && charged < *ofRoute.begin())
                    faults.push_back(Describe(search) + ": " + ridden.toStdString() + ", below the route's least " +
                                     std::to_string(*ofRoute.begin()));
            }
        }
    }
    Tell(QString("%1 fares checked, %2 not the feed's").arg(rides).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

} // namespace
} // namespace norvel::feeds
