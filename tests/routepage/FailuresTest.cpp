#include "controls/lists/ResultScrollList.h"
#include "foundation/settings/SettingsFile.h"
#include "platform/Files.h"
#include "support/http/HttpStub.h"
#include "support/mainwindow/RoutePageTest.h"
#include "support/replies/SavedReplies.h"

namespace norvel {
namespace {

constexpr char kScript[] = "norikae.cgi";

/// Against a scripted server, with two stations entered.
class RouteRequests : public TRoutePageTest {
protected:
    void SetUp() override {
        Stub.Install(Folders());
        Start();
        Page().OfferResultCommand(TCommand::Print, [] {});
        EnterStations("桜木町", "東京");
    }

    static TStubReply Routes() { return {SavedReplyBytes("route")}; }

    static TStubReply Status(const QString& status) {
        return TStubReply::Answer("0", "<?xml version=\"1.0\"?>\n<trainDoc status=\"" + status +
                                           "\"><routeList/></trainDoc>\n");
    }

    /// Starts a search that the server leaves unanswered, and acts once it has arrived there.
    void SearchStalledAnd(const std::function<void()>& action) {
        const qsizetype before = Stub.Requests(kScript).size();
        Stub.On(kScript, TStubReply::Stall());
        QTimer poll;
        poll.callOnTimeout([&] {
            if (Stub.Requests(kScript).size() > before) {
                poll.stop();
                action();
            }
        });
        poll.start(5);
        Click("TSearchBitBtn");
    }

    THttpStub Stub;
};

TEST_F(RouteRequests, EachStatusHasItsMessageAndKeepsTheShownResult) {
    constexpr char kUnsupported[] = "指定された駅は現在サポートしておりません。";
    constexpr char kNoService[] = "列車または飛行機の運行データがないため、経路が求まりませんでした。";
    constexpr char kCrowded[] = "現在アクセス集中のためサーバーが混雑しています。";
    constexpr char kNoRoute[] = "経路が求まりませんでした。";
    const std::pair<const char*, const char*> cases[] = {
        {"1", kUnsupported}, {"2", kUnsupported}, {"3", kNoService},
        {"4", kNoService},   {"6", kCrowded},     {"7", "指定された経由駅では経路が求まりませんでした。"},
        {"200", kNoRoute},   {"210", kCrowded},   {"55", kNoRoute},
        {"0", kNoRoute}};
    Stub.On(kScript, Routes());
    Click("TSearchBitBtn");
    const TTrainDoc* shown = &Session().Document();
    const auto heading = ReadTextLines(Session().Writer().HeadingPath());

    EnterStations("東京", "横浜");
    for (const auto& [status, message] : cases) {
        Stub.On(kScript, Status(status));
        Click("TSearchBitBtn");
        ASSERT_EQ(Messages.Messages.size(), 1) << status;
        EXPECT_EQ(Messages.Messages[0].Buttons, kMbOK);
        EXPECT_THAT(Messages.TakeTexts()[0].toStdString(), testing::StartsWith(message)) << status;
    }

    // Routes that can be listed, but not written.
    Stub.On(kScript, TStubReply{SavedReplyBytes("route").replace("date>", "datum>")});
    Click("TSearchBitBtn");
    EXPECT_EQ(Messages.TakeTexts().size(), 1);

    EXPECT_EQ(&Session().Document(), shown);
    EXPECT_EQ(ReadTextLines(Session().Writer().HeadingPath()), heading);
    EXPECT_TRUE(Find("bbtTPrint").isEnabled());
    EXPECT_EQ(ReadLastStations(Folders()).Board, "2186");
}

TEST_F(RouteRequests, TheButtonAndEscapeCancelSilently) {
    SearchStalledAnd([this] {
        EXPECT_EQ(TextOf("TSearchBitBtn"), "中断");
        for (const char* name : {"TBoardEdit", "TDatePicker", "bbtClear", "TExpressComboBox"})
            EXPECT_FALSE(Find(name).isEnabled()) << name;
        PressKey(Qt::Key_F5);
        Click("TSearchBitBtn");
    });
    SearchStalledAnd([this] { PressKey(Qt::Key_Escape); });

    EXPECT_EQ(Stub.Requests(kScript).size(), 2);
    EXPECT_EQ(Messages.Texts(), QStringList());
    EXPECT_EQ(TextOf("TSearchBitBtn"), "検索");
    EXPECT_TRUE(Find("TSearchBitBtn").isEnabled() && Find("TBoardEdit").isEnabled());
    EXPECT_FALSE(Find("bbtTPrint").isEnabled());
    EXPECT_EQ(ReadLastStations(Folders()).Board, "");
}

TEST_F(RouteRequests, RetryAsksAServerThatWasDeadAgain) {
    Stub.On(kScript, Routes().Dropped());
    Messages.Answers = {TModalResult::Abort, TModalResult::Retry};
    Click("TSearchBitBtn");
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Buttons, kMbAbort | kMbRetry);
    EXPECT_FALSE(Session().HasResult());

    const QObject context;
    QObject::connect(&Context().Runner, &TRequestRunner::BusyChanged, &context, [this](bool busy) {
        if (!busy)
            Stub.On(kScript, Routes());
    });
    Click("TSearchBitBtn");
    EXPECT_EQ(Messages.Messages.size(), 2);
    EXPECT_TRUE(Session().HasResult());
}

TEST_F(RouteRequests, QuittingDuringARequestEndsTheProgram) {
    SearchStalledAnd([this] {
        Window().Quit();
        EXPECT_FALSE(Ended) << "the search is still on the stack";
    });
    EXPECT_TRUE(WaitUntil([this] { return Ended; }));
    EXPECT_EQ(Messages.Texts(), QStringList());
}

TEST_F(RouteRequests, OfflineNothingIsSentUnlessTheUserAgrees) {
    Stub.On(kScript, Routes());
    Context().Online.SetOnline(false);
    Messages.Answers = {TModalResult::No, TModalResult::Yes};
    Click("TSearchBitBtn");
    EXPECT_TRUE(Stub.Requests(kScript).isEmpty());
    Click("TSearchBitBtn");
    EXPECT_TRUE(Session().HasResult());
}

TEST_F(RouteRequests, AReplayTakesViasAndFollowUpFromItsOwnTable) {
    Stub.On(kScript, TStubReply{SavedReplyBytes("route").replace("stationViaList>", "unknown>")});
    Type("TViaEdit", "横浜");
    Click("TSearchBitBtn");
    EXPECT_EQ(Session().Document().Condition->StationViaList->First().StationName, "横浜");

    const THashString recorded{{"api", "Norikae"}, {"SV1", "1025"}, {"FM", "1"}, {"FT", "AB"}, {"NM", "0"}};
    ASSERT_TRUE(Page().Replay(recorded, {}).Succeeded());
    EXPECT_EQ(Session().Document().Condition->StationViaList->First().StationName, "品川");
    EXPECT_EQ(Session().Route().ParamFT + Session().Route().ParamFM + Session().Route().ParamNM, "AB1");

    // Such a route has to come back alone.
    EXPECT_FALSE(Page().FollowUps().SearchRouteDetail());
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"結果が取得できませんでした。"});
}

TEST_F(RouteRequests, AStopListLeadsToTheRouteWithAnotherTrain) {
    Stub.On(kScript, {Routes(), TStubReply{SavedReplyBytes("stop_list")}, Routes()});
    Click("TSearchBitBtn");
    PressKey(Qt::Key_PageDown, Qt::ControlModifier);
    const auto stopList = Page().FollowUps().FetchTrainTimetable(Session().Params(), "0A1B2C", "77");
    ASSERT_TRUE(stopList && stopList->LineTimetable);
    const TStubRequest fetch = Stub.Requests(kScript).last();
    EXPECT_EQ(fetch.Param("api") + ' ' + fetch.Param("FC") + ' ' + fetch.Param("TX"), "ExtTimeTable 500 77");

    ASSERT_TRUE(Page().FollowUps().ResearchWithTrain(Session().Params(), "0D0E", "3").Succeeded());
    EXPECT_EQ(Stub.Requests(kScript).last().Param("SI"), "3");
    EXPECT_EQ(Session().RouteIndex(), 1);
    EXPECT_EQ(Session().Route().PreviousNextTrainKey, "0A1B2C") << "the reply's first route";
    EXPECT_EQ(Session().Route().ParamSI, "3");
}

// A route with a ride whose fare cannot be shown in yen comes without a fare of its own: it is shown, listed and
// written with no figure for its fare, in either mode and after the route beside it, and no error is told.
TEST_F(RouteRequests, ARouteWithoutAFareShowsNoFigure) {
    ASSERT_TRUE(WriteSetting(Folders(), "Output", "2"));
    Stub.On(kScript, TStubReply{SavedReplyBytes("foreign_fare")});
    Click("TSearchBitBtn");
    ASSERT_EQ(Messages.Texts(), QStringList());
    ASSERT_EQ(Session().RouteCount(), 2);
    const auto fareShown = [this] {
        return TextOf("TDetailFareLabel2") + (Find("TDetailFareLabel3").isVisible() ? "円" : "");
    };
    EXPECT_EQ(fareShown(), "");
    const auto& list = Find<TResultScrollList>("scbResultList");
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Rows()[0].Lines.last(), "   10.6km");
    EXPECT_EQ(list.Rows()[1].Lines.last(), "   9.2km 310円");
    const QString heading = ReadTextLines(Session().Writer().HeadingPath())->join('\n');
    EXPECT_TRUE(heading.contains(R"("2009年05月15日","17分","","1回")")) << heading.toStdString();

    PressKey(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(fareShown(), "310円");
    PressKey(Qt::Key_PageUp, Qt::ControlModifier);
    QTest::mouseClick(&Find("TPassRadioOn"), Qt::LeftButton, {}, {8, 8});
    ASSERT_TRUE(Session().PassMode());
    EXPECT_EQ(Session().RouteIndex(), 0);
    EXPECT_EQ(fareShown(), "");
    EXPECT_EQ(Messages.Texts(), QStringList());
}

TEST_F(RouteRequests, ASystemNoticeIsLoggedOnce) {
    const TCgiData header{.Date = "20260610", .Time = "100000", .Info = "1", .MsgId = "N1", .Body = {"保守", "今夜"}};
    emit Context().Runner.ServerMessage(header);
    EXPECT_TRUE(std::exchange(Context().NewNoticePending, false));
    emit Context().Runner.ServerMessage(header);
    EXPECT_FALSE(Context().NewNoticePending);

    const TRows rows = Context().Stations.Database().Rows("SELECT L60_COL4, L60_COL6 FROM L6000000");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Deciphered(0) + rows[0].Text(1), "保守0");

    // A new notice is told once the search has ended, and then the notices are shown.
    int shown = 0;
    Context().Commands.Offer(TCommand::SystemInformation, [&] { ++shown; });
    Context().NewNoticePending = true;
    Stub.On(kScript, Routes());
    Click("TSearchBitBtn");
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"システムより新規のお知らせがあります。"});
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace norvel
