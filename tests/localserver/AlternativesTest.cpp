#include "localserver/FeedSearch.h"
#include "platform/Codec.h"
#include "server/net/Sender.h"
#include "server/requests/WebPush.h"

#include <tuple>

namespace norvel {
namespace {

using testing::ElementsAre;

// 海線 runs from 甲 to 丙 without a stop, at 35 past 6 to 10 and at 23:00. The way by 山線 to 乙 and on by 谷線 leaves
// 甲 at 26 past 6, 8 and 9 and reaches 丙 together with the 海線 train that leaves after it, with one change more.
localserver::TFeedFolder TwoWaysFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\nc,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,2\nhill,山線,2\nvale,谷線,2\n");
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    for (const char* hour : {"6", "7", "8", "9", "10"}) {
        trips += QByteArray("sea,all,s") + hour + '\n';
        times += QByteArray("s") + hour + ',' + hour + ":35:00," + hour + ":35:00,a,1,0,0\n";
        times += QByteArray("s") + hour + ',' + QByteArray::number(atoi(hour) + 1) + ":33:00," +
                 QByteArray::number(atoi(hour) + 1) + ":33:00,c,2,0,0\n";
    }
    trips += "sea,all,night\n";
    times += "night,23:00:00,23:00:00,a,1,0,0\nnight,23:58:00,23:58:00,c,2,0,0\n";
    for (const char* hour : {"6", "8", "9"}) {
        trips += QByteArray("hill,all,h") + hour + "\nvale,all,v" + hour + '\n';
        times += QByteArray("h") + hour + ',' + hour + ":26:00," + hour + ":26:00,a,1,0,0\n";
        times += QByteArray("h") + hour + ',' + hour + ":40:00," + hour + ":40:00,b,2,0,0\n";
        times += QByteArray("v") + hour + ',' + hour + ":50:00," + hour + ":50:00,b,1,0,0\n";
        times += QByteArray("v") + hour + ',' + QByteArray::number(atoi(hour) + 1) + ":33:00," +
                 QByteArray::number(atoi(hour) + 1) + ":33:00,c,2,0,0\n";
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using Alternatives = TFeedSearch<TwoWaysFeed>;

// A route that leaves sooner to arrive together with one change more adds nothing: its place goes to the next
// departure. By arrival, the alternatives leave as late as they can on the day asked, never the evening before.
TEST_F(Alternatives, EachRouteAddsSomething) {
    EXPECT_THAT(Spans(Search({{"TM", "0820"}, {"PN", "3"}})),
                ElementsAre("11 8:35 - 11 9:33", "11 9:35 - 11 10:33", "11 10:35 - 11 11:33"));
    EXPECT_THAT(Spans(Search({{"TM", "0940"}, {"SR", "1"}, {"PN", "3"}})),
                ElementsAre("11 8:35 - 11 9:33", "11 7:35 - 11 8:33", "11 6:35 - 11 7:33"));
    EXPECT_THAT(Spans(Search({{"TM", "0740"}, {"SR", "1"}, {"PN", "3"}})), ElementsAre("11 6:35 - 11 7:33"));
    // Ranked by changes, the direct trains still come before the way that changes.
    EXPECT_THAT(Spans(Search({{"TM", "0820"}, {"PN", "2"}, {"RP", "2"}})),
                ElementsAre("11 8:35 - 11 9:33", "11 9:35 - 11 10:33"));
}

// 海線 runs from 甲 to 丙 at 3:30, 6:00 and 12:00 only, with a slow train at 12:05 that arrives 13:55; 山線 every hour
// from 7:10 to 21:10, ten minutes slower than the fast trains. 夜線 runs from 甲 to 丁 at 23:30 and 0:30 of the same
// night, 20 minutes.
localserver::TFeedFolder RareLineFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nc,丙,35.0,139.2\nd,丁,35.5,139.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,2\nhill,山線,2\nnight,夜線,2\n");
    QByteArray trips = "route_id,service_id,trip_id\nsea,all,s3\nsea,all,s6\nsea,all,s12\nsea,all,slow\n"
                       "night,all,n23\nnight,all,n24\n";
    QByteArray times = "s3,3:30:00,3:30:00,a,1,0,0\ns3,4:00:00,4:00:00,c,2,0,0\n"
                       "n23,23:30:00,23:30:00,a,1,0,0\nn23,23:50:00,23:50:00,d,2,0,0\n"
                       "n24,24:30:00,24:30:00,a,1,0,0\nn24,24:50:00,24:50:00,d,2,0,0\n"
                       "s6,6:00:00,6:00:00,a,1,0,0\ns6,6:30:00,6:30:00,c,2,0,0\n"
                       "s12,12:00:00,12:00:00,a,1,0,0\ns12,12:30:00,12:30:00,c,2,0,0\n"
                       "slow,12:05:00,12:05:00,a,1,0,0\nslow,13:55:00,13:55:00,c,2,0,0\n";
    for (int hour = 7; hour <= 21; ++hour) {
        const QByteArray trip = "h" + QByteArray::number(hour);
        const QByteArray at = QByteArray::number(hour);
        trips += "hill,all," + trip + '\n';
        times += trip + ',' + at + ":10:00," + at + ":10:00,a,1,0,0\n" + trip + ',' + at + ":50:00," + at +
                 ":50:00,c,2,0,0\n";
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    feed.Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\nnf,1240,JPY,0,0\n");
    feed.Write("fare_rules.txt", "fare_id,route_id\nnf,night\n");
    return feed;
}

using NearestFollowUps = TFeedSearch<RareLineFeed>;

// Beside the 12:00 of 海線, whose own neighbours are six hours and a day away, the follow-ups take 山線; before the
// first train and after the last, they find nothing rather than a train of another day. The slow 12:05 leaves next,
// but 山線 leaves after it and arrives sooner: that is the next departure. The day begins at 03:00: the
// 3:30 is the first train of its day, and the evening before lies on another. So the night's 0:30 of 夜線 follows its
// 23:30 across midnight, while the 0:30 that opens a calendar day is the last train of the day before.
TEST_F(NearestFollowUps, TakeOtherTrainsWithinTheDay) {
    const auto followUp = [&](const THashString& search, const char* which) {
        const TTrainDoc shown = Search(search);
        const TTrainDoc result =
            Search(With(search, {{"FT", shown.RouteList->First().PreviousNextTrainKey}, {"FM", which}}));
        return result.Status == "0" ? Spans(result).join(", ") : "none";
    };
    const THashString noon{{"TM", "1150"}};
    const THashString byArrival{{"TM", "1235"}, {"SR", "1"}};
    const auto toNight = [&](const char* time) { return THashString{{"ST", Code("丁")}, {"TM", time}}; };
    ASSERT_THAT(Spans(Search(noon)), ElementsAre("11 12:00 - 11 12:30"));
    ASSERT_THAT(Spans(Search(byArrival)), ElementsAre("11 12:00 - 11 12:30"));
    const struct {
        THashString Search;
        const char* Which;
        QString Expected;
    } kCases[] = {
        {noon, "1", "11 12:10 - 11 12:50"},
        {noon, "2", "11 11:10 - 11 11:50"},
        {noon, "3", "11 12:10 - 11 12:50"},
        {noon, "4", "11 11:10 - 11 11:50"},
        {byArrival, "4", "11 11:10 - 11 11:50"},
        {byArrival, "1", "11 12:10 - 11 12:50"},
        {{{"TM", "0550"}}, "2", "11 3:30 - 11 4:00"},
        {{{"TM", "0550"}}, "4", "11 3:30 - 11 4:00"},
        {{{"TM", "0320"}}, "2", "none"},
        {{{"TM", "0320"}}, "4", "none"},
        {{{"TM", "2100"}}, "1", "none"},
        {{{"TM", "2100"}}, "3", "none"},
        {{{"TM", "1000"}}, "1", "11 11:10 - 11 11:50"},
        {toNight("2320"), "1", "12 0:30 - 12 0:50"},
        {toNight("2320"), "2", "none"},
        {toNight("0020"), "2", "10 23:30 - 10 23:50"},
        {With(toNight("0100"), {{"SR", "1"}}), "4", "10 23:30 - 10 23:50"},
    };
    for (const auto& each : kCases)
        EXPECT_EQ(followUp(each.Search, each.Which), each.Expected)
            << qPrintable(each.Search.Get("TM")) << " FM " << each.Which;
}

// The page of a route that is handed on tells the date beside a time on another day than the one before it: to reach
// 丁 by 0:20 one leaves at 23:30 of the evening before. Its fare is written as fares are, in thousands.
TEST_F(NearestFollowUps, ShareTheDateWhereItChanges) {
    TWebPushId push(session_, Params({{"ST", Code("丁")}, {"TM", "0020"}, {"SR", "1"}, {"FM", "0"}}), 0);
    push.Execute();
    TSender sender(session_);
    ASSERT_EQ(sender.Fetch(session_.PageUrl("route.cgi") + "&id=" + push.Id()), 200);
    const std::string page = DecodeCp932(sender.ReplyBody()).toStdString();
    EXPECT_THAT(page, testing::HasSubstr("23:30（6月10日） 甲"));
    EXPECT_THAT(page, testing::HasSubstr("23:50 丁"));
    EXPECT_THAT(page, testing::HasSubstr("1,240円"));
}

// Two buses share 乙 and 丁: 東線 leaves 甲 at 8:50 for 乙 (9:00) and 丁 (9:04), 西線 calls at 乙 9:08 and 丁 9:12 on
// its way to 丙 (9:20). Changing at 丁 costs 250 + 200, at 乙 200 + 200.
localserver::TFeedFolder SharedStopsFeed() {
    localserver::TFeedFolder feed;
    feed.Write("agency.txt",
               "agency_id,agency_name,agency_url,agency_timezone\nkb,港町バス,https://bus.invalid,Asia/Tokyo\n");
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id\na,甲,35.0,139.0,Z1\nx,乙,35.0,139.02,Z2\n"
                            "y,丁,35.0,139.04,Z3\nc,丙,35.0,139.06,Z4\n");
    feed.Write("routes.txt", "route_id,agency_id,route_long_name,route_type\neast,kb,東線,3\nwest,kb,西線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\neast,all,e\nwest,all,w\n");
    feed.WriteStopTimes("e,8:50:00,8:50:00,a,1,0,0\ne,9:00:00,9:00:00,x,2,0,0\ne,9:04:00,9:04:00,y,3,0,0\n"
                        "w,9:08:00,9:08:00,x,1,0,0\nw,9:12:00,9:12:00,y,2,0,0\nw,9:20:00,9:20:00,c,3,0,0\n");
    feed.Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers,agency_id\n"
                                      "f200,200,JPY,0,0,kb\nf250,250,JPY,0,0,kb\n");
    feed.Write("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\nf200,east,Z1,Z2\nf250,east,Z1,Z3\n"
                                 "f200,west,Z2,Z4\nf200,west,Z3,Z4\nf200,west,Z2,Z3\n");
    return feed;
}

using CheapestChange = TFeedSearch<SharedStopsFeed>;

// The same two buses, the same times and one change either way: the fare decides where to change, also when the
// routes are ranked by fare.
TEST_F(CheapestChange, ChangesWhereTheFareIsLowest) {
    for (const char* priority : {"0", "1"}) {
        const TTrainDoc result = Search({{"TM", "0845"}, {"RP", priority}});
        const TRoute& best = result.RouteList->First();
        EXPECT_EQ(Span(best), "11 8:50 - 11 9:20") << priority;
        EXPECT_EQ(best.Fare, "400") << priority;
        EXPECT_EQ(best.LineList->First().StationTo->StationName, "乙") << priority;
    }
}

// Three places apart, each with a walk that the feed gives:
// - 東線 甲 9:00, 乙 9:10, 丁 9:15, and 西線 丁 9:16 and 9:40 for 丙 (9:30, 9:54); the walk 乙-丁 takes 6 minutes;
// - 北線 北町 9:00, 中町 9:10, and 環線 中町 9:11 and 9:41, 南町 9:20 and 9:50, 西町 9:30 and 10:00; 中町-南町 10
// minutes;
// - 循環線 東町 11:05 and 12:05, 森町 11:18 and 12:18, 湖町 11:30 and 12:30; 東町-森町 7 minutes;
// - 港線 資料館 10:25, 寿町 10:57, 中央町 11:03, and 病院線 中央町 11:06, 新町 11:10, 病院 11:30; 寿町 and 新町 lie
// 300 m apart, a walk of 7 minutes by distance. Either bus costs 210 yen however far it is ridden.
localserver::TFeedFolder WalksFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nx,乙,35.0,139.05\ny,丁,35.0,139.1\n"
                            "c,丙,35.0,139.15\nn,北町,35.5,139.0\nm,中町,35.5,139.05\ns,南町,35.5,139.1\n"
                            "w,西町,35.5,139.15\ne,東町,36.0,139.0\nf,森町,36.0,139.05\nl,湖町,36.0,139.1\n"
                            "p,資料館,36.5,139.0\nk,寿町,36.5,139.05\nt,中央町,36.52,139.05\n"
                            "h,新町,36.5027,139.05\ng,病院,36.55,139.1\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\neast,東線,3\nwest,西線,3\nnorth,北線,3\n"
                             "ring,環線,3\nloop,循環線,3\nport,港線,3\nward,病院線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\neast,all,e\nwest,all,w1\nwest,all,w2\nnorth,all,n\n"
                            "ring,all,r1\nring,all,r2\nloop,all,l1\nloop,all,l2\nport,all,p1\nward,all,g1\n");
    feed.WriteStopTimes("e,9:00:00,9:00:00,a,1,0,0\ne,9:10:00,9:10:00,x,2,0,0\ne,9:15:00,9:15:00,y,3,0,0\n"
                        "w1,9:16:00,9:16:00,y,1,0,0\nw1,9:30:00,9:30:00,c,2,0,0\n"
                        "w2,9:40:00,9:40:00,y,1,0,0\nw2,9:54:00,9:54:00,c,2,0,0\n"
                        "n,9:00:00,9:00:00,n,1,0,0\nn,9:10:00,9:10:00,m,2,0,0\n"
                        "r1,9:11:00,9:11:00,m,1,0,0\nr1,9:20:00,9:20:00,s,2,0,0\nr1,9:30:00,9:30:00,w,3,0,0\n"
                        "r2,9:41:00,9:41:00,m,1,0,0\nr2,9:50:00,9:50:00,s,2,0,0\nr2,10:00:00,10:00:00,w,3,0,0\n"
                        "l1,11:05:00,11:05:00,e,1,0,0\nl1,11:18:00,11:18:00,f,2,0,0\nl1,11:30:00,11:30:00,l,3,0,0\n"
                        "l2,12:05:00,12:05:00,e,1,0,0\nl2,12:18:00,12:18:00,f,2,0,0\nl2,12:30:00,12:30:00,l,3,0,0\n"
                        "p1,10:25:00,10:25:00,p,1,0,0\np1,10:57:00,10:57:00,k,2,0,0\np1,11:03:00,11:03:00,t,3,0,0\n"
                        "g1,11:06:00,11:06:00,t,1,0,0\ng1,11:10:00,11:10:00,h,2,0,0\ng1,11:30:00,11:30:00,g,3,0,0\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                "x,y,2,360\ny,x,2,360\nm,s,2,600\ns,m,2,600\ne,f,2,420\nf,e,2,420\n");
    feed.Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\nf210,210,JPY,0,0\n");
    feed.Write("fare_rules.txt", "fare_id,route_id\nf210,port\nf210,ward\n");
    return feed;
}

using Walks = TFeedSearch<WalksFeed>;

// A walk is offered only where no ride, or staying on, does as well: not to a stop that the bus reaches sooner, only
// to dodge the change there; not after a bus that left where the walk begins after the traveller was there; not
// from the start to a stop of the bus that calls at the start itself; not to board a bus further on that calls
// sooner where the bus ridden goes on to, in time to change there.
TEST_F(Walks, OnlyWhereNoRideDoesAsWell) {
    const struct {
        const char* From;
        const char* To;
        const char* Time;
        QStringList Spans;
    } kCases[] = {
        {"甲", "丙", "0855", {"11 9:00 - 11 9:54"}},
        {"北町", "西町", "0855", {"11 9:00 - 11 10:00"}},
        {"東町", "湖町", "1100", {"11 11:05 - 11 11:30", "11 12:05 - 11 12:30"}},
        {"資料館", "病院", "1000", {"11 10:25 - 11 11:30"}},
    };
    for (const auto& each : kCases) {
        const TTrainDoc result =
            Search({{"SF", Code(each.From)}, {"ST", Code(each.To)}, {"TM", each.Time}, {"PN", "2"}});
        EXPECT_EQ(Spans(result), each.Spans) << each.From;
        for (const TRoute& route : *result.RouteList) {
            for (const TLine& leg : *route.LineList)
                EXPECT_NE(leg.LineName, "徒歩") << each.From << ' ' << qPrintable(Span(route));
        }
    }
}

// 東線 leaves 甲 at 7:00 for 戊 (7:20), from where 南線 leaves for 丙 at 6:10 (6:20) only; 直行線 runs from 甲 to 丙
// at 6:16 (6:23). 山線 leaves 甲 for 乙 at 5:50 and 20:06 (14 minutes), 海線 乙 for 丁 at 6:00 and 9:00 (30 minutes).
localserver::TFeedFolder NightFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\ne,戊,35.1,139.0\nc,丙,35.2,139.0\n"
                            "b,乙,35.0,139.1\nd,丁,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\neast,東線,3\nsouth,南線,3\ndirect,直行線,3\n"
                             "hill,山線,3\nsea,海線,3\n");
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    for (const auto& [line, trip, from, leaves, to, arrives] :
         {std::tuple("east", "e7", "a", "7:00", "e", "7:20"), std::tuple("south", "s6", "e", "6:10", "c", "6:20"),
          std::tuple("direct", "d6", "a", "6:16", "c", "6:23"), std::tuple("hill", "h5", "a", "5:50", "b", "6:04"),
          std::tuple("hill", "h20", "a", "20:06", "b", "20:20"), std::tuple("sea", "m6", "b", "6:00", "d", "6:30"),
          std::tuple("sea", "m9", "b", "9:00", "d", "9:30")}) {
        trips += QByteArray(line) + ",all," + trip + '\n';
        times += QByteArray(trip) + ',' + leaves + ":00," + leaves + ":00," + from + ",1,0,0\n";
        times += QByteArray(trip) + ',' + arrives + ":00," + arrives + ":00," + to + ",2,0,0\n";
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using OvernightWaits = TFeedSearch<NightFeed>;

// Leaving at 7:00 to sit at 戊 until the next morning's 6:10 is no route when the direct bus of that morning arrives
// three minutes later; from 20:00 the same holds. To 丁 the evening's 20:06 stays, as the morning's first way arrives
// three hours after it; its follow-ups keep to its service day, so nothing leaves after it that day.
TEST_F(OvernightWaits, ShownOnlyWhereTheMorningIsFarLater) {
    EXPECT_THAT(Spans(Search({{"ST", Code("丙")}, {"TM", "0700"}, {"PN", "3"}})), ElementsAre("12 6:16 - 12 6:23"));
    EXPECT_THAT(Spans(Search({{"ST", Code("丙")}, {"TM", "2000"}, {"PN", "3"}})), ElementsAre("12 6:16 - 12 6:23"));

    const THashString evening{{"ST", Code("丁")}, {"TM", "2000"}};
    const TTrainDoc shown = Search(evening);
    ASSERT_THAT(Spans(shown), ElementsAre("11 20:06 - 12 6:30"));
    const QString key = shown.RouteList->First().PreviousNextTrainKey;
    const struct {
        const char* Which;
        QString Expected;
    } kCases[] = {{"1", "none"}, {"2", "11 5:50 - 11 9:30"}, {"3", "none"}, {"4", "11 5:50 - 11 9:30"}};
    for (const auto& each : kCases) {
        const TTrainDoc result = Search(With(evening, {{"FT", key}, {"FM", each.Which}}));
        EXPECT_EQ(result.Status == "0" ? Spans(result).join(", ") : "none", each.Expected) << "FM " << each.Which;
    }
}

// By arrival the same holds the other way round: to be at 丙 by 6:21, leaving at 7:00 the day before to sit at 戊
// through the night is no route when the direct bus of that morning gets there 44 minutes before it would set out.
// To be at 丁 by 7:00, the evening's 20:06 stays, as the way that gets there before the night leaves 14 hours sooner.
TEST_F(OvernightWaits, ByArrivalShownOnlyWhereTheEveningBeforeIsFarSooner) {
    const struct {
        const char* To;
        const char* By;
        QStringList Spans;
    } kCases[] = {
        {"丙", "0621", {"11 6:16 - 11 6:23"}},
        {"丁", "0700", {"11 20:06 - 12 6:30"}},
    };
    for (const auto& each : kCases)
        EXPECT_EQ(Spans(Search({{"ST", Code(each.To)}, {"DT", "20250612"}, {"TM", each.By}, {"SR", "1"}})), each.Spans)
            << each.To;
}

// 支線 leaves 甲 every hour from 9:00 to 16:00, calls at 戊 (a two-minute walk away) five minutes later and reaches
// 乙 at 20 past; from 乙 the only bus to 丙 is the morning's 6:00 (30 minutes). 直行線 runs from 甲 to 丙 at 6:10
// (50 minutes).
localserver::TFeedFolder HourlyFeederFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\ne,戊,35.0,139.01\n"
                            "b,乙,35.0,139.1\nc,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nfeeder,支線,3\nonward,先線,3\ndirect,直行線,3\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\na,e,2,120\ne,a,2,120\n");
    QByteArray trips = "route_id,service_id,trip_id\nonward,all,o6\ndirect,all,d6\n";
    QByteArray times = "o6,06:00:00,06:00:00,b,1,0,0\no6,06:30:00,06:30:00,c,2,0,0\n"
                       "d6,06:10:00,06:10:00,a,1,0,0\nd6,07:00:00,07:00:00,c,2,0,0\n";
    for (int hour = 9; hour <= 16; ++hour) {
        const QByteArray trip = "f" + QByteArray::number(hour);
        const QByteArray at = QByteArray::number(hour).rightJustified(2, '0');
        trips += "feeder,all," + trip + '\n';
        for (const auto& [minute, stop, sequence] :
             {std::tuple(":00", "a", "1"), std::tuple(":05", "e", "2"), std::tuple(":20", "b", "3")})
            times += trip + ',' + at + minute + ":00," + at + minute + ":00," + stop + ',' + sequence + ",0,0\n";
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using HourlyOvernightWaits = TFeedSearch<HourlyFeederFeed>;

// From 8:00 every bus of the day to 乙 sits there until the morning's 6:00, and the morning's direct bus arrives half
// an hour after that: it is the route, however many routes are asked for, though the evening's last bus to 乙 lies
// more departures after the first than the searches past each night go.
TEST_F(HourlyOvernightWaits, TheMorningRouteWhateverTheCount) {
    for (const char* count : {"1", "5"}) {
        const QStringList spans = Spans(Search({{"TM", "0800"}, {"PN", count}}));
        ASSERT_FALSE(spans.isEmpty()) << count;
        EXPECT_EQ(spans.front(), "12 6:10 - 12 7:00") << count;
    }
}

// 山線 leaves 甲 at 23:40 for 乙 (23:55), where the night bus of the same service day leaves at 3:20 for 丙 (3:40) and
// 丁 (3:55). 直行線 runs from 甲 to 丙 at 23:00 (23:30), 急行線 from 甲 to 丁 at 22:00 (22:30). The night ferry 航路
// leaves 甲 at 20:00 for 戊, where it arrives at 6:00 the next morning. 朝線 leaves 乙 at 6:30 for 己 (6:45).
localserver::TFeedFolder NightBusFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\nc,丙,35.0,139.2\n"
                            "d,丁,35.0,139.3\ne,戊,36.0,140.0\nf,己,35.1,139.1\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nhill,山線,3\nnight,夜行線,3\ndirect,直行線,3\n"
                             "fast,急行線,3\nferry,航路,4\nmorning,朝線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nhill,all,h\nnight,all,n\ndirect,all,c\nfast,all,f\n"
                            "ferry,all,s\nmorning,all,m\n");
    feed.WriteStopTimes("h,23:40:00,23:40:00,a,1,0,0\nh,23:55:00,23:55:00,b,2,0,0\n"
                        "s,20:00:00,20:00:00,a,1,0,0\ns,30:00:00,30:00:00,e,2,0,0\n"
                        "n,27:20:00,27:20:00,b,1,0,0\nn,27:40:00,27:40:00,c,2,0,0\nn,27:55:00,27:55:00,d,3,0,0\n"
                        "c,23:00:00,23:00:00,a,1,0,0\nc,23:30:00,23:30:00,c,2,0,0\n"
                        "f,22:00:00,22:00:00,a,1,0,0\nf,22:30:00,22:30:00,d,2,0,0\n"
                        "m,30:30:00,30:30:00,b,1,0,0\nm,30:45:00,30:45:00,f,2,0,0\n");
    return feed;
}

using LastTrainNights = TFeedSearch<NightBusFeed>;

// The last way to 丙 sits at 乙 from 23:55 to 3:20; the direct train 40 minutes before it arrives that night, and is
// the last train. To 丁, the way without the night leaves an hour and 40 minutes sooner: the night bus stays. To 戊,
// where nothing of the day arrives before its service day ends, the last train is the night ferry. To 己, the only
// way sits at 乙 through the night for the morning's bus: there is no last train.
TEST_F(LastTrainNights, ShownOnlyWhereTheWayWithoutTheNightIsFarSooner) {
    const struct {
        const char* To;
        QStringList Spans;
    } kCases[] = {
        {"丙", {"11 23:00 - 11 23:30"}},
        {"丁", {"11 23:40 - 12 3:55"}},
        {"戊", {"11 20:00 - 12 6:00"}},
        {"己", {}},
    };
    for (const auto& each : kCases)
        EXPECT_EQ(Spans(Search({{"api", "Shuden"}, {"ST", Code(each.To)}})), each.Spans) << each.To;
}

// To be at 戊 by 5:30, when each evening's ferry arrives there at 6:00 the next morning, the way is the ferry of the
// evening before; by 6:00 it is the last evening's.
TEST_F(LastTrainNights, ByArrivalTheNightFerryOfTheEveningBeforeIfNeedBe) {
    EXPECT_EQ(Spans(Search({{"ST", Code("戊")}, {"DT", "20250612"}, {"TM", "0530"}, {"SR", "1"}})),
              QStringList({"10 20:00 - 11 6:00"}));
    EXPECT_EQ(Spans(Search({{"ST", Code("戊")}, {"DT", "20250612"}, {"TM", "0600"}, {"SR", "1"}})),
              QStringList({"11 20:00 - 12 6:00"}));
}

// The night's last trains leave 甲 at 0:20 for 乙 (山線, 7 minutes) and at 0:37 for 丁 (谷線, 7 minutes); 山線 leaves
// again at 5:37. From 乙, 海線 leaves for 丙 at 5:00 and 5:50, from 丁 川線 at 5:20 (10 or 11 minutes). 直行線 runs
// from 甲 to 丙 at 23:50 (20 minutes).
localserver::TFeedFolder SmallHoursFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\nc,丙,35.0,139.2\n"
                            "d,丁,35.1,139.1\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nhill,山線,1\nvale,谷線,1\nsea,海線,1\n"
                             "river,川線,1\ndirect,直行線,1\n");
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    for (const auto& [line, trip, from, leaves, to, arrives] :
         {std::tuple("hill", "h0", "a", "24:20", "b", "24:27"), std::tuple("vale", "v0", "a", "24:37", "d", "24:44"),
          std::tuple("hill", "h5", "a", "5:37", "b", "5:44"), std::tuple("sea", "s0", "b", "5:00", "c", "5:10"),
          std::tuple("river", "r2", "d", "5:20", "c", "5:30"), std::tuple("sea", "s5", "b", "5:50", "c", "6:01"),
          std::tuple("direct", "d", "a", "23:50", "c", "24:10")}) {
        trips += QByteArray(line) + ",all," + trip + '\n';
        times += QByteArray(trip) + ',' + leaves + ":00," + leaves + ":00," + from + ",1,0,0\n";
        times += QByteArray(trip) + ',' + arrives + ":00," + arrives + ":00," + to + ",2,0,0\n";
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using SmallHours = TFeedSearch<SmallHoursFeed>;

// Beside the first train of the morning, the night's last trains that sit at 乙 or 丁 until the first trains there
// are no alternative, though they arrive sooner. From 0:10 the last train of 0:20 gives way to the morning's, which
// arrives within the hour, though the 0:37 after it sits through the night at 丁. The other way round, to be at 丙 by
// 5:50 the 0:37 gives way to the 23:50 that gets there before the night, though the 0:20 before it sits at 乙.
TEST_F(SmallHours, NoRouteSitsThroughTheNightBesideOneThatDoesNot) {
    const struct {
        const char* Time;
        const char* Arrival;
        const char* Count;
        QStringList Spans;
    } kCases[] = {
        {"0630", "1", "3", {"12 5:37 - 12 6:01"}},
        {"0010", "0", "1", {"12 5:37 - 12 6:01"}},
        {"0550", "1", "1", {"11 23:50 - 12 0:10"}},
    };
    for (const auto& each : kCases)
        EXPECT_EQ(Spans(Search({{"DT", "20250612"}, {"TM", each.Time}, {"SR", each.Arrival}, {"PN", each.Count}})),
                  each.Spans)
            << each.Time;
}

// Direct trains from 甲 to 丙 leave at 23:30, 23:45 and 0:02 of one night, 20 minutes.
localserver::TFeedFolder LateNightFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nc,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\ndirect,直行線,1\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\ndirect,all,t1\ndirect,all,t2\ndirect,all,t3\n");
    feed.WriteStopTimes("t1,23:30:00,23:30:00,a,1,0,0\nt1,23:50:00,23:50:00,c,2,0,0\n"
                        "t2,23:45:00,23:45:00,a,1,0,0\nt2,24:05:00,24:05:00,c,2,0,0\n"
                        "t3,24:02:00,24:02:00,a,1,0,0\nt3,24:22:00,24:22:00,c,2,0,0\n");
    return feed;
}

using LateNight = TFeedSearch<LateNightFeed>;

// The alternatives keep to the service day of the time asked, which runs from 03:00 to 03:00: to be at 丙 by 0:30,
// the trains of that night are taken on whichever side of midnight they leave; leaving after 0:00, or after 23:50,
// the trains of the next evening are none.
TEST_F(LateNight, AlternativesKeepToTheServiceDay) {
    const struct {
        const char* Time;
        const char* Arrival;
        QStringList Spans;
    } kCases[] = {
        {"0030", "1", {"12 0:02 - 12 0:22", "11 23:45 - 12 0:05", "11 23:30 - 11 23:50"}},
        {"0000", "0", {"12 0:02 - 12 0:22"}},
        {"2350", "0", {"13 0:02 - 13 0:22"}},
    };
    for (const auto& each : kCases)
        EXPECT_EQ(Spans(Search({{"DT", "20250612"}, {"TM", each.Time}, {"SR", each.Arrival}, {"PN", "3"}})), each.Spans)
            << each.Time;
}

// 環状線 leaves 甲 at 8:00 and 9:00 out to 丁 and back past 甲北, a short walk from 甲, to 丙 (59 past); 直行線
// leaves 甲西, a short walk from 甲 too, at 5 past for 丙 (the hour).
localserver::TFeedFolder RingFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nn,甲北,35.0005,139.0\n"
                            "w,甲西,35.0,138.9994\nt,丁,35.03,139.0\nc,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nring,環状線,3\ndirect,直行線,3\n");
    QByteArray trips = "route_id,service_id,trip_id\n";
    QByteArray times;
    const auto at = [](int hour, int minute) {
        return QString("%1:%2:00").arg(hour + minute / 60).arg(minute % 60, 2, 10, QChar('0')).toUtf8();
    };
    for (const int hour : {8, 9}) {
        const QByteArray h = QByteArray::number(hour);
        const std::tuple<const char*, const char*, std::vector<std::pair<const char*, int>>> kTrips[] = {
            {"ring", "r", {{"a", 0}, {"t", 4}, {"n", 9}, {"c", 59}}},
            {"direct", "d", {{"w", 5}, {"c", 60}}},
        };
        for (const auto& [route, trip, calls] : kTrips) {
            trips += QByteArray(route) + ",all," + trip + h + '\n';
            int sequence = 0;
            for (const auto& [stop, minute] : calls)
                times += trip + h + ',' + at(hour, minute) + ',' + at(hour, minute) + ',' + stop + ',' +
                         QByteArray::number(++sequence) + ",0,0\n";
        }
    }
    feed.Write("trips.txt", trips);
    feed.WriteStopTimes(times);
    return feed;
}

using CatchingTheBus = TFeedSearch<RingFeed>;

// Walking to 甲北 to catch the bus that left 甲 is no route, and it beats none: beside the bus boarded at 甲, the
// direct bus that leaves later stays.
TEST_F(CatchingTheBus, BeatsNoRoute) {
    EXPECT_THAT(Spans(Search({{"TM", "0755"}, {"PN", "3"}})),
                ElementsAre("11 8:00 - 11 8:59", "11 8:02 - 11 9:00", "11 9:00 - 11 9:59"));
}

} // namespace
} // namespace norvel
