#include "foundation/startup/Companions.h"
#include "mainwindow/history/HistoryLinks.h"
#include "platform/Files.h"
#include "platform/ProgramMessages.h"
#include "server/ui/OfflinePallet.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QTimeEdit>
#include <QWindow>

namespace norvel {
namespace {

class Replays : public TRoutePageTest {
protected:
    QString ShownLeave() { return Session().HasResult() ? Session().Params().Get("ST") : QString(); }
};

TEST_F(Replays, RecordedSearchesComeBackWithoutTheServer) {
    StartWithServer();
    Search("東京", "新宿");
    // Searches are known by the second in which the server answered.
    QTest::qWait(1100);
    Search("東京", "横浜");
    ASSERT_EQ(ShownLeave(), "1104");
    Server->Stop();

    Click("bbtTPrev");
    EXPECT_EQ(ShownLeave(), "1017");
    EXPECT_EQ(TextOf("TLeaveEdit"), "新宿");
    EXPECT_FALSE(Find("bbtTPrev").isEnabled());
    Click("bbtTNext");
    EXPECT_EQ(ShownLeave(), "1104");
    EXPECT_EQ(TextOf("TLeaveEdit"), "横浜");

    // After a restart, from the history window.
    Start();
    EXPECT_FALSE(Find("bbtTPrev").isEnabled());
    Click("bbtShowOfflinePallet");
    TfrmOfflinePallet* pallet = Program->History().HistoryWindow();
    ASSERT_TRUE(pallet && pallet->isVisible());
    THistoryList& list = pallet->RouteList();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    for (const auto& [row, leave, name] : {std::tuple{0, "1104", "横浜"}, {1, "1017", "新宿"}}) {
        list.clearSelection();
        list.topLevelItem(row)->setSelected(true);
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_EQ(ShownLeave(), leave);
        EXPECT_EQ(TextOf("TLeaveEdit"), name);
    }
    EXPECT_EQ(Messages.Texts(), QStringList());
}

TEST_F(Replays, LaunchFilesAndParamTextsSearchAtTheFirstAndTheSecondStart) {
    Server.emplace(Sandbox);
    Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
    const QString file = Sandbox.Path("trip.nto");
    ASSERT_TRUE(WriteFileBytes(
        file, "[norvelTarvo Online]\r\nFunction=0\r\nAction=1\r\nStationFrom=149\r\nStationTo=1017\r\nTime=1000\r\n"));
    Start(ParseCommandLine({file}, Sandbox.Path({})));
    ASSERT_TRUE(WaitUntil([&] { return ShownLeave() == "1017"; }));
    EXPECT_EQ(TextOf("TBoardEdit"), "東京");
    EXPECT_EQ(Session().Params().Get("TM"), "1000");

    // A lower-case key works, and a "v=" or "fc=" does not reach the request.
    Program->HandleMessage({WM_COPYDATA, 0, 0, "Param=sf=149&st=1104&tm=0900&v=9&fc=9"});
    ASSERT_TRUE(WaitUntil([&] { return ShownLeave() == "1104"; }));
    EXPECT_EQ(Session().Params().Get("TM"), "0900");
    EXPECT_NE(Session().Params().Get("V"), "9");
    EXPECT_NE(Session().Params().Get("FC"), "9");
    EXPECT_EQ(Find<QTimeEdit>("TTimePicker").time(), QTime(9, 0));
}

// The history window belongs to the main window: the desktop keeps it in front of that, Esc closes it, and it goes
// when the main window is closed.
TEST_F(Replays, TheHistoryWindowGoesWithTheMainWindowAndClosesOnEsc) {
    Start();
    Click("bbtShowOfflinePallet");
    TfrmOfflinePallet* pallet = Program->History().HistoryWindow();
    ASSERT_TRUE(pallet && pallet->isVisible());
    ASSERT_TRUE(pallet->windowHandle());
    EXPECT_EQ(pallet->windowHandle()->transientParent(), Window().windowHandle());
    QTest::keyClick(&pallet->RouteList(), Qt::Key_Escape);
    EXPECT_FALSE(pallet->isVisible());

    Click("bbtShowOfflinePallet");
    ASSERT_TRUE(pallet->isVisible());
    Window().close();
    EXPECT_FALSE(pallet->isVisible());
}

} // namespace
} // namespace norvel
