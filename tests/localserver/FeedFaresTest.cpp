#include "localserver/FeedFolder.h"
#include "localserver/network/Network.h"
#include "localserver/routing/Fares.h"
#include "support/localserver/FareFeed.h"

#include "foundation/model/TrainDoc.h"
#include "platform/Codec.h"
#include "server/net/Sender.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "server/requests/WebPush.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QProcess>
#include <set>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The server on a feed with fares of its own, asked as the route finder asks.
template <class TFeed>
class TFaresOf : public testing::Test {
public:
    TFaresOf() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    QString Code(const QString& name) const {
        return QString::number(network_.Stations[network_.FindStationNamed(name).value()].Code);
    }

    TRoute Best(const QString& from, const QString& to, const QString& time, const QString& pass = {}) {
        return Best(session_, from, to, time, pass);
    }

    TRoute Best(TServerSession& session, const QString& from, const QString& to, const QString& time,
                const QString& pass = {}) {
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", Code(from)},
                                                    {"ST", Code(to)},
                                                    {"DT", TLocalServer::kUsualDate},
                                                    {"TM", time},
                                                    {"PN", "3"}})
            params.Put(key, value);
        if (!pass.isEmpty())
            params.Put("CS", pass);
        TNorikae request(session, params);
        request.Execute();
        return request.GetResult()->RouteList->First();
    }

    TFeed feed_;
    localserver::TNetwork network_ = localserver::LoadNetwork(feed_.Path());
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, feed_.Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

class FeedFares : public TFaresOf<TFareFeed> {};

// Each leg: its line, its basic fare and whether it shares the ticket of the leg before.
struct TFareCase {
    const char* From;
    const char* To;
    const char* Time;
    int Total;
    std::vector<std::string> Legs;
};

template <class TFeed>
void ExpectFares(TFaresOf<TFeed>& test, std::span<const TFareCase> cases) {
    for (const TFareCase& each : cases) {
        SCOPED_TRACE(std::string(each.From) + " to " + each.To + " at " + each.Time);
        const TRoute route = test.Best(each.From, each.To, each.Time);
        EXPECT_EQ(route.Fare.toInt(), each.Total);
        std::vector<std::string> legs;
        QString group;
        for (const TLine& leg : *route.LineList) {
            legs.push_back(
                (leg.LineName + ' ' + leg.BasicFare + (leg.FareGroupId == group ? " same ticket" : "")).toStdString());
            group = leg.FareGroupId;
        }
        EXPECT_THAT(legs, ElementsAreArray(each.Legs));
    }
}

TEST_F(FeedFares, PricesEachRideAsTheFeedsRulesSay) {
    const TFareCase cases[] = {
        {"駅前", "中町", "0900", 160, {"港線 160"}},
        {"駅前", "港口", "0900", 250, {"港線 250"}},
        {"駅前", "岬町", "0900", 550, {"港線 250", "岬線 300"}},
        {"岬町", "森下", "0900", 220, {"丘線 220", "森線 220 same ticket"}},
        {"岬町", "森下", "1030", 440, {"丘線 220", "森線 220"}},
        {"森下", "湖畔", "0900", 180, {"湖線 180"}},
        // A pair that the rules miss pays the one price of its route, and never less than the least of them.
        {"湖畔", "谷奥", "1025", 210, {"谷線 210"}},
        {"谷奥", "峠下", "1040", 400, {"峠線 400"}},
    };
    ExpectFares(*this, cases);
}

// Two bus routes priced by zones for each route, as people movers and city buses publish them: 臨港線 港 8:00, 市場
// 8:10, 岬 8:20, whose sign changes at 市場, and 公園線 市場 8:15, 公園 8:25; the same an hour later, with 公園線 at
// 10:00. The fare of 210 allows one change within half an hour.
class TZoneTransferFeed : public localserver::TFeedFolder {
public:
    TZoneTransferFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_timezone\nkb,港町交通,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                           "p1,港,35,135.00,Z1\np2,市場,35,135.02,Z2\np3,岬,35,135.04,Z3\np4,公園,35.02,135.02,Z4\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                            "r1,kb,,臨港線,3\nr2,kb,,公園線,3\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr1,all,t1\nr2,all,t2\nr1,all,t1b\nr2,all,t2b\n");
        Write("stop_times.txt",
              "trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign\n"
              "t1,8:00:00,8:00:00,p1,1,市場行\nt1,8:10:00,8:10:00,p2,2,岬行\nt1,8:20:00,8:20:00,p3,3,\n"
              "t2,8:15:00,8:15:00,p2,1,\nt2,8:25:00,8:25:00,p4,2,\n"
              "t1b,9:00:00,9:00:00,p1,1,市場行\nt1b,9:10:00,9:10:00,p2,2,岬行\nt1b,9:20:00,9:20:00,p3,3,\n"
              "t2b,10:00:00,10:00:00,p2,1,\nt2b,10:10:00,10:10:00,p4,2,\n");
        Write("fare_attributes.txt",
              "fare_id,price,currency_type,payment_method,transfers,agency_id,transfer_duration\n"
              "f210,210,JPY,1,1,kb,1800\nf240,240,JPY,1,0,kb,\n");
        Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                                "f210,r1,Z1,Z2\nf210,r1,Z2,Z3\nf240,r1,Z1,Z3\nf210,r2,Z2,Z4\n");
    }
};

class ZoneTransferFares : public TFaresOf<TZoneTransferFeed> {};

// One ride is one ticket from where it is boarded to where it is left, though a change of sign makes two legs of it;
// a change that the fare allows, in its time, is free whatever kind of rule prices the rides.
TEST_F(ZoneTransferFares, PayOneTicketForOneRideAndForTheChangesThatItAllows) {
    const TFareCase cases[] = {
        {"港", "岬", "0750", 240, {"臨港線 240", "臨港線 240 same ticket"}},
        {"市場", "岬", "0805", 210, {"臨港線 210"}},
        {"港", "公園", "0750", 210, {"臨港線 210", "公園線 210 same ticket"}},
        {"港", "公園", "0850", 420, {"臨港線 210", "公園線 210"}},
    };
    ExpectFares(*this, cases);
}

// Routes of one name, which the programs show as one line, priced by rules of their own, as city buses publish the
// variants of a route: 築港線 港 to 市場 costs 370 on r1 and 330 on r2, and 市場 to 岬 200 on r2 alone. r1 leaves 港
// at 8:00, r2 at 9:00; at 10:00 a bus of r1 for 岬 reaches 市場 at 10:10 and goes on at 10:12 as one of r2, at 岬
// 10:25.
class TRouteVariantFeed : public localserver::TFeedFolder {
public:
    TRouteVariantFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_timezone\nkb,港町交通,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                           "p1,港,35,135.00,Z1\np2,市場,35,135.02,Z2\np3,岬,35,135.04,Z3\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                            "r1,kb,,築港線,3\nr2,kb,,築港線,3\n");
        Write("trips.txt", "route_id,service_id,trip_id,block_id,trip_headsign\n"
                           "r1,all,t1,,\nr2,all,t2,,\nr1,all,t3,k,岬\nr2,all,t4,k,岬\n");
        WriteStopTimes("t1,8:00:00,8:00:00,p1,1\nt1,8:10:00,8:10:00,p2,2\nt2,9:00:00,9:00:00,p1,1\n"
                       "t2,9:10:00,9:10:00,p2,2\nt3,10:00:00,10:00:00,p1,1\nt3,10:10:00,10:10:00,p2,2\n"
                       "t4,10:12:00,10:12:00,p2,1\nt4,10:25:00,10:25:00,p3,2\n");
        Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers,agency_id\n"
                                     "f370,370,JPY,1,0,kb\nf330,330,JPY,1,0,kb\nf200,200,JPY,1,0,kb\n");
        Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                                "f370,r1,Z1,Z2\nf330,r2,Z1,Z2\nf200,r2,Z2,Z3\n");
    }
};

class RouteVariantFares : public TFaresOf<TRouteVariantFeed> {};

// A ride pays by the rules of the route of its trip, not by those of another route of its name; a bus that goes on
// as a trip of another route is paid by the rules of each route for its stretch.
TEST_F(RouteVariantFares, PriceEachRideByTheRulesOfItsOwnRoute) {
    const TFareCase cases[] = {
        {"港", "市場", "0750", 370, {"築港線 370"}}, {"港", "市場", "0850", 330, {"築港線 330"}},
        {"港", "市場", "0950", 370, {"築港線 370"}}, {"港", "岬", "0950", 570, {"築港線 570"}},
        {"市場", "岬", "1005", 200, {"築港線 200"}},
    };
    ExpectFares(*this, cases);
    // So do the fares of a ride that the timetables show, pattern by pattern.
    std::multiset<std::optional<int>> fares;
    for (int pattern = 0; pattern < int(network_.Patterns.size()); ++pattern)
        fares.insert(localserver::FareBetween(network_, pattern, 0, int(network_.Patterns[pattern].Calls.size()) - 1));
    EXPECT_THAT(fares, ElementsAre(330, 370, 570));
}

// In the newer form the network of a route decides: 本線 of 西 to 東 at 8:00 is of the network of 200 yen, 本線 at
// 9:00 of that of 300.
TEST_F(RouteVariantFares, PriceEachLegByTheNetworkOfItsOwnRoute) {
    localserver::TFeedFolder feed;
    feed.Write("routes.txt", "route_id,route_long_name,route_type,network_id\nr,本線,3,low\ns,本線,3,high\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\ns,all,u\n");
    feed.WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:20:00,8:20:00,e,2\nu,9:00:00,9:00:00,w,1\nu,9:20:00,9:20:00,e,2\n");
    feed.Write("fare_products.txt", "fare_product_id,amount,currency\ncheap,200,JPY\ndear,300,JPY\n");
    feed.Write("fare_leg_rules.txt", "network_id,fare_product_id\nlow,cheap\nhigh,dear\n");
    const localserver::TNetwork network = feed.Load();
    std::multiset<std::optional<int>> fares;
    for (int pattern = 0; pattern < int(network.Patterns.size()); ++pattern)
        fares.insert(localserver::FareBetween(network, pattern, 0, 1));
    EXPECT_THAT(fares, ElementsAre(200, 300));
}

// A ferry's fares for the classes of its riders and seats, as operators publish them in fare_attributes.txt; 西 to 東
// is 18 km.
class TFerryFeed : public localserver::TFeedFolder {
public:
    TFerryFeed() {
        Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\n"
                                     "child_second_class,3000,JPY,0,0\nadult_first_class,9000,JPY,0,0\n"
                                     "adult_second_class,6000,JPY,0,0\nstudent_second_class,4500,JPY,0,0\n"
                                     "障害者割引,3000,JPY,0,0\n");
        Write("fare_rules.txt", "fare_id,route_id\nchild_second_class,r\nadult_first_class,r\nadult_second_class,r\n"
                                "student_second_class,r\n障害者割引,r\n");
    }
};

template <class TFeed>
class TExportedFaresOf : public TFaresOf<TFeed> {
public:
    QStringList ExportWarnings(const QString& about = "fare") {
        const QTemporaryDir out;
        QProcess server;
        server.start(SuiteFolder() + "/norvel-server",
                     {"export", "--network", this->feed_.Path(), "--out", out.path()});
        EXPECT_TRUE(server.waitForFinished(120'000));
        EXPECT_EQ(server.exitCode(), 0);
        return QString::fromUtf8(server.readAllStandardError()).split('\n').filter(about);
    }
};

class FerryFares : public TExportedFaresOf<TFerryFeed> {};

// The fare shown is what an adult pays in the plainest class, not the cheapest of all riders' fares.
TEST_F(FerryFares, ShowWhatAnAdultPaysInThePlainestClass) {
    EXPECT_EQ(Best("西", "東", "0750").Fare, "6000");
    EXPECT_THAT(ExportWarnings(), ElementsAre("norvel-server: fare_attributes.txt: 3 fares for other riders than an "
                                              "adult are left out; the fare shown is an adult's"));
}

// fare_rider_categories.txt gives a fare's price for riders of a category. Where each category has a fare of its own,
// whose price is that category's, the youth's and the senior's fares (without rules, so for every ride) are theirs;
// where a fare has another price for children, its own price is everyone's.
TEST_F(FerryFares, ShowWhatAnAdultPaysByTheFaresOfRiderCategories) {
    const struct {
        const char* Case;
        QByteArray Attributes, Rules, Categories;
        const char* Fare;
        QStringList Warnings;
    } cases[] = {
        {"a fare for each category",
         "fare_id,price,currency_type,payment_method,transfers\n1,6000,JPY,0,0\n5,3000,JPY,0,0\n2,3000,JPY,0,0\n",
         "fare_id,route_id\n1,r\n",
         "fare_id,rider_category_id,price\n1,1,6000.00\n5,5,3000.00\n2,2,3000.00\n",
         "6000",
         {"norvel-server: fare_attributes.txt: 2 fares for other riders than an adult are left out; the fare shown is "
          "an adult's"}},
        {"a child's price of a fare",
         "fare_id,price,currency_type,payment_method,transfers\nk,6000,JPY,0,0\n",
         "fare_id,route_id\nk,r\n",
         "fare_id,rider_category_id,price\nk,3,3000\n",
         "6000",
         {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        feed_.Write("fare_attributes.txt", each.Attributes);
        feed_.Write("fare_rules.txt", each.Rules);
        feed_.Write("rider_categories.txt",
                    "rider_category_id,rider_category_description\n1,Regular (adult)\n2,Senior\n3,Child\n5,Youth\n");
        feed_.Write("fare_rider_categories.txt", each.Categories);
        EXPECT_EQ(ExportWarnings(), each.Warnings);
        const TSandbox sandbox;
        const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
        TServerSession session(sandbox.Folders(), TSettings());
        session.SetCurrentDate(TLocalServer::kUsualDate);
        EXPECT_EQ(Best(session, "西", "東", "0750").Fare, each.Fare);
    }
}

// The basic fare of each leg of the best route, by its line; empty where no fare is shown.
template <class TFeed>
std::vector<std::string> LegFares(TFaresOf<TFeed>& test, TServerSession& session, const char* from, const char* to,
                                  const char* time) {
    std::vector<std::string> legs;
    const TRoute route = test.Best(session, from, to, time);
    for (const TLine& leg : *route.LineList)
        legs.push_back((leg.LineName + ' ' + leg.BasicFare + '/' + leg.Fare).toStdString());
    return legs;
}

// A fare in another currency than yen is left out and told: its ride shows no fare, neither the feed's figure as yen
// nor one of the distance, while the rides that the feed prices in yen keep theirs. Nor does a route with such a ride
// show a fare: the yen of its other rides is no price to pay. 支線 runs back from 東 to 西, so that 中 to 西 takes
// both; 別線 goes from 西 to 東 slower, for 500 yen.
TEST_F(FerryFares, ShowNoFigureForARideWhoseFareIsInAnotherCurrency) {
    feed_.Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\ns,支線,2\ny,別線,2\n");
    feed_.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\ns,all,u\ny,all,v\n");
    feed_.WriteStopTimes(
        "t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n"
        "u,9:00:00,9:00:00,e,1\nu,9:20:00,9:20:00,w,2\nv,8:05:00,8:05:00,w,1\nv,8:40:00,8:40:00,e,2\n");
    feed_.Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\n"
                                       "f,1445,TWD,0,0\nyen,300,JPY,0,0\nslow,500,JPY,0,0\n");
    feed_.Write("fare_rules.txt", "fare_id,route_id\nf,r\nyen,s\nslow,y\n");
    EXPECT_THAT(ExportWarnings(), ElementsAre("norvel-server: fare_attributes.txt: 1 fare in another currency than yen "
                                              "(TWD) is left out; their rides show no fare"));
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    const struct {
        const char* From;
        const char* To;
        const char* Time;
        std::vector<std::string> Legs;
        QString Fare;
    } cases[] = {
        {"西", "東", "0750", {"本線 /"}, ""},
        {"中", "西", "0800", {"本線 /", "支線 300/300"}, ""},
        {"東", "西", "0850", {"支線 300/300"}, "300"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.From) + " to " + each.To);
        EXPECT_THAT(LegFares(*this, session, each.From, each.To, each.Time), ElementsAreArray(each.Legs));
        const TRoute route = Best(session, each.From, each.To, each.Time);
        const QStringList fares{route.Fare, route.BasicFare, route.ExceptCommuterFare, route.ExceptCommuterBasicFare};
        EXPECT_EQ(fares, QStringList(4, each.Fare));
        EXPECT_EQ(route.Charge, "0");
    }

    // By fare, a route whose fare is known comes first, and the quicker one without a fare is kept after it.
    THashString params{{"history_off", "1"}};
    session.AddCommonSearchParams(params);
    for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                {"SF", Code("西")},
                                                {"ST", Code("東")},
                                                {"DT", TLocalServer::kUsualDate},
                                                {"TM", "0750"},
                                                {"RP", "1"},
                                                {"PN", "3"}})
        params.Put(key, value);
    TNorikae request(session, params);
    request.Execute();
    const auto byFare = request.GetResult();
    QStringList ranked;
    for (const TRoute& route : *byFare->RouteList)
        ranked << route.LineList->First().LineName + ' ' + route.Fare;
    EXPECT_EQ(ranked, QStringList({"別線 500", "本線 "}));

    // The page of a route handed on tells the fare only where it is known.
    for (const auto& [priority, heading] : {std::pair("1", "　西 → 東　500円<"), std::pair("0", "　西 → 東<")}) {
        params.Put("RP", priority);
        TWebPushId push(session, params, 0);
        push.Execute();
        TSender sender(session);
        ASSERT_EQ(sender.Fetch(session.PageUrl("route.cgi") + "&id=" + push.Id()), 200);
        EXPECT_THAT(DecodeCp932(sender.ReplyBody()).toStdString(), testing::HasSubstr(heading));
    }
}

class BrokenZoneFares : public TExportedFaresOf<TZoneTransferFeed> {};

// A row of the fares that cannot be read costs that row, told, and never the feed: a fare whose amount cannot be read
// still prices the rides of its rules, which show no fare then; the rest keep theirs.
TEST_F(BrokenZoneFares, CostTheRowThatCannotBeRead) {
    feed_.Write("fare_attributes.txt",
                "fare_id,price,currency_type,payment_method,transfers,agency_id,transfer_duration\n"
                "f210,free,JPY,1,1,kb,1800\nf240,240,JPY,1,0,kb,\nfx,100,JPY,1,0,nobody,\n,100,JPY,1,0,kb,\n");
    feed_.Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                                  "f210,r1,Z1,Z2\nf210,r1,Z2,Z3\nf240,r1,Z1,Z3\nf210,r2,Z2,Z4\nghost,r1,Z1,Z3\n"
                                  "f240,r9,Z1,Z3\n");
    std::vector<std::string> told;
    for (const QString& warning : ExportWarnings(".txt:"))
        told.push_back(warning.toStdString());
    EXPECT_THAT(told, ElementsAre("norvel-server: fare_attributes.txt:2: price \"free\" is not a number from 0 to "
                                  "1e+06; its rides show no fare",
                                  "norvel-server: fare_attributes.txt:4: agency_id \"nobody\" is unknown; the row is "
                                  "left out",
                                  "norvel-server: fare_attributes.txt:5: fare_id is empty; the row is left out",
                                  "norvel-server: fare_rules.txt:6: fare_id \"ghost\" is unknown; the row is left out",
                                  "norvel-server: fare_rules.txt:7: route_id \"r9\" is unknown; the row is left out"));
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    EXPECT_THAT(LegFares(*this, session, "港", "岬", "0750"), ElementsAre("臨港線 240/240", "臨港線 240/240"));
    EXPECT_THAT(LegFares(*this, session, "市場", "岬", "0805"), ElementsAre("臨港線 /"));
}

// A fare whose rules all name routes that are left out, a route without trips or one that routes.txt lacks, prices
// nothing that is served: it is no fare without rules, which would price every ride of its operator. City bus feeds
// keep the fares of their routes that no longer run (臨時 is such a route here), often the cheapest.
TEST_F(BrokenZoneFares, AFareOfRoutesThatAreLeftOutPricesNoRide) {
    feed_.Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                              "r1,kb,,臨港線,3\nr2,kb,,公園線,3\nr3,kb,,臨時,3\n");
    feed_.Write("fare_attributes.txt",
                "fare_id,price,currency_type,payment_method,transfers,agency_id,transfer_duration\n"
                "f210,210,JPY,1,1,kb,1800\nf240,240,JPY,1,0,kb,\n"
                "f100,100,JPY,1,0,kb,\nf90,90,JPY,1,0,kb,\n");
    feed_.Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                                  "f210,r1,Z1,Z2\nf210,r1,Z2,Z3\nf240,r1,Z1,Z3\nf210,r2,Z2,Z4\n"
                                  "f100,r3,Z1,Z3\nf90,r9,Z2,Z3\n");
    std::vector<std::string> told;
    for (const QString& warning : ExportWarnings(".txt:"))
        told.push_back(warning.toStdString());
    EXPECT_THAT(told, ElementsAre(testing::HasSubstr("route_id \"r3\" has no trip"),
                                  "norvel-server: fare_rules.txt:7: route_id \"r9\" is unknown; the row is left out"));
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    EXPECT_THAT(LegFares(*this, session, "港", "岬", "0750"), ElementsAre("臨港線 240/240", "臨港線 240/240"));
    EXPECT_THAT(LegFares(*this, session, "市場", "岬", "0805"), ElementsAre("臨港線 210/210"));
    EXPECT_THAT(LegFares(*this, session, "市場", "公園", "0805"), ElementsAre("公園線 210/210"));
}

// Fares in the newer form: products for riders and media, rules for legs by the areas of their stops, and a change
// that costs 50 more within half an hour. 本線 西 8:00 and 9:00, 中 8:10 and 9:10; 支線 中 8:15 and 10:00, 東 10
// minutes later. The rules and products that the programs cannot show (another currency, another rider) are left
// out, and fare_attributes.txt gives way to them. From 西 before 8:30 the fare is 260. 本線 also runs back from 東 at
// 11:00 to 西 at 11:20, a leg whose product is in TWD.
class TLegRulesFeed : public localserver::TFeedFolder {
public:
    TLegRulesFeed() {
        Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,3\ns,支線,3\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,t2\ns,all,u\ns,all,u2\nr,all,back\n");
        WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:10:00,m,2\nt2,9:00:00,9:00:00,w,1\nt2,9:10:00,9:10:00,m,2\n"
                       "u,8:15:00,8:15:00,m,1\nu,8:25:00,8:25:00,e,2\nu2,10:00:00,10:00:00,m,1\n"
                       "u2,10:10:00,10:10:00,e,2\nback,11:00:00,11:00:00,e,1\nback,11:20:00,11:20:00,w,2\n");
        Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\nold,999,JPY,0,0\n");
        Write("rider_categories.txt", "rider_category_id,rider_category_name,is_default_fare_category\n"
                                      "adult,大人,1\nchild,小児,0\n");
        Write("fare_media.txt", "fare_media_id,fare_media_name,fare_media_type\ncash,現金,0\ncard,ICカード,2\n");
        Write("fare_products.txt", "fare_product_id,rider_category_id,fare_media_id,amount,currency\n"
                                   "single,adult,card,180,JPY\nsingle,adult,cash,200,JPY\nsingle,child,cash,100,JPY\n"
                                   "change,,,50,JPY\npeak,,,260,JPY\ntwd,,,45,TWD\n");
        Write("areas.txt", "area_id\nA1\nA2\nA3\n");
        Write("stop_areas.txt", "area_id,stop_id\nA1,w\nA2,m\nA3,e\n");
        Write("fare_leg_rules.txt",
              "leg_group_id,network_id,from_area_id,to_area_id,fare_product_id,from_timeframe_group_id\n"
              "g1,,A1,A2,single,\ng1,,A2,A3,single,\n,,A3,A1,twd,\ng1,,A1,A2,peak,morning\n");
        Write("timeframes.txt", "timeframe_group_id,start_time,end_time,service_id\nmorning,07:00:00,08:30:00,all\n");
        Write("fare_transfer_rules.txt", "from_leg_group_id,to_leg_group_id,transfer_count,duration_limit,"
                                         "duration_limit_type,fare_transfer_type,fare_product_id\n"
                                         "g1,g1,1,1800,0,0,change\n");
    }
};

class LegRuleFares : public TExportedFaresOf<TLegRulesFeed> {};

const TFareCase kLegRuleCases[] = {
    {"西", "中", "0750", 260, {"本線 260"}},
    {"西", "中", "0850", 200, {"本線 200"}},
    {"西", "東", "0750", 310, {"本線 310", "支線 310 same ticket"}},
    {"西", "東", "0850", 400, {"本線 200", "支線 200"}},
};

TEST_F(LegRuleFares, PriceLegsAndChangesByTheRulesOfTheNewerForm) {
    ExpectFares(*this, kLegRuleCases);
    EXPECT_THAT(LegFares(*this, session_, "東", "西", "1050"), ElementsAre("本線 /"));
    EXPECT_THAT(ExportWarnings(),
                ElementsAre("norvel-server: fare_products.txt: 1 row in another currency than yen (TWD) is left out; "
                            "their rides show no fare"));
}

// The same fares with a row in each file that cannot be read.
class TBrokenLegRulesFeed : public TLegRulesFeed {
public:
    TBrokenLegRulesFeed() {
        Write("rider_categories.txt", "rider_category_id,rider_category_name,is_default_fare_category\n"
                                      "adult,大人,1\nchild,小児,0\n,名無し,1\n");
        Write("fare_media.txt",
              "fare_media_id,fare_media_name,fare_media_type\ncash,現金,0\ncard,ICカード,2\ncoin,硬貨,9\n");
        Write("fare_products.txt", "fare_product_id,rider_category_id,fare_media_id,amount,currency\n"
                                   "single,adult,card,180,JPY\nsingle,adult,cash,200,JPY\nsingle,child,cash,100,JPY\n"
                                   "change,,,50,JPY\npeak,,,260,JPY\ntwd,,,45,TWD\nlost,adult,cash,lots,JPY\n");
        Write("stop_areas.txt", "area_id,stop_id\nA1,w\nA2,m\nA3,e\nA9,\n");
        Write("fare_leg_rules.txt",
              "leg_group_id,network_id,from_area_id,to_area_id,fare_product_id,from_timeframe_group_id\n"
              "g1,,A1,A2,single,\ng1,,A2,A3,single,\n,,A3,A1,twd,\ng1,,A1,A2,peak,morning\ng1,,A1,A3,,\n");
        Write("timeframes.txt", "timeframe_group_id,start_time,end_time,service_id\nmorning,07:00:00,08:30:00,all\n"
                                "morning,7am,,all\n");
        Write("fare_transfer_rules.txt", "from_leg_group_id,to_leg_group_id,transfer_count,duration_limit,"
                                         "duration_limit_type,fare_transfer_type,fare_product_id\n"
                                         "g1,g1,1,1800,0,0,change\ng1,g1,1,1800,0,9,\n");
    }
};

class BrokenLegRuleFares : public TExportedFaresOf<TBrokenLegRulesFeed> {};

// A row that cannot be read costs that row, told, and the feed's other rows price as before.
TEST_F(BrokenLegRuleFares, CostTheRowThatCannotBeRead) {
    ExpectFares(*this, kLegRuleCases);
    std::vector<std::string> told;
    for (const QString& warning : ExportWarnings(".txt:"))
        told.push_back(warning.toStdString());
    EXPECT_THAT(
        told,
        ElementsAre(
            "norvel-server: stop_areas.txt:5: stop_id is empty; the row is left out",
            "norvel-server: fare_media.txt:4: fare_media_type \"9\" is not a whole number from 0 to 4; the row is left "
            "out",
            "norvel-server: rider_categories.txt:4: rider_category_id is empty; the row is left out",
            "norvel-server: fare_products.txt:8: amount \"lots\" is not a number from -1e+06 to 1e+06; its legs show "
            "no fare",
            "norvel-server: fare_products.txt: 1 row in another currency than yen (TWD) is left out; their rides show "
            "no fare",
            "norvel-server: timeframes.txt:3: start_time \"7am\" is not a time up to 72:00:00; the row is left out",
            "norvel-server: fare_leg_rules.txt:6: fare_product_id is empty; the row is left out",
            "norvel-server: fare_transfer_rules.txt:3: fare_transfer_type \"9\" is not a whole number from 0 to 2; the "
            "row is left out"));
}

// The same fares where both routes belong to one network whose changes fare_leg_join_rules.txt joins into one leg,
// which a rule from 西 to 東 prices at 250.
class TJoinedLegsFeed : public TLegRulesFeed {
public:
    TJoinedLegsFeed() {
        Write("routes.txt", "route_id,route_long_name,route_type,network_id\nr,本線,3,metro\ns,支線,3,metro\n");
        Write("fare_products.txt", "fare_product_id,rider_category_id,fare_media_id,amount,currency\n"
                                   "single,adult,cash,200,JPY\nchange,,,50,JPY\nthrough,,,250,JPY\n");
        Write("fare_leg_rules.txt", "leg_group_id,network_id,from_area_id,to_area_id,fare_product_id\n"
                                    "g1,,A1,A2,single\ng1,,A2,A3,single\ng2,,A1,A3,through\n");
        Write("fare_leg_join_rules.txt", "from_network_id,to_network_id,from_stop_id,to_stop_id\nmetro,metro,m,m\n");
    }
};

class JoinedLegFares : public TFaresOf<TJoinedLegsFeed> {};

// Legs that the feed joins are priced as one, by the rule from where the first begins to where the last ends, however
// long the change between them; a leg alone keeps its own rule.
TEST_F(JoinedLegFares, PriceTheLegsThatTheFeedJoinsAsOne) {
    const TFareCase cases[] = {
        {"西", "中", "0850", 200, {"本線 200"}},
        {"西", "東", "0850", 250, {"本線 250", "支線 250 same ticket"}},
    };
    ExpectFares(*this, cases);
}

// A pass that the operator sells is priced as passes.txt says; without it the route tells of none, but a pass that
// the rider holds can still be registered.
TEST_F(FeedFares, ShowOnlyThePassesThatTheFeedSells) {
    const TRoute unsold = Best("駅前", "港口", "0900");
    EXPECT_TRUE(unsold.FindCommuterFareList("business")->IsEmpty());
    EXPECT_FALSE(unsold.FindCommuterFareList("business")->CommuterRegistKey.isEmpty());

    feed_.Write("passes.txt", "agency_id,months,single_fares\nkb,1,40\nkb,6,201.5\n");
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    const TRoute sold = Best(session, "駅前", "岬町", "0900");
    std::vector<std::string> terms;
    for (const TCommuterFare& fare : *sold.FindCommuterFareList("business"))
        terms.push_back((fare.Term + ' ' + fare.Fare).toStdString());
    EXPECT_THAT(terms, ElementsAreArray({"1ヶ月 22000", "6ヶ月 110830"})); // 550 yen a ride
}

// With a pass over the first bus, the rest is paid at the feed's fare of what lies outside it.
TEST_F(FeedFares, APassLeavesTheFareOfTheRidesBeyondIt) {
    const TRoute harbour = Best("駅前", "港口", "0900");
    const QString pass = harbour.FindCommuterFareList("business")->CommuterRegistKey;
    const TRoute cape = Best("駅前", "岬町", "0900", pass);
    EXPECT_EQ(cape.Fare, "550");
    EXPECT_EQ(cape.ExceptCommuterFare, "300");
    // The stretch beyond a shorter pass pays the zone fare from where the pass ends (by distance it would be 150).
    const QString shorter = Best("駅前", "中町", "0900").FindCommuterFareList("business")->CommuterRegistKey;
    EXPECT_EQ(Best("駅前", "港口", "0900", shorter).ExceptCommuterFare, "250");
}

TEST_F(FeedFares, TheExportTellsHowManyPairsTheRulesLeaveToTheDistance) {
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed_.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    EXPECT_EQ(server.exitCode(), 0);
    // The feed has no readings, whose guesses the export tells after it.
    EXPECT_EQ(QString::fromUtf8(server.readAllStandardError()).section('\n', 0, 0),
              "norvel-server: fare_rules.txt gives no fare for 3 pairs of stops; they are priced by distance");
}

} // namespace
} // namespace norvel
