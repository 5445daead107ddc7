#include "localserver/FeedSearch.h"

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

} // namespace
} // namespace norvel
