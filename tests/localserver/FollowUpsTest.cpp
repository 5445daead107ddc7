#include "localserver/FeedSearch.h"

#include <tuple>

namespace norvel {
namespace {

// Every day one train of 海線 leaves 甲 at 8:00 and reaches platform 1 of 乙 at 8:10; trains of 山線 leave platform 2
// at 8:12 and 8:15 for 丙 (8:20, 8:23). Between those platforms a change takes 3 minutes, elsewhere in 乙 10.
localserver::TFeedFolder DailyFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,parent_station\na,甲,35.0,139.0,\n"
                            "B,乙,35.0,139.1,\nb1,乙1番線,35.0,139.1,B\nb2,乙2番線,35.0,139.1,B\nc,丙,35.0,139.2,\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,2\nhill,山線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nsea,all,s1\nhill,all,h1\nhill,all,h2\n");
    feed.WriteStopTimes("s1,8:00:00,8:00:00,a,1,0,0\ns1,8:10:00,8:10:00,b1,2,0,0\n"
                        "h1,8:12:00,8:12:00,b2,1,0,0\nh1,8:20:00,8:20:00,c,2,0,0\n"
                        "h2,8:15:00,8:15:00,b2,1,0,0\nh2,8:23:00,8:23:00,c,2,0,0\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nb1,b2,2,180\nB,B,2,600\n");
    return feed;
}

using FollowUps = TFeedSearch<DailyFeed>;

// The 8:12 cannot be reached from the 8:00 of the same day, and the day before's 8:00 would wait a day for it, where
// it has its own day's trains: nothing arrives sooner on the day of the search, which is told as no route found, and
// in the stop list of 山線 the 8:12 is a train that nothing connects with.
TEST_F(FollowUps, NeverWaitADayForAnEarlierTrain) {
    const TRoute best = Search({}).RouteList->First();
    ASSERT_EQ(Span(best), "11 8:00 - 11 8:23");
    // The change between the two platforms takes their own 3 minutes, not the station's 10.
    EXPECT_EQ(Require(best.LineList->Last().ChangeTimeList->FindByType("default")).ToMinutes(), 3);

    // Through 乙 as a via too: the route followed up went that way, and only its neighbour is missing.
    for (const QString& via : {QString(), Code("乙")}) {
        const THashString through = via.isEmpty() ? THashString() : THashString{{"SV1", via}};
        const QString key = Search(through).RouteList->First().PreviousNextTrainKey;
        for (const char* which : {"2", "4"}) {
            const TTrainDoc earlier = Search(With(through, {{"FT", key}, {"FM", which}}));
            EXPECT_EQ(earlier.Status, "200") << which << ' ' << via.toStdString();
            EXPECT_FALSE(earlier.RouteList) << which << ' ' << via.toStdString();
        }
    }

    const QString key = "00000000" + best.LineList->Last().ExtTimetableLink.Key + "0000000A000A";
    const TTrainDoc list =
        Search({{"api", "ExtTimeTable"}, {"FT", best.PreviousNextTrainKey}, {"TX", key}, {"FM", "0"}});
    QStringList types;
    for (const TTimetableTrainData& train : *list.LineTimetable->TimetableTrainDataList) {
        const TTime& departure =
            *Require(Require(train.FindStationInfo("1")).FindArrivalDepartureTime("departure")).Time;
        types += departure.Hour + ':' + departure.Minute + ' ' + train.TimetableKey.Type;
    }
    EXPECT_EQ(types, QStringList({"8:12 ", "8:15 normal"}));
}

// 山線 from 甲 to 乙 at 6:30, 6:55, 7:10 and 7:45 (10 minutes), 谷線 on to 丙 at 6:50 (7:30), 7:40 (8:23), 7:55 (8:40)
// and 8:20 (9:00). The 7:10 makes the 7:40 with 20 minutes to spare; the 6:55 only waits longer for it, and the 7:55
// is left 13 minutes later to arrive 17 minutes later than the 7:40, as the 7:45 of 山線 does not make it.
localserver::TFeedFolder WaitingFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\nc,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nhill,山線,2\nvale,谷線,2\n");
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    const auto add = [&](const char* line, const char* trip, const char* from, const char* leaves, const char* to,
                         const char* arrives) {
        trips += QByteArray(line) + ",all," + trip + '\n';
        times += QByteArray(trip) + ',' + leaves + ':' + "00," + leaves + ":00," + from + ",1,0,0\n";
        times += QByteArray(trip) + ',' + arrives + ':' + "00," + arrives + ":00," + to + ",2,0,0\n";
    };
    for (const auto& [trip, leaves, arrives] : {std::tuple("h1", "6:30", "6:40"), std::tuple("h2", "6:55", "7:05"),
                                                std::tuple("h3", "7:10", "7:20"), std::tuple("h4", "7:45", "7:55")})
        add("hill", trip, "a", leaves, "b", arrives);
    for (const auto& [trip, leaves, arrives] : {std::tuple("v1", "6:50", "7:30"), std::tuple("v2", "7:40", "8:23"),
                                                std::tuple("v3", "7:55", "8:40"), std::tuple("v4", "8:20", "9:00")})
        add("vale", trip, "b", leaves, "c", arrives);
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using WaitingFollowUps = TFeedSearch<WaitingFeed>;

// Beside 7:10 - 8:23, the previous departure is the 6:30, not the 6:55 that only waits at 乙 for the same train, and
// the next arrival the 7:45, not the 7:10 again with the 7:55 of 谷線: none that the shown route beats.
TEST_F(WaitingFollowUps, NoneThatMerelyWaits) {
    const TTrainDoc shown = Search({{"TM", "0700"}});
    ASSERT_EQ(Span(shown.RouteList->First()), "11 7:10 - 11 8:23");
    const QString key = shown.RouteList->First().PreviousNextTrainKey;
    const struct {
        const char* Which;
        QString Expected;
    } kCases[] = {
        {"1", "11 7:45 - 11 9:00"}, {"2", "11 6:30 - 11 7:30"}, {"3", "11 7:45 - 11 9:00"}, {"4", "11 6:30 - 11 7:30"}};
    for (const auto& each : kCases) {
        const TTrainDoc result = Search({{"TM", "0700"}, {"FT", key}, {"FM", each.Which}});
        EXPECT_EQ(Spans(result).join(", "), each.Expected) << "FM " << each.Which;
    }
}

// 環状線 runs round from its terminal 乙 by 丙, 丁 and 甲 back to 乙 in 52 minutes: one bus at 8:00, one at 9:00 and
// one at 12:00 that run round once, one at 10:00 that runs round again at 11:00 as the next trip of its block, and one
// at 13:00 that does so at 13:54, though a change at 乙 takes 3 minutes.
localserver::TFeedFolder RingFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nT,乙,42.344,141.029\nC,丙,42.350,141.020\n"
                            "N,丁,42.360,141.000\nW,甲,42.390,141.010\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nring,環状線,3\n");
    QByteArray trips = "route_id,service_id,trip_id,block_id\n";
    QByteArray times;
    for (const auto& [trip, block, start] :
         {std::tuple("a", "a", 8 * 60), std::tuple("b", "b", 9 * 60), std::tuple("c1", "c", 10 * 60),
          std::tuple("c2", "c", 11 * 60), std::tuple("e", "e", 12 * 60), std::tuple("d1", "d", 13 * 60),
          std::tuple("d2", "d", 13 * 60 + 54)}) {
        trips += QByteArray("ring,all,") + trip + ',' + block + '\n';
        for (int sequence = 0; const auto& [stop, minutes] : {std::pair("T", 0), std::pair("C", 3), std::pair("N", 10),
                                                              std::pair("W", 30), std::pair("T", 52)}) {
            const int at = start + minutes;
            times += QString("%1,%2:%3:00,%2:%3:00,%4,%5\n")
                         .arg(trip)
                         .arg(at / 60)
                         .arg(at % 60, 2, 10, QChar('0'))
                         .arg(stop)
                         .arg(++sequence)
                         .toUtf8();
        }
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using RingFollowUps = TFeedSearch<RingFeed>;

// 甲 to 丙 at 9:25 is the 9:00 round to 乙 and the 10:00 on from there, and at 12:25 the 12:00 and the 13:00. Their
// next departure and next arrival stay in the bus that runs round again to 丙: one ride with one fare, as the search
// finds it, also where the bus stands at 乙 for less than a change would take; and so does the 10:00 or the 13:00
// chosen for the first leg among its buses.
TEST_F(RingFollowUps, RideOnInTheBusThatRunsRoundAgain) {
    for (const auto& [asked, onward] : {std::pair("0925", "1025"), std::pair("1225", "1325")}) {
        const THashString trip{{"TM", asked}};
        const TRoute shown = Search(trip).RouteList->First();
        ASSERT_EQ(shown.GetTransferCount(), 1) << asked;
        const TRoute staying = Search(With(trip, {{"TM", onward}})).RouteList->First();
        ASSERT_EQ(staying.GetTransferCount(), 0) << onward;
        for (const char* which : {"1", "3"}) {
            const TTrainDoc next = Search(With(trip, {{"FT", shown.PreviousNextTrainKey}, {"FM", which}}));
            ASSERT_TRUE(next.RouteList) << asked << " FM " << which;
            const TRoute& route = next.RouteList->First();
            EXPECT_EQ(Span(route), Span(staying)) << asked << " FM " << which;
            EXPECT_EQ(route.GetTransferCount(), 0) << asked << " FM " << which;
            EXPECT_EQ(route.Fare, staying.Fare) << asked << " FM " << which;
        }
        // So does the bus chosen for the first leg among its trains.
        const QString list = "00000000" + shown.LineList->First().ExtTimetableLink.Key + "0000000A000A";
        const TLineTimetable trains =
            *Search(With(trip, {{"api", "ExtTimeTable"}, {"FT", shown.PreviousNextTrainKey}, {"TX", list}}))
                 .LineTimetable;
        const int leaves = staying.LineList->First().StationFrom->Time->ToMinutes();
        const auto train = std::ranges::find_if(*trains.TimetableTrainDataList, [&](const TTimetableTrainData& each) {
            return each.FindStationInfo("1")->FindArrivalDepartureTime("departure")->Time->ToMinutes() == leaves;
        });
        ASSERT_NE(train, trains.TimetableTrainDataList->end()) << asked;
        const TRoute chosen = Search(With(trip, {{"FM", "0"},
                                                 {"FT", trains.LineTimetableInfo->PreviousNextTrainKey},
                                                 {"SI", train->TimetableKey.Key}}))
                                  .RouteList->First();
        EXPECT_EQ(Span(chosen), Span(staying)) << asked;
        EXPECT_EQ(chosen.GetTransferCount(), 0) << asked;
    }
}

} // namespace
} // namespace norvel
