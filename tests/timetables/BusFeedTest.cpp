#include "controls/html/HtmlView.h"
#include "results/timetable/BoardFile.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/localserver/LocalServer.h"
#include "support/localserver/LoopBusFeed.h"
#include "timetables/ui/bus/BusPickers.h"
#include "timetables/ui/bus/BusWindows.h"
#include "timetables/ui/station/NorikaeJikokuForm.h"
#include "timetables/ui/station/StationTimetableView.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>

// The windows on a feed of buses alone, exported and served as a user would.

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const TFolders& OnFeed(const TSandbox& sandbox, const TLoopBusFeed& feed) {
    sandbox.InstallSuite();
    feed.ExportTo(sandbox.Folders().Program);
    feed.ExportTo(sandbox.Folders().UserData);
    return sandbox.Folders();
}

class BusFeedTest : public testing::Test {
protected:
    BusFeedTest() {
        Session.SetCurrentDate(TLocalServer::kUsualDate);
        Stations.StartStationLoader();
        Stations.WaitForLoaders();
        Stations.LoadBusLists();
    }

    TLoopBusFeed Feed;
    TSandbox Sandbox;
    TSettingsStore Settings{OnFeed(Sandbox, Feed)};
    TLocalServer Server{Sandbox, TLocalServer::kUsualTime, Feed.Path()};
    TServerSession Session{Sandbox.Folders(), {}, TEndpoints(Server.Origin()), {.RetryPause = {}}};
    TStationData Stations{Sandbox.Folders().UserData};
    TRequestRunner Runner{Session};
    TOnlineMode Online;
    TMessageRecorder Messages;
};

TEST_F(BusFeedTest, AStopsTimetableCallsItNoStationAndItsBusesNoTrains) {
    TNorikaeJikokuForm form{{Settings, Stations, Runner, Online}};
    const auto page = [&] { return form.findChild<THtmlView*>("wbrNJTimeTable")->ShownText().toStdString(); };
    // Both buses of the day start here.
    ASSERT_TRUE(form.OpenForStation({"101-0", "平日", "1", "0"}));
    EXPECT_EQ(form.findChild<QLabel*>("NJHeaderLabel")->text(), "ターミナル 環状線");
    EXPECT_THAT(form.findChild<THtmlView*>("wbrNJResultNote")->ShownText().toStdString(),
                HasSubstr("（時刻に下線があるのはこの停留所が始発のバスです。）"));
    EXPECT_THAT(page(), Not(HasSubstr("ターミナル駅")));
    EXPECT_EQ(ReadTickerFile(Sandbox.Folders(), kWindowBoardFile).value().Station, "ターミナル");

    form.findChild<QTabBar*>("NJResultTabControl")->setCurrentIndex(1);
    ASSERT_THAT(page(), HasSubstr("08"));
    EXPECT_THAT(page(), Not(HasSubstr("普通")));
    EXPECT_THAT(page(), Not(HasSubstr("ターミナル駅")));
    const auto board = ReadTickerFile(Sandbox.Folders(), kWindowBoardFile).value();
    for (const TBoardDeparture& departure : board.Departures)
        EXPECT_EQ(departure.Kind, "");

    emit form.findChild<THtmlView*>("wbrNJTimeTable")->LinkClicked("http://timetable.invalid/08_00");
    EXPECT_THAT(Messages.Texts(),
                ElementsAre("乗り換え条件を ターミナル 08:00分発に設定します。\r\n（バスの指定ではありません）"));

    QString proposed;
    const TDialogDriver saving([&](QFileDialog& dialog) {
        proposed = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        static_cast<QDialog&>(dialog).reject();
    });
    form.findChild<TStationTimetableView*>()->SaveHtml();
    EXPECT_EQ(proposed, "ターミナルバス停中央方面－平日詳細.html");
}

TEST_F(BusFeedTest, ALoopRouteGoesOnFromTheBoardingStopAsItsTripsDo) {
    TBusPickers pickers{{Settings, Stations, Runner, Online}, TBusPlace::MainPage};
    pickers.LoadCompanies();
    pickers.show();
    // A stop grid too short for the whole loop.
    auto* stops = pickers.Lists()->findChild<QTableWidget*>("dgdBusRoute");
    stops->setFixedHeight(4 * stops->verticalHeader()->defaultSectionSize());
    auto* input = pickers.findChild<QLineEdit*>("edtBusStop");
    input->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString("駅東口");
    QApplication::sendEvent(input, &typed);
    QTest::keyClick(input, Qt::Key_Return);

    ASSERT_EQ(pickers.Lists()->findChild<QTableWidget*>("sgdBusRoute")->rowCount(), 1);
    QStringList names;
    for (int row = 0; row < stops->rowCount(); ++row)
        names << stops->item(row, 0)->text();
    EXPECT_THAT(names,
                ElementsAre("ターミナル", "中央", "中島", "工大", "鷲別", "中央", "駅東口", "中央", "ターミナル"));
    ASSERT_EQ(stops->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(stops->selectionModel()->selectedRows()[0].row(), 6);
    EXPECT_TRUE(stops->viewport()->rect().contains(stops->visualItemRect(stops->item(6, 0))))
        << "the boarding stop is in sight";
}

// Opened for a station, the bus window takes its own stop, not a neighbour that the feed happens to give first.
TEST(BusWindowOnFeed, TakesTheStationsOwnStopBeforeItsNeighbours) {
    TLoopBusFeed feed;
    // 駅東口 lies 150 m from 中島, after it in the feed.
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "T,ターミナル,42.32,140.97\nC,中央,42.33,140.98\nN,中島,42.34,141.00\n"
                            "K,工大,42.36,141.02\nW,鷲別,42.37,141.04\nE,駅東口,42.34135,141.00\n");
    const TSandbox sandbox;
    TSettingsStore settings{OnFeed(sandbox, feed)};
    const TLocalServer server{sandbox, TLocalServer::kUsualTime, feed.Path()};
    TServerSession session{sandbox.Folders(), {}, TEndpoints(server.Origin()), {.RetryPause = {}}};
    TStationData stations{sandbox.Folders().UserData};
    stations.StartStationLoader();
    stations.WaitForLoaders();
    TRequestRunner runner{session};
    TOnlineMode online;
    const TCalendar calendar = TCalendar::Load(sandbox.Folders());
    TBusSearchForm form{{settings, stations, runner, online}, calendar};
    auto* stops = form.findChild<QComboBox*>("BusStopComboBox2");
    const auto listed = [&] {
        QStringList names;
        for (int index = 0; index < stops->count(); ++index)
            names += stops->itemText(index);
        return names;
    };
    ASSERT_TRUE(form.OpenForStation("\"106\",\"駅東口\",\"2025/06/11\",\"9\",\"9\""));
    EXPECT_THAT(listed(), ElementsAre("駅東口", "中島"));
    EXPECT_EQ(stops->currentText(), "駅東口");
    ASSERT_TRUE(form.OpenForStation("\"103\",\"中島\",\"2025/06/11\",\"9\",\"9\""));
    EXPECT_THAT(listed(), ElementsAre("中島", "駅東口"));
}

} // namespace
} // namespace norvel
