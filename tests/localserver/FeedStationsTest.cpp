#include "localserver/FeedFolder.h"
#include "localserver/routing/Planner.h"

namespace norvel::localserver {
namespace {

using testing::ElementsAre;

QString Clock(int minutes) {
    return QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'));
}

// The best route between two stations on a Wednesday: "9:50-10:10 1 300" (departure, arrival, changes and fare),
// with its legs as "from-to" by station name; "none" when there is none.
struct TBest {
    QString Summary;
    QStringList Legs;
};

TBest Best(const TNetwork& network, const QString& from, const QString& to, int time,
           TTiming timing = TTiming::Departure) {
    const TQuery query{
        {2025, 6, 11}, {{network.FindStationNamed(from).value()}},   {{network.FindStationNamed(to).value()}}, {},
        false,         std::vector<bool>(network.Lines.size(), true)};
    const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Timing = timing, .Time = time});
    if (routes.empty())
        return {"none", {}};
    const TPlannedRoute& route = routes.front();
    TBest best{Clock(route.Legs.front().Departure) + '-' + Clock(route.Legs.back().Arrival) + ' ' +
                   QString::number(route.Changes()) + ' ' + QString::number(route.Fare.Total()),
               {}};
    for (const TLeg& leg : route.Legs)
        best.Legs += network.Stations[leg.From].Name + '-' + network.Stations[leg.To].Name + ' ' +
                     Clock(leg.Departure) + '-' + Clock(leg.Arrival);
    return best;
}

QStringList StationNames(const TNetwork& network) {
    QStringList names;
    for (const TNetStation& station : network.Stations)
        names += station.Name;
    return names;
}

// A tram line as its operator publishes it: one route without a name, a transfers.txt of its header alone, a pole
// for each direction at each stop, a zone for each stop and fares by pairs of zones.
class TTramFeed : public TFeedFolder {
public:
    TTramFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_timezone\nL,海風ライトレール,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                           "a1,港駅東口,36.5500,139.9000,Z1\na2,港駅東口,36.5501,139.9002,Z1\n"
                           "b1,清陵高校前,36.5500,139.9200,Z2\nb2,清陵高校前,36.5502,139.9201,Z2\n"
                           "c1,芳賀台,36.5500,139.9400,Z3\nc2,芳賀台,36.5501,139.9401,Z3\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n1,L,,,0\n");
        Write("trips.txt", "route_id,service_id,trip_id,direction_id\n1,all,out,0\n1,all,back,1\n");
        WriteStopTimes("out,9:00:00,9:00:00,a1,1\nout,9:08:00,9:08:00,b1,2\nout,9:16:00,9:16:00,c1,3\n"
                       "back,9:30:00,9:30:00,c2,1\nback,9:38:00,9:38:00,b2,2\nback,9:46:00,9:46:00,a2,3\n");
        Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n");
        Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\n"
                                     "f200,200,JPY,0,0\nf300,300,JPY,0,0\n");
        Write("fare_rules.txt", "fare_id,origin_id,destination_id\nf200,Z1,Z2\nf200,Z2,Z1\nf200,Z2,Z3\n"
                                "f200,Z3,Z2\nf300,Z1,Z3\nf300,Z3,Z1\n");
    }
};

TEST(FeedStations, ATramFeedExportsWithOneWarningAndAStationForEachStop) {
    const TTramFeed feed;
    QStringList warnings;
    const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
    EXPECT_THAT(warnings, ElementsAre("routes.txt:2: route_short_name and route_long_name of route_id \"1\" are empty; "
                                      "it is named \"海風ライトレール　路面電車\""));
    EXPECT_THAT(StationNames(network), ElementsAre("港駅東口", "清陵高校前", "芳賀台"));
    ASSERT_EQ(network.Lines.size(), 1);
    EXPECT_EQ(network.Lines[0].Name, "海風ライトレール　路面電車");
    EXPECT_EQ(CountPairsPricedByDistance(network), 0);
    // Riders board where they stand, in either direction, and pay the fare of their zones.
    EXPECT_EQ(Best(network, "清陵高校前", "港駅東口", 9 * 60 + 5).Summary, "9:38-9:46 0 200");
    EXPECT_EQ(Best(network, "港駅東口", "芳賀台", 8 * 60 + 50).Summary, "9:00-9:16 0 300");
    EXPECT_EQ(Best(network, "芳賀台", "清陵高校前", 9 * 60 + 20).Summary, "9:30-9:38 0 200");

    // Nothing of transfers.txt decides what a station is: absent, or with rows of other stops.
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\na1,a2,2,120\n");
    EXPECT_THAT(StationNames(feed.Load()), ElementsAre("港駅東口", "清陵高校前", "芳賀台"));
    QFile::remove(QDir(feed.Path()).filePath("transfers.txt"));
    EXPECT_THAT(StationNames(feed.Load()), ElementsAre("港駅東口", "清陵高校前", "芳賀台"));
}

// Parent stations of one name stay apart unless transfers.txt joins them, though they lie near each other, and get a
// walk between them by distance; poles without a parent join a namesake parent station within reach, and only one.
TEST(FeedStations, JoinPolesToTheirNamesakesAndKeepParentStationsAsTheFeedGivesThem) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "S1,14 St,40.7380,-74.0000,1,\ns1,14 St,40.7380,-74.0000,0,S1\n"
                            "S2,14 St,40.7382,-73.9970,1,\ns2,14 St,40.7382,-73.9970,0,S2\n" // 250 m east
                            "p,14 St,40.7381,-73.9972,0,\n"                                  // a pole beside the second
                            "x,8 Av,40.7500,-74.0000,0,\n");
    feed.Write("routes.txt", "route_id,route_short_name,route_long_name,route_type\nA,A,8 Avenue Express,1\n"
                             "L,L,14 St-Canarsie Local,1\nM,M14,M14 Crosstown,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nA,all,a\nL,all,l\nM,all,m\n");
    feed.WriteStopTimes("a,8:00:00,8:00:00,x,1\na,8:05:00,8:05:00,s1,2\nl,8:10:00,8:10:00,s2,1\n"
                        "l,8:20:00,8:20:00,x,2\nm,8:30:00,8:30:00,p,1\nm,8:40:00,8:40:00,x,2\n");
    for (const QByteArray& transfers : {QByteArray(), QByteArray("from_stop_id,to_stop_id,transfer_type\n")}) {
        if (transfers.isEmpty())
            QFile::remove(QDir(feed.Path()).filePath("transfers.txt"));
        else
            feed.Write("transfers.txt", transfers);
        const TNetwork network = feed.Load();
        ASSERT_EQ(network.Stations.size(), 3);
        const auto startOf = [&](int line) {
            return std::ranges::find(network.Patterns, line, [](const TPattern& each) { return each.Calls[0].Line; })
                ->Calls[0];
        };
        EXPECT_EQ(startOf(2).Station, startOf(1).Station); // the pole's bus leaves from the second station
        const std::vector<TWalk>& walks = network.Stations[0].WalksOut;
        ASSERT_EQ(walks.size(), 1);
        EXPECT_EQ(walks[0].Station, 1);
        // 250 m to the platform of the second station, and a little less to the pole beside it.
        EXPECT_EQ(walks[0].MinutesAt(TWalk::kAnyPlace, startOf(1).Place), 7);
        EXPECT_EQ(walks[0].MinutesAt(TWalk::kAnyPlace, startOf(2).Place), 6);
    }
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nS1,S2,2,240\n");
    const TNetwork joined = feed.Load();
    EXPECT_EQ(joined.Stations.size(), 2);
    EXPECT_EQ(joined.Stations[0].ChangeMinutes, 4);

    QStringList lines;
    for (const TNetLine& line : joined.Lines)
        lines += line.Name;
    EXPECT_THAT(lines, ElementsAre("A　8　Avenue　Express", "L　14　St-Canarsie　Local", "M14　Crosstown"));
}

// A feed of buses that makes a parent station of each pole still has one stop where riders see one; stops of the
// feed's own making, each of several poles, stay as it gives them.
TEST(FeedStations, JoinTheParentStationsOfABusFeedAsPoles) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "A,八丁平,42.3618,141.0048,1,\na,八丁平,42.3618,141.0048,0,A\n"
                            "B,八丁平,42.3627,141.0053,1,\nb,八丁平,42.3627,141.0053,0,B\n"
                            "z,東町,42.3700,141.0100,0,\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,八丁平線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,out\nr,all,back\n");
    feed.WriteStopTimes("out,8:00:00,8:00:00,a,1\nout,8:10:00,8:10:00,z,2\n"
                        "back,9:00:00,9:00:00,z,1\nback,9:10:00,9:10:00,b,2\n");
    EXPECT_THAT(StationNames(feed.Load()), ElementsAre("八丁平", "東町"));

    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "A,八丁平,42.3618,141.0048,1,\na,八丁平,42.3618,141.0048,0,A\n"
                            "a2,八丁平,42.3619,141.0049,0,A\nB,八丁平,42.3627,141.0053,1,\n"
                            "b,八丁平,42.3627,141.0053,0,B\nb2,八丁平,42.3628,141.0054,0,B\n"
                            "z,東町,42.3700,141.0100,0,\n");
    const TNetwork apart = feed.Load();
    ASSERT_EQ(apart.Stations.size(), 3);
    EXPECT_EQ(apart.Stations[0].WalksOut.size(), 1); // a walk by distance joins them
}

// A shuttle's feed names as the parent of each pole an id that no row has (1000 for S1000): the poles are served as
// stops of their own, each told once, rather than the whole feed refused for want of them.
TEST(FeedStations, AStopWhoseParentStationIsUnknownStandsOnItsOwn) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "S1000,八草駅,35.1750,137.1064,1,\nS2000,八草キャンパス,35.1843,137.1093,1,\n"
                            "S1010,大学行バスのりば,35.1763,137.1062,0,1000\n"
                            "S2013,バスおりば下,35.1829,137.1109,0,2000\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,シャトルバス,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,a\n");
    feed.WriteStopTimes("a,8:00,8:00,S1010,0\na,8:05,8:05,S2013,1\n");
    QStringList warnings;
    const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
    EXPECT_THAT(warnings, ElementsAre("stops.txt:4: parent_station \"1000\" is unknown; the stop stands on its own "
                                      "(and 1 more like it)",
                                      "stops.txt:2: no trip calls at stop_id \"S1000\"; the stop is left out "
                                      "(and 1 more like it)"));
    // The parent stations that lost their poles are no place to travel from or to.
    EXPECT_FALSE(network.FindStationNamed("八草駅"));
    EXPECT_THAT(Best(network, "大学行バスのりば", "バスおりば下", 7 * 60 + 50).Legs,
                ElementsAre("大学行バスのりば-バスおりば下 8:00-8:05"));
}

// Namesakes are told apart by what all the lines of each share: one line's name, or the letters of several.
TEST(FeedStations, NameAJoinedStationByWhatAllItsPlacesShare) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "P,14 St,40.7370,-73.9970,1,\np1,14 St,40.7370,-73.9970,0,P\n"
                            "Q,14 St,40.7380,-74.0000,1,\nq1,14 St,40.7380,-74.0000,0,Q\n"
                            "R,14 St,40.7378,-73.9960,1,\nr1,14 St,40.7378,-73.9960,0,R\n"
                            "x,8 Av,40.7500,-74.0000,0,\n");
    // P and R are one station by the feed's row; Q stays apart.
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nP,R,2,180\n");
    feed.Write("routes.txt", "route_id,route_short_name,route_long_name,route_type\nF,F,Queens Blvd Express,1\n"
                             "M,M,Queens Blvd Local,1\nL,L,14 St-Canarsie Local,1\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nF,all,f\nM,all,m\nL,all,l\n");
    feed.WriteStopTimes("f,8:00:00,8:00:00,x,1\nf,8:05:00,8:05:00,p1,2\nm,8:10:00,8:10:00,r1,1\n"
                        "m,8:20:00,8:20:00,x,2\nl,8:30:00,8:30:00,q1,1\nl,8:40:00,8:40:00,x,2\n");
    EXPECT_THAT(StationNames(feed.Load()), ElementsAre("14　St(F・M)", "14　St(L　14　St-Canarsie　Local)", "8　Av"));
}

// Namesakes that only their routes tell apart are told by a few of them, those that call at the other first, in the
// order of their numbers, and a mark where more call there.
TEST(FeedStations, TellBusStopsApartByAFewOfTheirRoutes) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nx,市役所前,35.690,139.700\n"
                            "y,市役所前,35.710,139.700\nz,中央駅,35.700,139.720\n");
    feed.Write("routes.txt", "route_id,route_short_name,route_type\n101,101,3\n12,12,3\n3,3,3\n40,40,3\n9,9,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n101,all,101\n12,all,12\n3,all,3\n40,all,40x\n"
                            "40,all,40y\n9,all,9\n");
    QByteArray times;
    for (const char* trip : {"101", "12", "3", "40x", "40y", "9"})
        times += QByteArray(trip) + ",8:00:00,8:00:00," + (QByteArray(trip) == "40y" || trip[0] == '9' ? "y" : "x") +
                 ",1\n" + trip + ",8:10:00,8:10:00,z,2\n";
    feed.WriteStopTimes(times);
    EXPECT_THAT(StationNames(feed.Load()), ElementsAre("市役所前(3・12・101…)", "市役所前(9…)", "中央駅"));
}

// A line is named by its letter and its name, unless the name begins with the letter as a word. Blanks are stored
// in full width.
TEST(FeedStations, ALineKeepsItsLetter) {
    const struct {
        const char* Short;
        const char* Long;
        const char* Name;
    } cases[] = {
        {"A", "8 Avenue Express", "A　8　Avenue　Express"},
        {"E", "Eighth", "E　Eighth"},
        {"S", "42 St Shuttle", "S　42　St　Shuttle"},
        {"L", "L Line", "L　Line"},
        {"G", "銀座線", "G　銀座線"},
        {"都01", "都01 渋谷駅前～新橋駅前", "都01　渋谷駅前～新橋駅前"},
        {"1", "1系統", "1系統"},
        {"1", "14系統", "1　14系統"},
        {"快速", "", "快速"},
    };
    const TFeedFolder feed;
    QByteArray routes = "route_id,route_short_name,route_long_name,route_type\n";
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    for (int index = 0; const auto& each : cases) {
        const QByteArray id = QByteArray::number(index++);
        routes += id + ',' + each.Short + ',' + each.Long + ",3\n";
        trips += id + ",all," + id + '\n';
        times += id + ",8:00:00,8:00:00,w,1\n" + id + ",8:10:00,8:10:00,e,2\n";
    }
    feed.Write("routes.txt", routes);
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    const TNetwork network = feed.Load();
    ASSERT_EQ(network.Lines.size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(network.Lines[index].Name, cases[index].Name) << cases[index].Short << ' ' << cases[index].Long;
}

// A route without a name takes its description or family, else its operator's with its kind; one line tells them all.
TEST(FeedStations, NameRoutesWithoutNamesAsRidersKnowThem) {
    const TFeedFolder feed;
    feed.Write("routes.txt", "route_id,route_short_name,route_long_name,route_type,route_desc,jp_parent_route_id\n"
                             "r1,,,3,市内循環,\nr2,,,3,,北部線\nr3,,,3,,\nr4,,,1,,\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr1,all,1\nr2,all,2\nr3,all,3\nr4,all,4\n");
    QByteArray times;
    for (const char* trip : {"1", "2", "3", "4"})
        times += QByteArray(trip) + ",8:00:00,8:00:00,w,1\n" + trip + ",8:05:00,8:05:00,m,2\n" + trip +
                 ",8:10:00,8:10:00,e,3\n";
    feed.WriteStopTimes(times);
    QStringList warnings;
    const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
    QStringList lines;
    for (const TNetLine& line : network.Lines)
        lines += line.Name;
    EXPECT_THAT(lines, ElementsAre("市内循環", "北部線", "海風鉄道　バス", "海風鉄道　地下鉄"));
    EXPECT_THAT(warnings, ElementsAre("routes.txt:2: route_short_name and route_long_name of route_id \"r1\" are "
                                      "empty; it is named \"市内循環\"; 3 more routes have no names either"));
}

// Stops P and Q are one station X, R is Y: walks P-Q 60 s, P-R 300 s, Q-R 120 s. A train reaches Q at 10:00, and
// trains leave R at 10:03 and 10:20: the walk from Q takes Q's time, so the first is caught.
TEST(FeedStations, AWalkTakesTheTimeOfTheStopItLeavesFrom) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\ns,始,35.0,139.0\np,X,35.1,139.0\n"
                            "q,X,35.1003,139.0\nr,Y,35.1030,139.0\ng,終,35.2,139.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\n1,一号線,2\n2,二号線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n1,all,in\n2,all,early\n2,all,late\n");
    feed.WriteStopTimes("in,9:50:00,9:50:00,s,1\nin,10:00:00,10:00:00,q,2\n"
                        "early,10:03:00,10:03:00,r,1\nearly,10:10:00,10:10:00,g,2\n"
                        "late,10:20:00,10:20:00,r,1\nlate,10:27:00,10:27:00,g,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                "p,q,2,60\np,r,2,300\nq,r,2,120\n");
    const TNetwork network = feed.Load();
    ASSERT_EQ(network.Stations.size(), 4);
    const TBest best = Best(network, "始", "終", 9 * 60 + 50);
    EXPECT_EQ(best.Summary.section(' ', 0, 1), "9:50-10:10 1");
    EXPECT_THAT(best.Legs, ElementsAre("始-X 9:50-10:00", "X-Y 10:00-10:02", "Y-終 10:03-10:10"));

    // From P the walk takes P's five minutes, and the 10:20 is the first that it catches.
    feed.WriteStopTimes("in,9:50:00,9:50:00,s,1\nin,10:00:00,10:00:00,p,2\n"
                        "early,10:03:00,10:03:00,r,1\nearly,10:10:00,10:10:00,g,2\n"
                        "late,10:20:00,10:20:00,r,1\nlate,10:27:00,10:27:00,g,2\n");
    EXPECT_EQ(Best(feed.Load(), "始", "終", 9 * 60 + 50).Summary.section(' ', 0, 1), "9:50-10:27 1");

    // A search by arrival, and the search back that tightens one by departure, find the walk from where the ride
    // ends only once they have come to that ride: the 9:50 reaches P too late for the 10:03, the 9:40 reaches Q in
    // time.
    feed.WriteStopTimes("in,9:50:00,9:50:00,s,1\nin,10:00:00,10:00:00,p,2\n"
                        "sooner,9:40:00,9:40:00,s,1\nsooner,9:55:00,9:55:00,q,2\n"
                        "early,10:03:00,10:03:00,r,1\nearly,10:10:00,10:10:00,g,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n1,all,in\n1,all,sooner\n2,all,early\n");
    const TNetwork both = feed.Load();
    for (const TBest& found :
         {Best(both, "始", "終", 10 * 60 + 15, TTiming::Arrival), Best(both, "始", "終", 9 * 60 + 35)})
        EXPECT_THAT(found.Legs, ElementsAre("始-X 9:40-9:55", "X-Y 9:55-9:57", "Y-終 10:03-10:10"));
}

// Of two ways equal in all else, the one that walks less is shown, each walk counted from the stop it leaves.
TEST(FeedStations, TheWayThatWalksLessFromItsStopComesFirst) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\ns,始,35.0,139.0\np,X,35.1,139.0\n"
                            "q,X,35.1,139.0\nr,Y,35.1030,139.0\ng,終,35.2,139.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\n1,一号線,2\n2,二号線,2\n3,三号線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n1,all,byP\n3,all,byQ\n2,all,on\n");
    feed.WriteStopTimes("byP,9:50:00,9:50:00,s,1\nbyP,10:00:00,10:00:00,p,2\n"
                        "byQ,9:50:00,9:50:00,s,1\nbyQ,10:00:00,10:00:00,q,2\n"
                        "on,10:20:00,10:20:00,r,1\non,10:30:00,10:30:00,g,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                "p,q,2,60\np,r,2,300\nq,r,2,120\n");
    const TNetwork network = feed.Load();
    const TQuery query{
        {2025, 6, 11}, {{network.FindStationNamed("始").value()}},   {{network.FindStationNamed("終").value()}}, {},
        false,         std::vector<bool>(network.Lines.size(), true)};
    const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = 9 * 60 + 45});
    ASSERT_GE(routes.size(), 1);
    EXPECT_EQ(network.Lines[routes[0].Legs.front().Line].Name, "三号線");
    for (const TPlannedRoute& route : routes)
        EXPECT_NE(network.Lines[route.Legs.front().Line].Name, "一号線");
}

// Two operators' feeds in one folder: the transfers.txt of one rules its own changes, and the kerbs of a street that
// each serves are joined by a walk all the same, unless a row rules that walk out.
TEST(FeedStations, AFolderOfTwoFeedsWalksBetweenTheirStops) {
    TFeedFolder feed;
    feed.Write("agency.txt", "agency_id,agency_name\nR,海風鉄道\nB,みなとバス\n");
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "K,北駅,35.0,139.0,1,\nk1,北駅1番線,35.0,139.0,0,K\nk2,北駅2番線,35.0,139.0,0,K\n"
                            "m,南駅,35.1,139.0,0,\nb,北駅前,35.0008,139.0,0,\nz,港,35.0008,139.1,0,\n");
    feed.Write("routes.txt", "route_id,agency_id,route_long_name,route_type\nr,R,本線,2\nbus,B,港線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nbus,all,u\n");
    feed.WriteStopTimes("t,8:00:00,8:00:00,m,1\nt,8:10:00,8:10:00,k1,2\n"
                        "u,8:16:00,8:16:00,b,1\nu,8:40:00,8:40:00,z,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nk1,k2,2,180\n");
    EXPECT_THAT(Best(feed.Load(), "南駅", "港", 7 * 60 + 50).Legs,
                ElementsAre("南駅-北駅 8:00-8:10", "北駅-北駅前 8:10-8:14", "北駅前-港 8:16-8:40"));
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nk1,k2,2,180\nK,b,3,\n");
    EXPECT_EQ(Best(feed.Load(), "南駅", "港", 7 * 60 + 50).Summary, "none");
}

} // namespace
} // namespace norvel::localserver
