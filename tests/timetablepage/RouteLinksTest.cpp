#include "controls/html/HtmlView.h"
#include "foundation/settings/SettingsFile.h"
#include "mainwindow/route/RoutePage.h"
#include "results/ui/ResultPane.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"
#include "timetables/ui/alarm/MainAlarm.h"
#include "timetables/ui/alarm/MainAlert.h"
#include "timetables/ui/station/NorikaeJikokuForm.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"
#include "timetables/ui/stoplist/StopGrid.h"

#include <QTabBar>

namespace norvel {
namespace {

using testing::ElementsAre;

/// Shows the route 東京 9:05 to 横浜 at eight o'clock.
class RouteLinksTest : public TRouteFinderTest {
protected:
    void SetUp() override {
        InstallSampleData(Sandbox);
        Server.emplace(Sandbox);
        Clock.Time = QDateTime(QDate(2025, 6, 11), QTime(8, 0));
        Start();
        TRouteQuery query = Window().RoutePage().Query();
        query.Board = {"東京"};
        query.Leave = {"横浜"};
        query.Date = Clock.Today();
        query.Time = QTime(9, 0);
        Window().RoutePage().ApplyQuery(query);
        ASSERT_TRUE(Window().RoutePage().Search().Succeeded());
    }
    void ClickPane(const QRect& area) { QTest::mouseClick(&Find("pnlTPain"), Qt::LeftButton, {}, area.center()); }
    const TLine& FirstLeg() { return Window().RoutePage().Session().Route().LineList->First(); }

    std::optional<TLocalServer> Server;
};

TEST_F(RouteLinksTest, TheSideBarOpensTheStationsTimetableWhichFollowsThePagesNotation) {
    TNorikaeJikokuForm* form = nullptr;
    ClickPane(Window().RoutePage().Pane().RouteLayout().Rows.front().Bounds);
    Click("StTimeTable");
    ASSERT_TRUE(WaitUntil([&] { return form = qobject_cast<TNorikaeJikokuForm*>(QApplication::activeWindow()); }));
    EXPECT_TRUE(form->findChild<THtmlView*>("wbrNJTimeTable")->ShownText().contains("東京駅 " + FirstLeg().LineName));
    form->findChild<QTabBar*>()->setCurrentIndex(1);
    EXPECT_EQ(Find<QTabBar>("SResultTabControl").currentIndex(), 1);
    Window().close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RouteLinksTest, AStopListPagesAndSearchesAgainWithAnotherTrain) {
    QString chosen;
    const TDialogDriver driver([&](TNorvel90C971B8LineTimetable& form) {
        TStopGrid& grid = *form.findChild<TStopGrid*>();
        EXPECT_EQ(grid.SelectedTrain()->DepartureTime, "9:05");
        const QString last = grid.Table().Trains.back().DepartureTime;
        QTest::mouseClick(form.findChild<QWidget*>("bbtLTAfter"), Qt::LeftButton);
        EXPECT_NE(grid.Table().Trains.back().DepartureTime, last);
        QTest::keyClick(&grid, Qt::Key_Right);
        chosen = grid.SelectedTrain()->DepartureTime;
        QTest::keyClick(&grid, Qt::Key_Return);
    });
    const std::vector<TPaneItem>& items = Window().RoutePage().Pane().RouteLayout().Items;
    ClickPane(std::ranges::find_if(items, [](const TPaneItem& item) { return item.Link.has_value(); })->Bounds);
    ASSERT_TRUE(WaitUntil([&] { return driver.Count == 1; }));
    EXPECT_NE(chosen, "9:05");
    EXPECT_EQ(FirstLeg().StationFrom->Time->Hour + ':' + FirstLeg().StationFrom->Time->Minute, chosen);
}

TEST_F(RouteLinksTest, TheAlarmOwnsTheNoticeLineUntilItIsCancelledOrFires) {
    const TDialogDriver driver([](TNorvelMainAlarm& form) { QTest::keyClick(form.focusWidget(), Qt::Key_Return); });
    ASSERT_TRUE(WaitUntil([&] { return !Context().NoticeFetch.IsRunning(); }));
    const QStringList notices = Context().Notices.GetNotices();
    Click("bbtTMainAlarm");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("8時55分にアラームを設定しました。"));
    EXPECT_THAT(Context().Notices.GetNotices(), ElementsAre("お出かけの時間まで、あと55分です。"));
    EXPECT_EQ(Find<QAction>("mnuMainAlarm").text(), "お出かけアラーム解除");
    Context().NoticeFetch.FetchNotices();
    EXPECT_FALSE(Context().NoticeFetch.IsRunning());
    ChooseMenuItem("mnuMainAlarm");
    EXPECT_EQ(Context().Notices.GetNotices(), notices);

    Click("bbtTMainAlarm");
    Messages.Answers = {TModalResult::No};
    Window().Quit();
    EXPECT_FALSE(Ended);
    Window().close();
    Clock.Time = Clock.Time.addSecs(55 * 60);
    ASSERT_TRUE(WaitUntil([&] { return Window().findChild<TNorvelMainAlert*>(); }));
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Find<QLabel>("lbxInfo").isVisible() && Find<QLabel>("lbxInfo").text().contains("\n09:05"));
    EXPECT_EQ(Context().Notices.GetNotices(), notices);
    EXPECT_EQ(Find("bbtTMainAlarm").accessibleName(), "ｱﾗｰﾑ設定");
}

TEST_F(RouteLinksTest, TheEndOfTheSessionEndsWithoutAskingAboutTheAlarm) {
    const TDialogDriver driver([](TNorvelMainAlarm& form) { QTest::keyClick(form.focusWidget(), Qt::Key_Return); });
    Click("bbtTMainAlarm");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("8時55分にアラームを設定しました。"));
    Window().EndSession();
    EXPECT_TRUE(Messages.Texts().isEmpty());
    EXPECT_TRUE(Ended);
    EXPECT_FALSE(ReadSetting(Folders(), "SplitterTop").isEmpty());
}

} // namespace
} // namespace norvel
