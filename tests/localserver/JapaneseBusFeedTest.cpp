#include "localserver/FeedFolder.h"
#include "localserver/SampleClient.h"
#include "localserver/routing/Planner.h"
#include "stations/queries/BusQueries.h"

#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAre;

// A city bus operator's feed in the shape that Japanese operators publish: a pole (のりば) for each direction at each
// stop without a parent station, readings of the parts of names in the older form of translations.txt, and the
// offices that run the trips.
class TPoleFeed : public localserver::TFeedFolder {
public:
    TPoleFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_timezone,agency_phone\nK,臨海交通,Asia/Tokyo,044-111-1111\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                           "w57,川崎駅西口57番のりば,35.5310,139.6960\nw58,川崎駅西口58番のりば,35.5312,139.6962\n"
                           "s1,末吉橋１番のりば,35.5400,139.6900\ns2,末吉橋２番のりば,35.5401,139.6902\n"
                           "t1,尻手駅前１番のりば,35.5500,139.6850\nt2,尻手駅前２番のりば,35.5502,139.6853\n"
                           "y,矢向駅前,35.5600,139.6800\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                            "r1,K,川51,,3\nr2,K,川52,,3\n");
        Write("trips.txt", "route_id,service_id,trip_id,jp_office_id\nr1,all,a,O1\nr2,all,b,O1\nr2,all,c,O1\n");
        // At 尻手駅前 the bus of 川52 leaves the other pole one minute after the first arrives, and again at 8:25.
        WriteStopTimes(
            "a,8:00:00,8:00:00,w57,1\na,8:10:00,8:10:00,s1,2\na,8:20:00,8:20:00,t1,3\n"
            "b,8:21:00,8:21:00,t2,1\nb,8:31:00,8:31:00,y,2\nc,8:25:00,8:25:00,t2,1\nc,8:35:00,8:35:00,y,2\n");
        Write("translations.txt",
              "trans_id,lang,translation\n末吉橋,ja-Hrkt,すえよしばし\n番のりば,ja-Hrkt,ばんのりば\n"
              "川崎駅西口,ja-Hrkt,かわさきえきにしぐち\n");
        Write("office_jp.txt", "office_id,office_name,office_url,office_phone\nO1,神明町営業所,,044-222-2222\n");
    }
};

TEST(PoleFeed, MakesOneStopOfItsPolesReadAsTheFeedReadsItsParts) {
    const TPoleFeed feed;
    const localserver::TNetwork network = feed.Load();
    QStringList stations;
    for (const localserver::TNetStation& station : network.Stations)
        stations += station.Name + ' ' + station.Reading.section(';', 0, 0);
    EXPECT_THAT(stations.mid(0, 2), ElementsAre("川崎駅西口 かわさきえきにしぐち", "末吉橋 すえよしばし"));
    EXPECT_EQ(stations.size(), 4);
    // The poles' own names are other names of their stop, read from the feed's parts too.
    EXPECT_TRUE(network.Stations[1].Aliases.split(';').contains("末吉橋１番のりば"));
    EXPECT_TRUE(network.Stations[1].Reading.split(';').contains("すえよしばしいちばんのりば"))
        << network.Stations[1].Reading.toStdString();
    // What the dictionary had a share in is listed for the user to check: the poles' numbers, and the stop that the
    // feed reads no part of.
    QStringList guessed;
    for (const localserver::TGuessedReading& each : network.GuessedReadings)
        guessed += each.Name + ' ' + each.Reading;
    EXPECT_TRUE(guessed.contains("末吉橋１番のりば すえよしばしいちばんのりば")) << guessed.join(',').toStdString();
    EXPECT_EQ(guessed.filter("末吉橋").size(), 2) << guessed.join(',').toStdString();
    EXPECT_EQ(network.Stations[2].Reading.section(';', 0, 0), "しってえきまえ");

    // A change across the road takes the stop's change time, not a walk: the 8:21 is missed, the 8:25 caught.
    const localserver::TQuery query{{2025, 6, 11},
                                    {{network.FindStationNamed("川崎駅西口").value()}},
                                    {{network.FindStationNamed("矢向駅前").value()}},
                                    {},
                                    false,
                                    std::vector<bool>(network.Lines.size(), true)};
    const std::vector<localserver::TPlannedRoute> routes = PlanRoutes(network, query, {.Time = 7 * 60 + 50});
    ASSERT_FALSE(routes.empty());
    QStringList legs;
    for (const localserver::TLeg& leg : routes.front().Legs)
        legs += network.Stations[leg.From].Name + '-' + network.Stations[leg.To].Name + ' ' +
                QString::number(leg.Departure) + '-' + QString::number(leg.Arrival);
    EXPECT_THAT(legs, ElementsAre("川崎駅西口-尻手駅前 480-500", "尻手駅前-矢向駅前 505-515"));
}

// A stop's timetable names the pole where its buses leave, and its note the office that runs them, with its
// telephone, not the operator.
TEST(PoleFeed, NamesTheOfficeOfTheTripsInTheTimetable) {
    const TPoleFeed feed;
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    const TDatabase tables(out.path());
    const QString station =
        tables.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered("川崎駅西口")}).Text(0);
    const std::optional<TChoices> stops = ListStationBusStops(tables, station, "1", TBusSet::Ordinary);
    ASSERT_TRUE(stops && !stops->empty());
    const TChoices destinations = ListRouteDestinations(tables, {"1001", "0", stops->at(0).Code});
    ASSERT_FALSE(destinations.empty());

    const TSandbox sandbox;
    const TLocalServer local(sandbox, TLocalServer::kUsualTime, feed.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    THashString params{{"history_off", "1"}};
    session.AddCommonSearchParams(params);
    for (const auto& [key, value] : THashString{{"api", "bus"},
                                                {"FC", "10"},
                                                {"f", "1"},
                                                {"week", "1"},
                                                {"bus", stops->at(0).Code},
                                                {"rut", "1001"},
                                                {"sec_no", "0"},
                                                {"sec", destinations[0].Code}})
        params.Put(key, value);
    TNorikae request(session, params);
    request.Execute();
    const TBusInfo bus = *request.GetResult()->BusInfo;
    EXPECT_EQ(bus.Bus->Nm, "川崎駅西口　57番のりば"); // where the buses of the route leave
    ASSERT_EQ(bus.Ofcs.GetCount(), 1);
    EXPECT_EQ(bus.Ofcs[0].Nm, "神明町営業所");
    EXPECT_EQ(bus.Ofcs[0].Tel, "044-222-2222");
}

// Where the tables of an export say that a station's stops are.
TDatabase ExportedTables(const localserver::TFeedFolder& feed, const QTemporaryDir& out) {
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    EXPECT_TRUE(server.waitForFinished(120'000));
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    return TDatabase(out.path());
}

QString StationCode(const TDatabase& tables, const QString& name) {
    return tables.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered(name)}).Text(0);
}

// The bus window takes the first stop near a station: the station's own, and after it the others by the walk to
// them, nearest first, whatever order the feed gives its stops in.
TEST(NearbyStops, ListTheStationsOwnStopFirstAndTheOthersByTheWalk) {
    localserver::TFeedFolder feed;
    feed.Write("agency.txt", "agency_id,agency_name,agency_timezone\nK,港町バス,Asia/Tokyo\n");
    // 北町 and 東町 lie a walk of 6 minutes from 駅前 (210 m and 200 m), 南町 one of 9 (400 m).
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "s,南町,34.99640,139.0\nn,北町,35.00189,139.0\ne,東町,35.0,139.002193\n"
                            "x,駅前,35.0,139.0\nf,遠町,35.02,139.0\n");
    feed.Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\nr,K,港1,,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,a\n");
    feed.WriteStopTimes("a,8:00:00,8:00:00,s,1\na,8:02:00,8:02:00,n,2\na,8:04:00,8:04:00,e,3\n"
                        "a,8:06:00,8:06:00,x,4\na,8:10:00,8:10:00,f,5\n");
    const QTemporaryDir out;
    const TDatabase tables = ExportedTables(feed, out);
    const auto names = [&](const QString& station) {
        QStringList listed;
        for (const TChoice& stop :
             ListStationBusStops(tables, StationCode(tables, station), "1", TBusSet::Ordinary).value_or(TChoices()))
            listed += stop.Name;
        return listed;
    };
    EXPECT_THAT(names("駅前"), ElementsAre("駅前", "東町", "北町", "南町"));
    EXPECT_THAT(names("北町"), ElementsAre("北町", "駅前", "東町"));
    EXPECT_THAT(names("遠町"), ElementsAre("遠町"));
}

// An airport is listed first where it lies, and elsewhere after the airports nearer the station.
TEST(NearbyStops, ListAnAirportFirstWhereItLiesAndElsewhereTheNearerFirst) {
    localserver::TFeedFolder feed;
    feed.Write("agency.txt",
               "agency_id,agency_name,agency_timezone\nA,北海航空,Asia/Tokyo\nL,空港リムジン,Asia/Tokyo\n");
    feed.Write("operators.txt", "agency_id,bus_search\nL,airport\n");
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "q,南空港,34.8,139.0\np,北空港,35.0,139.0\ns,市役所,35.1,139.0\n");
    feed.Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                             "air,A,,北海航空,1100\nl1,L,,北空港線,3\nl2,L,,南空港線,3\nl3,L,,空港連絡線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nair,all,f\nl1,all,a\nl2,all,b\nl3,all,c\n");
    feed.WriteStopTimes("f,8:00:00,8:00:00,p,1\nf,8:40:00,8:40:00,q,2\n"
                        "a,7:00:00,7:00:00,s,1\na,7:30:00,7:30:00,p,2\n"
                        "b,7:00:00,7:00:00,s,1\nb,8:00:00,8:00:00,q,2\n"
                        "c,10:00:00,10:00:00,p,1\nc,10:30:00,10:30:00,q,2\n");
    const QTemporaryDir out;
    const TDatabase tables = ExportedTables(feed, out);
    const QString company = tables.FirstRow("SELECT DJ0_COL1 FROM DJ000001").Text(0);
    const auto names = [&](const QString& station) {
        QStringList listed;
        for (const TChoice& stop : ListAirportStops(tables, company, StationCode(tables, station)).value_or(TChoices()))
            listed += stop.Name;
        return listed;
    };
    EXPECT_THAT(names("市役所"), ElementsAre("北空港", "南空港"));
    EXPECT_THAT(names("北空港"), ElementsAre("北空港", "南空港"));
    EXPECT_THAT(names("南空港"), ElementsAre("南空港", "北空港"));
}

} // namespace
} // namespace norvel
