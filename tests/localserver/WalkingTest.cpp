#include "localserver/FeedSearch.h"

#include <span>

namespace norvel {
namespace {

// 海線 甲 8:00 - 乙 8:10; from 丁, 91 m from 乙 (a walk of 4 minutes), 山線 8:20 - 丙 8:30, and 川線 丙 8:40 - 戊 8:50.
// 谷線 乙 8:13 - 己 8:16 and 峰線 己 8:19 - 丙 8:25 reach 丙 sooner with one ride more.
localserver::TFeedFolder ChangesOnFootFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\n"
                            "d,丁,35.0,139.101\nc,丙,35.0,139.2\ne,戊,35.0,139.3\nf,己,35.0,139.15\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,2\nhill,山線,2\nriver,川線,2\n"
                             "vale,谷線,2\npeak,峰線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nsea,all,s\nhill,all,h\nriver,all,r\nvale,all,v\n"
                            "peak,all,p\n");
    feed.WriteStopTimes("s,8:00:00,8:00:00,a,1,0,0\ns,8:10:00,8:10:00,b,2,0,0\n"
                        "h,8:20:00,8:20:00,d,1,0,0\nh,8:30:00,8:30:00,c,2,0,0\n"
                        "r,8:40:00,8:40:00,c,1,0,0\nr,8:50:00,8:50:00,e,2,0,0\n"
                        "v,8:13:00,8:13:00,b,1,0,0\nv,8:16:00,8:16:00,f,2,0,0\n"
                        "p,8:19:00,8:19:00,f,1,0,0\np,8:25:00,8:25:00,c,2,0,0\n");
    return feed;
}

using ChangesOnFoot = TFeedSearch<ChangesOnFootFeed>;

QStringList Means(const TRoute& route) {
    QStringList means;
    for (const TLine& leg : *route.LineList)
        means += leg.LineName;
    return means;
}

// Riders count the rides: a change made on foot is one change, and a walk to or from the ends of the route none. The
// route finder counts the changes from the groups of the first and the last leg, and the server ranks by the same
// count, so that by changes the walk comes first; a walk between two rides still has the times of both sides.
TEST_F(ChangesOnFoot, AChangeOnFootIsOneChange) {
    const struct {
        const char* From;
        const char* To;
        const char* Priority;
        QStringList Means;
        int Changes;
    } kCases[] = {
        {"甲", "丙", "2", {"海線", "徒歩", "山線"}, 1},
        {"甲", "丙", "0", {"海線", "谷線", "峰線"}, 2},
        {"乙", "丙", "2", {"徒歩", "山線"}, 0},
        {"甲", "丁", "2", {"海線", "徒歩"}, 0},
        {"甲", "戊", "0", {"海線", "徒歩", "山線", "川線"}, 2},
        {"乙", "丁", "0", {"徒歩"}, 0},
    };
    for (const auto& each : kCases) {
        const TTrainDoc result = Search({{"SF", Code(each.From)}, {"ST", Code(each.To)}, {"RP", each.Priority}});
        ASSERT_TRUE(result.RouteList) << each.From << each.To;
        const TRoute& route = result.RouteList->First();
        const std::string name = QString("%1-%2 %3").arg(each.From, each.To, each.Priority).toStdString();
        EXPECT_EQ(Means(route), each.Means) << name;
        EXPECT_EQ(route.GetTransferCount(), each.Changes) << name;
        const TLineList& legs = *route.LineList;
        for (int i = 1; i + 1 < legs.GetCount(); ++i) {
            if (legs[i].LineName == "徒歩") {
                EXPECT_NE(legs[i].GroupId, legs[i - 1].GroupId) << name;
                EXPECT_NE(legs[i].GroupId, legs[i + 1].GroupId) << name;
            }
        }
    }
}

// 丁 is two stops of one name, 457 m apart: d1 91 m from 乙 (4 minutes on foot) and d2 548 m from it (12 minutes).
// 海線 reaches 乙 at 8:10 from 甲 (8:00), and 山線 leaves d2 at 8:16 and 8:25 for 丙 (8:30, 8:39); 川線 leaves d1 at
// 8:40. The other way, 山線 leaves 丙 at 8:00 for d2 (8:10). 戊 lies 55 m beyond d2, 511 m from d1; 川線 leaves it for
// 丙 at 9:30.
localserver::TFeedFolder TwoPlacesFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\n"
                            "d1,丁,35.0,139.101\nd2,丁,35.0,139.106\nc,丙,35.0,139.2\ne,戊,35.0,139.1066\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,2\nhill,山線,2\nriver,川線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nsea,all,s\nhill,all,h1\nhill,all,h2\nhill,all,back\n"
                            "river,all,r\nriver,all,r2\n");
    feed.WriteStopTimes("s,8:00:00,8:00:00,a,1,0,0\ns,8:10:00,8:10:00,b,2,0,0\n"
                        "h1,8:16:00,8:16:00,d2,1,0,0\nh1,8:30:00,8:30:00,c,2,0,0\n"
                        "h2,8:25:00,8:25:00,d2,1,0,0\nh2,8:39:00,8:39:00,c,2,0,0\n"
                        "back,8:00:00,8:00:00,c,1,0,0\nback,8:10:00,8:10:00,d2,2,0,0\n"
                        "r,8:40:00,8:40:00,d1,1,0,0\nr,8:55:00,8:55:00,c,2,0,0\n"
                        "r2,9:30:00,9:30:00,e,1,0,0\nr2,9:45:00,9:45:00,c,2,0,0\n");
    return feed;
}

// The same with 丁 a parent station, whose platforms d1 and d2 lie where the stops lay.
localserver::TFeedFolder TwoPlatformsFeed() {
    localserver::TFeedFolder feed = TwoPlacesFeed();
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "a,甲,35.0,139.0,0,\nb,乙,35.0,139.1,0,\nD,丁,35.0,139.101,1,\n"
                            "d1,丁1番線,35.0,139.101,0,D\nd2,丁2番線,35.0,139.106,0,D\nc,丙,35.0,139.2,0,\n"
                            "e,戊,35.0,139.1066,0,\n");
    return feed;
}

template <localserver::TFeedFolder (*kFeed)()>
class TPlaceWalks : public TFeedSearch<kFeed> {
protected:
    // A walk runs from the stop where the ride ends, or the start, to the stop where the next ride boards, or the
    // goal, not from or to the first place of a station: the 8:16 from d2 cannot be caught after the 8:10 at 乙, and
    // 戊 is a short walk from where 山線 ends.
    void ExpectWalksFromTheStopToTheStop() {
        const struct {
            const char* From;
            const char* To;
            const char* Time;
            const char* ByArrival;
            const char* Span;
        } kCases[] = {
            {"甲", "丙", "0750", "0", "11 8:00 - 11 8:39"}, {"甲", "丙", "0845", "1", "11 8:00 - 11 8:39"},
            {"乙", "丙", "0805", "0", "11 8:13 - 11 8:39"}, {"丙", "乙", "0750", "0", "11 8:00 - 11 8:22"},
            {"丙", "乙", "0830", "1", "11 8:00 - 11 8:22"}, {"丙", "戊", "0750", "0", "11 8:00 - 11 8:13"},
        };
        for (const auto& each : kCases) {
            const TTrainDoc result = this->Search({{"SF", this->Code(each.From)},
                                                   {"ST", this->Code(each.To)},
                                                   {"TM", each.Time},
                                                   {"SR", each.ByArrival}});
            EXPECT_EQ(this->Spans(result), QStringList{each.Span}) << each.From << each.To << ' ' << each.Time;
        }
    }
};

using WalksBetweenPlaces = TPlaceWalks<TwoPlacesFeed>;
using WalksBetweenPlatforms = TPlaceWalks<TwoPlatformsFeed>;

TEST_F(WalksBetweenPlaces, RunFromTheStopToTheStop) {
    ExpectWalksFromTheStopToTheStop();
}

TEST_F(WalksBetweenPlatforms, RunFromTheStopToTheStop) {
    ExpectWalksFromTheStopToTheStop();
}

// 丁 is two stops of one name as above, d1 and d2, and 戊 lies 55 m beyond d2 (3 minutes on foot), 511 m from d1 (11
// minutes). 東線 runs 甲 8:00 - d1 8:10 - d2 8:12 and 西線 d2 9:00 - d1 9:02 - 甲 9:12: the walk to or from 戊 is
// shorter at the call of each that a search meets second. 北線 leaves 戊 for 丙 at 8:18 and 8:40 (8:28, 8:50); 南線
// leaves 丙 for 戊 at 8:30 and 8:45 (8:40, 8:55).
localserver::TFeedFolder TwoCallsFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nd1,丁,35.0,139.101\n"
                            "d2,丁,35.0,139.106\ne,戊,35.0,139.1066\nf,丙,35.0,139.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\neast,東線,3\nwest,西線,3\nnorth,北線,3\n"
                             "south,南線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\neast,all,e1\nwest,all,w1\nnorth,all,n1\nnorth,all,n2\n"
                            "south,all,s1\nsouth,all,s2\n");
    feed.WriteStopTimes("e1,8:00:00,8:00:00,a,1,0,0\ne1,8:10:00,8:10:00,d1,2,0,0\ne1,8:12:00,8:12:00,d2,3,0,0\n"
                        "w1,9:00:00,9:00:00,d2,1,0,0\nw1,9:02:00,9:02:00,d1,2,0,0\nw1,9:12:00,9:12:00,a,3,0,0\n"
                        "n1,8:18:00,8:18:00,e,1,0,0\nn1,8:28:00,8:28:00,f,2,0,0\n"
                        "n2,8:40:00,8:40:00,e,1,0,0\nn2,8:50:00,8:50:00,f,2,0,0\n"
                        "s1,8:30:00,8:30:00,f,1,0,0\ns1,8:40:00,8:40:00,e,2,0,0\n"
                        "s2,8:45:00,8:45:00,f,1,0,0\ns2,8:55:00,8:55:00,e,2,0,0\n");
    return feed;
}

using WalksFromEitherCall = TFeedSearch<TwoCallsFeed>;

// A vehicle that calls at two stops of a station is left, or boarded, at whichever of them the walk is shortest
// from, also where it is there later: at the end of the journey, on the way and at its start, by departure, by
// arrival and for the last train alike.
TEST_F(WalksFromEitherCall, TakesTheWalkOfTheStopItRunsFrom) {
    const struct {
        const char* From;
        const char* To;
        const char* Api;
        const char* Time;
        const char* ByArrival;
        const char* Span;
    } kCases[] = {
        {"甲", "戊", "Norikae", "0755", "0", "11 8:00 - 11 8:15"},
        {"甲", "戊", "Norikae", "0815", "1", "11 8:00 - 11 8:15"},
        {"甲", "丙", "Norikae", "0755", "0", "11 8:00 - 11 8:28"},
        {"甲", "丙", "Norikae", "0828", "1", "11 8:00 - 11 8:28"},
        {"戊", "甲", "Norikae", "0850", "0", "11 8:57 - 11 9:12"},
        {"戊", "甲", "Norikae", "0912", "1", "11 8:57 - 11 9:12"},
        {"戊", "甲", "Shuden", "0850", "0", "11 8:57 - 11 9:12"},
        {"丙", "甲", "Norikae", "0840", "0", "11 8:45 - 11 9:12"},
        {"丙", "甲", "Norikae", "0912", "1", "11 8:45 - 11 9:12"},
        {"丙", "甲", "Shuden", "0840", "0", "11 8:45 - 11 9:12"},
    };
    for (const auto& each : kCases) {
        const TTrainDoc result = Search({{"api", each.Api},
                                         {"SF", Code(each.From)},
                                         {"ST", Code(each.To)},
                                         {"TM", each.Time},
                                         {"SR", each.ByArrival}});
        EXPECT_EQ(Spans(result), QStringList{each.Span}) << each.From << each.To << ' ' << each.Api << ' ' << each.Time;
    }
}

// 海線 runs 甲 8:00 - 乙 8:10 - 丙 at `onAt`, as at 7:40 - 7:50 - 7:59, and 山線 丙 8:19 - 丁 8:20 - 戊 8:30, as at
// 8:02 - 8:03 - 8:13. 乙 lies 330 m from 丙 (8 minutes on foot) and 450 m from 丁 (10 minutes): after the 8:10 at 乙,
// a walk catches 山線 at 丙 where it gets there before 海線 does, and at 丁 in any case. Staying on to 丙 leaves no
// time to change there.
template <const char* kOnAt>
localserver::TFeedFolder WalkBeforeTheBusFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\na,甲,35.0,139.0\nb,乙,35.0,139.1\n"
                            "c,丙,35.00297,139.1\nd,丁,35.0,139.104934\ne,戊,35.0,139.3\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nsea,海線,3\nhill,山線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nsea,all,s1\nsea,all,s2\nhill,all,h1\nhill,all,h2\n");
    feed.WriteStopTimes("s1,7:40:00,7:40:00,a,1,0,0\ns1,7:50:00,7:50:00,b,2,0,0\ns1,7:59:00,7:59:00,c,3,0,0\n"
                        "s2,8:00:00,8:00:00,a,1,0,0\ns2,8:10:00,8:10:00,b,2,0,0\ns2," +
                        QByteArray(kOnAt) + "," + QByteArray(kOnAt) +
                        ",c,3,0,0\n"
                        "h1,8:02:00,8:02:00,c,1,0,0\nh1,8:03:00,8:03:00,d,2,0,0\nh1,8:13:00,8:13:00,e,3,0,0\n"
                        "h2,8:19:00,8:19:00,c,1,0,0\nh2,8:20:00,8:20:00,d,2,0,0\nh2,8:30:00,8:30:00,e,3,0,0\n");
    return feed;
}

constexpr char kAfterTheWalk[] = "8:19:00";
constexpr char kAsSoonAsTheWalk[] = "8:18:00";

// The same the other way round: 山線 runs 戊 8:00 - 丁 8:10 - 丙 8:11, as at 8:17 - 8:27 - 8:28, and 海線 丙 8:12 -
// 乙 8:20 - 甲 8:30, as at 8:31 - 8:40 - 8:50. After the 8:11 at 丙 there is no time to change; the walk from there
// to 乙 only chases the 8:12, and that from 丁 catches it.
localserver::TFeedFolder WalkAfterTheBusFeed() {
    localserver::TFeedFolder feed = WalkBeforeTheBusFeed<kAsSoonAsTheWalk>();
    feed.WriteStopTimes("h2,8:00:00,8:00:00,e,1,0,0\nh2,8:10:00,8:10:00,d,2,0,0\nh2,8:11:00,8:11:00,c,3,0,0\n"
                        "h1,8:17:00,8:17:00,e,1,0,0\nh1,8:27:00,8:27:00,d,2,0,0\nh1,8:28:00,8:28:00,c,3,0,0\n"
                        "s2,8:12:00,8:12:00,c,1,0,0\ns2,8:20:00,8:20:00,b,2,0,0\ns2,8:30:00,8:30:00,a,3,0,0\n"
                        "s1,8:31:00,8:31:00,c,1,0,0\ns1,8:40:00,8:40:00,b,2,0,0\ns1,8:50:00,8:50:00,a,3,0,0\n");
    return feed;
}

template <localserver::TFeedFolder (*kFeed)()>
class TWalksEitherWay : public TFeedSearch<kFeed> {
protected:
    // Searches by departure and by arrival find the same journeys, the same walks from the same stops: the 8:00,
    // which arrives at 8:30.
    void ExpectTheSameJourney(const char* from, const char* to, bool lastTrain) {
        const struct {
            const char* Api;
            const char* Time;
            const char* ByArrival;
        } kCases[] = {{"Norikae", "0741", "0"}, {"Norikae", "0830", "1"}, {"Shuden", "0741", "0"}};
        for (const auto& each : std::span(kCases).first(lastTrain ? 3 : 2)) {
            const TTrainDoc result = this->Search({{"api", each.Api},
                                                   {"SF", this->Code(from)},
                                                   {"ST", this->Code(to)},
                                                   {"TM", each.Time},
                                                   {"SR", each.ByArrival}});
            EXPECT_EQ(this->Spans(result), QStringList{"11 8:00 - 11 8:30"}) << each.Api << ' ' << each.Time;
        }
    }
};

using WalkBeforeTheBus = TWalksEitherWay<WalkBeforeTheBusFeed<kAfterTheWalk>>;
using WalkAsSoonAsTheBus = TWalksEitherWay<WalkBeforeTheBusFeed<kAsSoonAsTheWalk>>;
using WalkAfterTheBus = TWalksEitherWay<WalkAfterTheBusFeed>;

// By arrival, and for the last train of the day, the walk goes to 丙, where 海線 gets only after it, or, where 海線
// gets there as soon, to 丁.
TEST_F(WalkBeforeTheBus, IsFoundByArrivalAsByDeparture) {
    ExpectTheSameJourney("甲", "戊", true);
}

TEST_F(WalkAsSoonAsTheBus, IsFoundByArrivalAsByDeparture) {
    ExpectTheSameJourney("甲", "戊", true);
}

// By departure, the walk that only chases the 8:12 does not hide the one from 丁 that catches it.
TEST_F(WalkAfterTheBus, IsFoundByDepartureAsByArrival) {
    ExpectTheSameJourney("戊", "甲", false);
}

// 山下 and 豪徳寺 lie 100 m apart, 4 minutes on foot, but transfers.txt gives 8 minutes each way. 線1 leaves 豪徳寺 at
// 8:05 and 8:10 for 丙 (8:20, 8:25); 線2 reaches 山下 from 甲 at 7:59, and 線3 豪徳寺 from 丙 at 9:10.
localserver::TFeedFolder WalkRowsFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\np,山下,35.1,139.0\nq,豪徳寺,35.1009,139.0\n"
                            "z,丙,35.2,139.0\no,甲,35.0,139.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\n1,線1,2\n2,線2,2\n3,線3,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n1,all,u\n1,all,v\n2,all,x\n3,all,w\n");
    feed.WriteStopTimes("u,8:05:00,8:05:00,q,1,0,0\nu,8:20:00,8:20:00,z,2,0,0\n"
                        "v,8:10:00,8:10:00,q,1,0,0\nv,8:25:00,8:25:00,z,2,0,0\n"
                        "x,7:49:00,7:49:00,o,1,0,0\nx,7:59:00,7:59:00,p,2,0,0\n"
                        "w,9:00:00,9:00:00,z,1,0,0\nw,9:10:00,9:10:00,q,2,0,0\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\np,q,2,480\nq,p,2,480\n");
    return feed;
}

// The same with 山下 and 豪徳寺 parent stations of one platform each, and the rows between the parent stations.
localserver::TFeedFolder ParentWalkRowsFeed() {
    localserver::TFeedFolder feed = WalkRowsFeed();
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
                            "P,山下,35.1,139.0,1,\np,山下1番線,35.1,139.0,0,P\nQ,豪徳寺,35.1009,139.0,1,\n"
                            "q,豪徳寺1番線,35.1009,139.0,0,Q\nz,丙,35.2,139.0,0,\no,甲,35.0,139.0,0,\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nP,Q,2,480\nQ,P,2,480\n");
    return feed;
}

template <localserver::TFeedFolder (*kFeed)()>
class TWalkRows : public TFeedSearch<kFeed> {
protected:
    // The row rules its pair of stops wherever the walk lies: at the start, after a ride, and at the end.
    void ExpectTheRowsTimes() {
        const struct {
            const char* From;
            const char* To;
            const char* Time;
            const char* ByArrival;
            const char* Span;
        } kCases[] = {
            {"山下", "丙", "0800", "0", "11 8:02 - 11 8:25"}, {"山下", "丙", "0825", "1", "11 8:02 - 11 8:25"},
            {"甲", "丙", "0745", "0", "11 7:49 - 11 8:25"},   {"丙", "山下", "0850", "0", "11 9:00 - 11 9:18"},
            {"丙", "山下", "0920", "1", "11 9:00 - 11 9:18"},
        };
        for (const auto& each : kCases) {
            const TTrainDoc result = this->Search({{"SF", this->Code(each.From)},
                                                   {"ST", this->Code(each.To)},
                                                   {"TM", each.Time},
                                                   {"SR", each.ByArrival}});
            EXPECT_EQ(this->Spans(result), QStringList{each.Span}) << each.From << each.To << ' ' << each.Time;
            ASSERT_TRUE(result.RouteList) << each.From << each.To << ' ' << each.Time;
            for (const TLine& leg : *result.RouteList->First().LineList) {
                if (leg.LineName == "徒歩") {
                    EXPECT_EQ(leg.StationTo->Time->ToMinutes() - leg.StationFrom->Time->ToMinutes(), 8) << each.From;
                }
            }
        }
    }
};

using WalkRows = TWalkRows<WalkRowsFeed>;
using ParentWalkRows = TWalkRows<ParentWalkRowsFeed>;

TEST_F(WalkRows, RuleTheirPairWhereverTheWalkLies) {
    ExpectTheRowsTimes();
}

TEST_F(ParentWalkRows, RuleTheirPairWhereverTheWalkLies) {
    ExpectTheRowsTimes();
}

} // namespace
} // namespace norvel
