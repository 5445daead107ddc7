#include "results/pane/PaneLayout.h"
#include "results/ui/ResultPane.h"
#include "support/localserver/FareFeed.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAreArray;

// The route finder on a bus feed with fares of its own, exported and served as a user would.
class FeedFaresPage : public TRoutePageTest {
protected:
    void StartOnFeed() {
        for (const QString& folder : {Folders().Program, Folders().UserData}) {
            QProcess server;
            server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed_.Path(), "--out", folder});
            ASSERT_TRUE(server.waitForFinished(120'000));
            ASSERT_EQ(server.exitCode(), 0);
        }
        Server.emplace(Sandbox, TLocalServer::kUsualTime, feed_.Path());
        Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
        Start();
    }

    // The fare labels of the pane's fare column, top to bottom.
    std::vector<std::string> FareLabels() {
        std::vector<std::string> labels;
        for (const TPaneItem& item : Page().Pane().RouteLayout().Items)
            if (item.Kind == TPaneItem::TKind::Text && item.Text.endsWith(" 円"))
                labels.push_back(item.Text.toStdString());
        return labels;
    }

    TFareFeed feed_;
};

TEST_F(FeedFaresPage, ThePaneShowsTheFeedsFareOfEachTicket) {
    StartOnFeed();
    const struct {
        const char* From;
        const char* To;
        const char* Total;
        std::vector<std::string> Labels;
    } cases[] = {
        {"駅前", "中町", "160", {"160 円"}},
        {"駅前", "岬町", "550", {"250 円", "300 円"}},
        // One ticket for both buses, changing within the hour that it lasts.
        {"岬町", "森下", "220", {"220 円"}},
        // No fare in the feed: by distance.
        {"森下", "湖畔", "180", {"180 円"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.From) + " to " + each.To);
        Search(each.From, each.To);
        ASSERT_EQ(Messages.Texts(), QStringList());
        EXPECT_EQ(TextOf("TDetailFareLabel2"), each.Total);
        EXPECT_THAT(FareLabels(), ElementsAreArray(each.Labels));
    }
}

} // namespace
} // namespace norvel
