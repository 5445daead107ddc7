#include "localserver/FeedSearch.h"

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

} // namespace
} // namespace norvel
