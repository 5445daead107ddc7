#include "platform/Files.h"
#include "results/pane/PaneLayout.h"
#include "results/ui/ResultPane.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A local train of 本線 that runs on at 港口 as an express of 港線.
const std::pair<const char*, const char*> kFeed[] = {
    {"agency.txt", "agency_name\n海風鉄道\n"},
    {"stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西山,34.70,135.00\nm,中浜,34.70,135.05\n"
                  "p,港口,34.70,135.10\nh,灯台前,34.72,135.15\ne,岬,34.74,135.20\n"},
    {"routes.txt", "route_id,route_long_name,route_type\nmain,本線,2\nport,港線,2\n"},
    {"calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                     "all,1,1,1,1,1,1,1,20250101,20251231\n"},
    {"trips.txt", "route_id,service_id,trip_id,trip_headsign,trip_short_name,block_id\n"
                  "main,all,l1,港口,各駅停車,z\nport,all,x1,岬,急行,z\n"},
    {"stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                       "l1,9:05:00,9:05:00,w,1\nl1,9:15:00,9:16:00,m,2\nl1,9:25:00,9:25:00,p,3\n"
                       "x1,9:27:00,9:27:00,p,1\nx1,9:37:00,9:37:00,h,2\nx1,9:45:00,9:45:00,e,3\n"},
};

class ThroughTrain : public TRoutePageTest {
protected:
    // Exports the feed over the suite's tables and serves it.
    void StartOnFeed() {
        const QString feed = Sandbox.Path("feed");
        ASSERT_TRUE(QDir().mkpath(feed));
        for (const auto& [name, content] : kFeed)
            ASSERT_TRUE(WriteFileBytes(feed + '/' + name, content));
        QProcess exporter;
        exporter.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed, "--out", Folders().Program});
        ASSERT_TRUE(exporter.waitForFinished(120'000));
        ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
        Server.emplace(Sandbox, TLocalServer::kUsualTime, feed);
        Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
        Start();
    }

    QStringList LineLabels() {
        QStringList labels;
        for (const TPaneItem& item : Page().Pane().RouteLayout().Items)
            if (item.Kind == TPaneItem::TKind::Text && item.Text.endsWith(" 行"))
                labels += item.Text;
        return labels;
    }
};

TEST_F(ThroughTrain, EachLegTellsTheKindLineAndDestinationOfItsOwnTrip) {
    StartOnFeed();
    Search("西山", "岬");
    ASSERT_EQ(Messages.Texts(), QStringList());

    QStringList legs;
    for (const TLine& leg : *Session().Route().LineList)
        legs += leg.LineName + '/' + leg.Kind + '/' + leg.BoundFor + '/' + leg.GroupId;
    EXPECT_THAT(legs, ElementsAre("本線/各駅停車/港口/1", "港線/急行/岬/1"));
    EXPECT_THAT(LineLabels(), ElementsAre("本線(各駅停車) 港口 行", "港線(急行) 岬 行"));

    const std::string items = ReadTextLines(Session().Writer().ItemsPath())->join('\n').toStdString();
    EXPECT_THAT(items, HasSubstr("\"本線(各駅停車)\",20分,,\"450円　\",\"港口行\""));
    EXPECT_THAT(items, HasSubstr(",norikae_no,\"港口\""));
    EXPECT_THAT(items, HasSubstr("\"港線(急行)\",18分,,,\"岬行\""));
}

} // namespace
} // namespace norvel
