#include "localserver/FeedFolder.h"
#include "localserver/routing/Planner.h"
#include "localserver/routing/Raptor.h"
#include "localserver/routing/Retiming.h"

namespace norvel::localserver {
namespace {

using testing::ElementsAre;

QString Clock(int minutes) {
    return QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'));
}

// The best route between two stations named in a feed on a Wednesday, as "9:00-9:16 1" (departure, arrival and
// changes); "none" when there is none.
QString Best(const TNetwork& network, const QString& from, const QString& to, int time,
             TTiming timing = TTiming::Departure) {
    const TQuery query{
        {2025, 6, 11}, {{network.FindStationNamed(from).value()}},   {{network.FindStationNamed(to).value()}}, {},
        false,         std::vector<bool>(network.Lines.size(), true)};
    const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Timing = timing, .Time = time});
    if (routes.empty())
        return "none";
    const TPlannedRoute& route = routes.front();
    return Clock(route.Legs.front().Departure) + '-' + Clock(route.Legs.back().Arrival) + ' ' +
           QString::number(route.Changes());
}

// Two lines without direction_id. On the loop 環状線 trips 31 and 32 form one block; 32 meets the loop's stations in
// the reverse order of 31, although the train goes on round it. On 谷線 trip 42 goes back the way that 41 came, and
// passengers cannot board it at 坂 on its way back.
TFeedFolder ThroughFeed() {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "a,東町,35.00,139.00\nb,北町,35.02,139.02\nc,西町,35.00,139.04\nd,南町,34.98,139.02\n"
                            "e,谷口,35.10,139.30\nf,坂,35.10,139.33\ng,峠,35.10,139.36\nh,湯元,35.13,139.33\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nloop,環状線,2\nvalley,谷線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id,block_id\nloop,all,31,x\nloop,all,32,x\nloop,all,33,\n"
                            "valley,all,41,y\nvalley,all,42,y\nvalley,all,43,\n");
    feed.WriteStopTimes("31,9:00:00,9:00:00,a,1,0,0\n31,9:05:00,9:05:00,b,2,0,0\n31,9:10:00,9:10:00,c,3,0,0\n"
                        "32,9:11:00,9:11:00,c,1,0,0\n32,9:16:00,9:16:00,d,2,0,0\n32,9:21:00,9:21:00,a,3,0,0\n"
                        "33,9:41:00,9:41:00,c,1,0,0\n33,9:46:00,9:46:00,d,2,0,0\n33,9:51:00,9:51:00,a,3,0,0\n"
                        "41,9:00:00,9:00:00,e,1,0,0\n41,9:05:00,9:05:00,f,2,0,0\n41,9:10:00,9:10:00,g,3,0,0\n"
                        "42,9:12:00,9:12:00,g,1,0,0\n42,9:17:00,9:17:00,f,2,1,0\n42,9:22:00,9:22:00,h,3,0,0\n"
                        "43,9:42:00,9:42:00,g,1,0,0\n43,9:47:00,9:47:00,f,2,1,0\n43,9:52:00,9:52:00,h,3,0,0\n");
    return feed;
}

TEST(ThroughTrains, RunOnRoundALoopButNotWhereTheyTurnBack) {
    const TNetwork network = ThroughFeed().Load();
    // Round the loop in the same train, instead of a change at 西町 to the next one.
    EXPECT_EQ(Best(network, "北町", "南町", 9 * 60), "9:05-9:16 0");
    // At 峠 the train turns back: staying on it to 湯元 would be a ride out and back, so there is a change, which
    // the 3 minutes of 峠 make the next train's.
    EXPECT_EQ(Best(network, "谷口", "湯元", 9 * 60), "9:00-9:52 1");

    // The timetables of the loop still tell its two halves apart, and the map knows it as a loop.
    const TNetLine& loop = network.Lines[network.FindLine(1001).value()];
    EXPECT_TRUE(loop.IsLoop);
    const int west = network.FindStationNamed("西町").value();
    EXPECT_EQ(network.Departures(west, 0, 0).size() + network.Departures(west, 0, 1).size(), 2u);
}

// A block is one vehicle from trip to trip, however long it stands at the end of one: on the loop 環状線 the bus
// waits 15 minutes at 西町. On 川線 the bus of 41 goes from 終点 to the depot, and runs 42 from there: the 43 that
// leaves 終点 later is another bus, though the feed gives it the same block.
TEST(ThroughTrains, RunOnAsTheirBlockSaysHoweverLongTheyWait) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "a,東町,35.00,139.00\nb,北町,35.02,139.02\nc,西町,35.00,139.04\nd,南町,34.98,139.02\n"
                            "p,本町,35.10,139.30\nm,堤,35.10,139.35\nt,終点,35.10,139.36\nu,車庫,35.20,139.50\n"
                            "z,新町,35.13,139.38\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nloop,環状線,3\nriver,川線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id,block_id\nloop,all,31,x\nloop,all,32,x\n"
                            "river,all,41,y\nriver,all,42,y\nriver,all,43,y\n");
    feed.WriteStopTimes("31,9:00:00,9:00:00,a,1,0,0\n31,9:05:00,9:05:00,b,2,0,0\n31,9:10:00,9:10:00,c,3,0,0\n"
                        "32,9:25:00,9:25:00,c,1,0,0\n32,9:30:00,9:30:00,d,2,0,0\n32,9:35:00,9:35:00,a,3,0,0\n"
                        "41,9:00:00,9:00:00,p,1,0,0\n41,9:08:00,9:08:00,m,2,0,0\n41,9:10:00,9:10:00,t,3,0,0\n"
                        "42,9:20:00,9:20:00,u,1,0,0\n42,9:35:00,9:35:00,z,2,0,0\n"
                        "43,9:40:00,9:40:00,t,1,0,0\n43,9:45:00,9:45:00,z,2,0,0\n");
    const TNetwork network = feed.Load();
    EXPECT_EQ(Best(network, "北町", "南町", 9 * 60), "9:05-9:30 0");
    EXPECT_EQ(Best(network, "堤", "新町", 9 * 60), "9:08-9:45 1");
}

// Only a line that is all ring is a loop, which the map closes and whose timetables look round it.
TEST(ThroughTrains, MakeALoopOnlyOfARing) {
    const struct {
        const char* Case;
        QByteArray Trips;
        QByteArray StopTimes;
        bool IsLoop;
    } cases[] = {
        {"a ring", "t1,",
         "t1,9:00:00,9:00:00,a,1\nt1,9:05:00,9:05:00,b,2\nt1,9:10:00,9:10:00,c,3\n"
         "t1,9:15:00,9:15:00,a,4\n",
         true},
        {"a trip out and back", "t1,",
         "t1,9:00:00,9:00:00,a,1\nt1,9:05:00,9:05:00,b,2\nt1,9:10:00,9:10:00,c,3\n"
         "t1,9:15:00,9:15:00,b,4\nt1,9:20:00,9:20:00,a,5\n",
         false},
        {"a branch that ends in a ring", "t1,\nr,all,t2,",
         "t1,9:00:00,9:00:00,a,1\nt1,9:05:00,9:05:00,b,2\nt1,9:10:00,9:10:00,c,3\n"
         "t2,9:20:00,9:20:00,c,1\nt2,9:25:00,9:25:00,d,2\nt2,9:30:00,9:30:00,e,3\nt2,9:35:00,9:35:00,f,4\n"
         "t2,9:40:00,9:40:00,c,5\n",
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        TFeedFolder feed;
        feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,一丁目,35.00,139.00\nb,二丁目,35.00,139.02\n"
                                "c,三丁目,35.00,139.04\nd,四丁目,35.02,139.06\ne,五丁目,35.04,139.04\n"
                                "f,六丁目,35.02,139.02\n");
        feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,丘線,2\n");
        feed.Write("trips.txt", "route_id,service_id,trip_id,block_id\nr,all," + each.Trips + "\n");
        feed.WriteStopTimes(each.StopTimes);
        const TNetwork network = feed.Load();
        EXPECT_EQ(network.Lines[network.FindLine(1001).value()].IsLoop, each.IsLoop);
    }
}

// A block leaves 丘線 at 二丁目 for 連絡線 and comes back onto it at 四丁目, going towards where it began. The first
// trip of 丘線 shares no stretch with the last, whose direction follows from the line's longest trip.
TEST(ThroughTrains, KeepTheirDirectionsOnALineThatABlockLeavesAndReenters) {
    TFeedFolder feed;
    feed.Write("stops.txt",
               "stop_id,stop_name,stop_lat,stop_lon\n"
               "a,一丁目,35.00,139.00\nb,二丁目,35.00,139.02\nc,三丁目,35.00,139.04\nd,四丁目,35.00,139.06\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nx,丘線,2\ny,連絡線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id,block_id\nx,all,t1,k\ny,all,t2,k\nx,all,t3,k\nx,all,t4,\n");
    feed.WriteStopTimes("t1,9:00:00,9:00:00,a,1,0,0\nt1,9:05:00,9:05:00,b,2,0,0\n"
                        "t2,9:06:00,9:06:00,b,1,0,0\nt2,9:12:00,9:12:00,d,2,0,0\n"
                        "t3,9:13:00,9:13:00,d,1,0,0\nt3,9:17:00,9:17:00,c,2,0,0\n"
                        "t4,8:00:00,8:00:00,a,1,0,0\nt4,8:05:00,8:05:00,b,2,0,0\n"
                        "t4,8:10:00,8:10:00,c,3,0,0\nt4,8:15:00,8:15:00,d,4,0,0\n");
    const TNetwork network = feed.Load();
    EXPECT_EQ(Best(network, "一丁目", "三丁目", 9 * 60), "9:00-9:17 0");
    const int hill = network.FindLine(1001).value();
    const int fourth = network.FindStationNamed("四丁目").value();
    EXPECT_TRUE(network.Departures(fourth, hill, 0).empty());
    ASSERT_EQ(network.Departures(fourth, hill, 1).size(), 1u);
    EXPECT_EQ(network.DirectionName(fourth, hill, 1), "二丁目・一丁目方面");
}

// A block is its trips on the days that they share: two operators may name the same days by services of their own.
// The train of 本線 runs on at 東 as one of 支線 to 岬, under the service of 支線's operator.
TEST(ThroughTrains, RunOnUnderServicesOfTheSameDays) {
    const struct {
        const char* Case;
        QByteArray Calendar;
        const char* Route;
    } cases[] = {
        {"the same days", "daily,1,1,1,1,1,1,1,20250101,20251231\n", "8:00-8:32 0"},
        // The onward trip does not run on the Wednesday of the search, so no train goes on to 岬 that day.
        {"other days", "daily,0,0,0,0,0,0,1,20250101,20251231\n", "none"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        TFeedFolder feed;
        feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\n"
                                "e,東,34.7,135.2\nc,岬,34.7,135.3\n");
        feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\nb,支線,2\n");
        feed.Write("calendar.txt",
                   "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                   "all,1,1,1,1,1,1,1,20250101,20251231\n" +
                       each.Calendar);
        feed.Write("trips.txt", "route_id,service_id,trip_id,block_id\nr,all,t,k\nb,daily,u,k\n");
        feed.WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n"
                            "u,8:22:00,8:22:00,e,1\nu,8:32:00,8:32:00,c,2\n");
        EXPECT_EQ(Best(feed.Load(), "西", "岬", 7 * 60 + 50), each.Route);
    }
}

// A short name of letters and digits is the train's number; one in words, even with a digit, is its kind.
TEST(ThroughTrains, TellTrainNumbersFromKinds) {
    const TFeedFolder feed;
    feed.Write("trips.txt", "route_id,service_id,trip_id,trip_short_name\nr,all,a,1456M\nr,all,b,B1456\n"
                            "r,all,c,快速\nr,all,d,はこね3号\nr,all,e,502\n");
    QByteArray times;
    for (const char* trip : {"a", "b", "c", "d", "e"})
        times += QByteArray(trip) + ",8:00:00,8:00:00,w,1\n" + trip + ",8:10:00,8:10:00,e,2\n";
    feed.WriteStopTimes(times);
    QStringList kinds;
    for (const TPattern& pattern : feed.Load().Patterns)
        kinds += pattern.Calls.front().KindName();
    EXPECT_THAT(kinds, testing::UnorderedElementsAre("普通", "快速", "はこね3号"));
}

// 甲 to 丙: a train of 線1 reaches platform 1 of 乙 at 8:10, where trains of 線2 leave from platform 2 at 8:12 and
// 8:15 and from platform 3 at 8:16; 乙 takes 3 minutes to change. A train of 線3 leaves 丁, 660 m away, at 8:18.
// `more` adds stop times, such as those of a slower train of 線1.
TFeedFolder TransferFeed(const QByteArray& trips, const QByteArray& transfers, const QByteArray& more = {}) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,parent_station\na,甲,35.0,139.0,\n"
                            "B,乙,35.0,139.1,\nb1,乙1番線,35.0,139.1,B\nb2,乙2番線,35.0,139.1,B\n"
                            "b3,乙3番線,35.0,139.1,B\nc,丙,35.0,139.2,\ny,丁,35.006,139.1,\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr1,線1,2\nr2,線2,2\nr3,線3,2\n");
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes("t1,8:00:00,8:00:00,a,1,0,0\nt1,8:10:00,8:10:00,b1,2,0,0\n"
                        "t2,8:12:00,8:12:00,b2,1,0,0\nt2,8:20:00,8:20:00,c,2,0,0\n"
                        "t3,8:15:00,8:15:00,b2,1,0,0\nt3,8:23:00,8:23:00,c,2,0,0\n"
                        "t6,8:16:00,8:16:00,b3,1,0,0\nt6,8:26:00,8:26:00,c,2,0,0\n"
                        "t7,8:18:00,8:18:00,y,1,0,0\nt7,8:22:00,8:22:00,c,2,0,0\n" +
                        more);
    feed.Write("transfers.txt", transfers);
    return feed;
}

TEST(FeedTransfers, AreHonouredOrTold) {
    const QByteArray trips = "route_id,service_id,trip_id,block_id\nr1,all,t1,k\nr2,all,t2,\nr2,all,t3,\n"
                             "r2,all,t6,\nr3,all,t7,\n";
    const QByteArray blocked = "route_id,service_id,trip_id,block_id\nr1,all,t1,k\nr2,all,t2,k\nr2,all,t3,\n"
                               "r2,all,t6,\nr3,all,t7,\n";
    const QByteArray stops = "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n";
    const QByteArray tripsToTrips = "from_stop_id,to_stop_id,from_trip_id,to_trip_id,transfer_type\n";
    const QString unhonoured = "transfers.txt: 1 row cannot be honoured and is left out";
    // A slower train of 線1 leaves 甲 before the first and reaches platform 3 of 乙 after it, at 8:12.
    const QByteArray slower = trips + "r1,all,t8,\n";
    const QByteArray slowerTimes = "t8,7:58:00,7:58:00,a,1,0,0\nt8,8:12:00,8:12:00,b3,2,0,0\n";
    const struct {
        const char* Case;
        QByteArray Trips;
        QByteArray Transfers;
        const char* Route;
        QStringList Warnings;
        QByteArray StopTimes = {};
        int ArriveBy = 0; // also searched for an arrival by then
    } cases[] = {
        {"the station's own change time", trips, stops, "8:00-8:23 1", {}},
        {"a change between two platforms ruled out", trips, stops + "b1,b2,3,\n", "8:00-8:26 1", {}},
        {"any change at a station ruled out", trips, stops + "B,B,3,\n", "none", {}},
        {"a walk to another station", trips, stops + "b1,y,2,300\n", "8:00-8:22 1", {}},
        {"a walk to another station ruled out", trips, stops + "B,y,2,300\nb1,y,3,\n", "8:00-8:23 1", {}},
        {"a timed transfer between two trips", trips, tripsToTrips + "b1,b2,t1,t2,1\n", "8:00-8:20 1", {}},
        // t9 leaves platform 2 at 8:05, before t1 arrives: no day's train can make the change.
        {"a timed transfer between trips that do not meet",
         trips + "r2,all,t9,\n",
         tripsToTrips + "b1,b2,t1,t9,1\n",
         "8:00-8:23 1",
         {unhonoured},
         "t9,8:05:00,8:05:00,b2,1,0,0\nt9,8:13:00,8:13:00,c,2,0,0\n"},
        {"a change between two trips ruled out", trips, tripsToTrips + "b1,b2,t1,t3,3\n", "8:00-8:26 1", {}},
        {"a longer change between two trips",
         trips,
         "from_trip_id,to_trip_id,transfer_type,min_transfer_time\nt1,t3,2,600\n",
         "8:00-8:26 1",
         {}},
        {"staying seated", trips, tripsToTrips + ",,t1,t2,4\n", "8:00-8:20 0", {}},
        {"a block", blocked, stops, "8:00-8:20 0", {}},
        {"a block that passengers must leave", blocked, tripsToTrips + ",,t1,t2,5\n", "8:00-8:23 1", {}},
        {"staying seated on trips that do not meet", trips, tripsToTrips + ",,t1,t7,4\n", "8:00-8:23 1", {unhonoured}},
        // On a weekend t2 would be lost to the trip of t1, and on the days of t1 alone it would run without its own.
        {"staying seated on trips of other days",
         "route_id,service_id,trip_id\nr1,all,t1\nr2,work,t2\nr2,all,t3\nr2,all,t6\nr3,all,t7\n",
         tripsToTrips + ",,t1,t2,4\n",
         "8:00-8:23 1",
         {unhonoured}},
        {"a row of routes", trips, "from_route_id,to_route_id,transfer_type\nr1,r2,3\n", "8:00-8:23 1", {unhonoured}},
        {"a linked trip of an unknown trip",
         trips,
         tripsToTrips + ",,t1,zz,4\n",
         "8:00-8:23 1",
         {"transfers.txt:2: to_trip_id \"zz\" is unknown; the row is left out"}},
        // A row of two platforms holds for those two, and that of their station for the others.
        {"a row of two platforms", trips, stops + "b1,b2,2,60\nB,B,2,600\n", "8:00-8:20 1", {}},
        {"the station's own row", trips, stops + "b1,b2,2,600\nB,B,2,60\n", "8:00-8:26 1", {}},
        // Where the first arrival may not change, a later one that may is still sought; and so, searching back,
        // where the last train may not be reached.
        {"a later arrival changes where the first may not",
         slower,
         stops + "b1,b2,3,\n",
         "7:58-8:23 1",
         {},
         slowerTimes},
        {"a later arrival changes where the first's trip may not",
         slower,
         tripsToTrips + "b1,b2,t1,t3,3\n",
         "7:58-8:23 1",
         {},
         slowerTimes},
        {"a later arrival makes a timed transfer",
         slower,
         tripsToTrips + "b3,b2,t8,t2,1\n",
         "7:58-8:20 1",
         {},
         slowerTimes},
        {"the last train may not be reached",
         trips,
         tripsToTrips + "b1,b3,t1,t6,3\n",
         "8:00-8:23 1",
         {},
         {},
         8 * 60 + 26},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        const TFeedFolder feed = TransferFeed(each.Trips, each.Transfers, each.StopTimes);
        QStringList warnings;
        const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
        EXPECT_EQ(warnings, each.Warnings);
        const QString route = Best(network, "甲", "丙", 7 * 60 + 50);
        EXPECT_EQ(route, each.Route);
        // Searched backwards from the arrival, the rules hold as well.
        if (route != "none") {
            const QTime arrival = QTime::fromString(route.section(' ', 0, 0).section('-', 1), "h:mm");
            EXPECT_EQ(Best(network, "甲", "丙", arrival.hour() * 60 + arrival.minute(), TTiming::Arrival), route);
        }
        if (each.ArriveBy != 0) {
            EXPECT_EQ(Best(network, "甲", "丙", each.ArriveBy, TTiming::Arrival), each.Route);
        }
    }
}

// 東 to 南: the 8:00 of 線1 reaches 北 at 8:10, from where a walk reaches 南 at 8:22, and the 8:12 of 線2 at 8:20.
// The feed times a change at 南 between two other trips, so its rules decide there; the 8:20 arrival could board
// nothing before the walk has come, but it comes first itself, at 南 and for the walk on to 西, which 線3 leaves
// at 10:00.
TEST(FeedTransfers, KeepAnArrivalThatComesSoonerThoughItChangesNoSooner) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,parent_station\na,東,35.0,139.0,\nb,北,35.0,139.1,\n"
                            "C,南,35.0,139.2,\nc1,南1番線,35.0,139.2,C\nc2,南2番線,35.0,139.2,C\n"
                            "d,西,35.001,139.2,\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr1,線1,2\nr2,線2,2\nr3,線3,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr1,all,u1\nr2,all,v1\nr3,all,w1\nr3,all,w2\nr3,all,w3\n");
    feed.WriteStopTimes("u1,8:00:00,8:00:00,a,1,0,0\nu1,8:10:00,8:10:00,b,2,0,0\n"
                        "v1,8:12:00,8:12:00,b,1,0,0\nv1,8:20:00,8:20:00,c1,2,0,0\n"
                        "w1,9:00:00,9:00:00,a,1,0,0\nw1,9:10:00,9:10:00,c2,2,0,0\n"
                        "w2,9:11:00,9:11:00,c1,1,0,0\nw2,9:20:00,9:20:00,b,2,0,0\n"
                        "w3,10:00:00,10:00:00,d,1,0,0\nw3,10:10:00,10:10:00,b,2,0,0\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,from_trip_id,to_trip_id,transfer_type,min_transfer_time\n"
                                "b,b,,,2,60\nb,C,,,2,720\nC,d,,,2,120\nc2,c1,w1,w2,1,\n");
    const TNetwork network = feed.Load();
    EXPECT_EQ(Best(network, "東", "南", 7 * 60 + 50), "8:00-8:20 1");
    EXPECT_EQ(Best(network, "東", "西", 7 * 60 + 50), "8:00-8:22 1");
    EXPECT_EQ(Best(network, "東", "南", 8 * 60 + 20, TTiming::Arrival), "8:00-8:20 1");
}

// The next and previous trains of a route change where the feed's rules for the trips allow it, in the time that
// they give, and pass over a train that cannot be reached for the next that can.
TEST(FeedTransfers, HoldForTheNextAndPreviousTrains) {
    // The trains run on the day of the search alone, so that none connects with one of the day before.
    const QByteArray trips = "route_id,service_id,trip_id\nr1,wed,t1\nr2,wed,t2\nr2,wed,t3\nr2,wed,t6\nr3,wed,t7\n";
    const QByteArray rows = "from_stop_id,to_stop_id,from_trip_id,to_trip_id,transfer_type,min_transfer_time\n";
    using enum TNeighbour;
    const struct {
        const char* Case;
        QByteArray Transfers;
        std::vector<TNeighbour> Steps;
        QStringList Routes;
    } cases[] = {
        {"a timed transfer",
         rows + "b1,b2,t1,t2,1,\n",
         {NextArrival, PreviousArrival},
         {"8:00-8:20", "8:00-8:23", "8:00-8:20"}},
        {"a change ruled out is passed over",
         rows + "b1,b2,t1,t2,1,\nb1,b2,t1,t3,3,\n",
         {NextArrival, PreviousArrival},
         {"8:00-8:20", "8:00-8:26", "8:00-8:20"}},
        {"a longer change", rows + "b1,b2,t1,t3,2,600\n", {PreviousArrival}, {"8:00-8:26", "none"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        const TFeedFolder feed = TransferFeed(trips, each.Transfers);
        feed.Write("calendar_dates.txt", "service_id,date,exception_type\nwed,20250611,1\n");
        const TNetwork network = feed.Load();
        const TQuery query{
            {2025, 6, 11}, {{network.FindStationNamed("甲").value()}},   {{network.FindStationNamed("丙").value()}}, {},
            false,         std::vector<bool>(network.Lines.size(), true)};
        const std::vector<TJourney> found = BestJourneys(network, query, {.Time = 7 * 60 + 50});
        ASSERT_FALSE(found.empty());
        std::optional<TJourney> journey = found.back();
        const auto times = [](const TJourney& each) { return Clock(each.Departure) + '-' + Clock(each.Arrival); };
        QStringList routes{times(*journey)};
        for (const TNeighbour step : each.Steps) {
            journey = NeighbourOf(network, query, *journey, step);
            routes += journey ? times(*journey) : "none";
            if (!journey)
                break;
        }
        EXPECT_EQ(routes, each.Routes);
    }
}

// The next departure of 線1 at 8:00 reaches 北 in time for two trains of 線2 to 南: the faster one arrives first, but
// the feed rules out its change to the 8:33 of 線3, which the slower one makes.
TEST(FeedTransfers, LetAFollowUpChangeFromALaterArrival) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,東,35.0,139.0\nb,北,35.0,139.1\n"
                            "c,南,35.0,139.2\nd,西,35.0,139.3\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr1,線1,2\nr2,線2,2\nr3,線3,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr1,all,u1\nr1,all,u2\nr2,all,v0\nr2,all,v1\nr2,all,v2\n"
                            "r3,all,w0\nr3,all,w1\nr3,all,w2\n");
    feed.WriteStopTimes("u1,6:00:00,6:00:00,a,1\nu1,6:10:00,6:10:00,b,2\nu2,8:00:00,8:00:00,a,1\n"
                        "u2,8:10:00,8:10:00,b,2\nv0,6:15:00,6:15:00,b,1\nv0,6:25:00,6:25:00,c,2\n"
                        "v1,8:15:00,8:15:00,b,1\nv1,8:25:00,8:25:00,c,2\nv2,8:14:00,8:14:00,b,1\n"
                        "v2,8:30:00,8:30:00,c,2\nw0,6:30:00,6:30:00,c,1\nw0,6:40:00,6:40:00,d,2\n"
                        "w1,8:33:00,8:33:00,c,1\nw1,8:40:00,8:40:00,d,2\nw2,9:30:00,9:30:00,c,1\n"
                        "w2,9:40:00,9:40:00,d,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,from_trip_id,to_trip_id,transfer_type\nc,c,v1,w1,3\n");
    const TNetwork network = feed.Load();
    const TQuery query{
        {2025, 6, 11}, {{network.FindStationNamed("東").value()}},   {{network.FindStationNamed("西").value()}}, {},
        false,         std::vector<bool>(network.Lines.size(), true)};
    const std::vector<TJourney> found = BestJourneys(network, query, {.Time = 5 * 60 + 55});
    ASSERT_FALSE(found.empty());
    ASSERT_EQ(Clock(found.back().Arrival), "6:40");
    const std::optional<TJourney> next = NeighbourOf(network, query, found.back(), TNeighbour::NextDeparture);
    ASSERT_TRUE(next);
    EXPECT_EQ(Clock(next->Departure) + '-' + Clock(next->Arrival), "8:00-8:40");
}

} // namespace
} // namespace norvel::localserver
