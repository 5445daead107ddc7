#include "ServerFixture.h"
#include "foundation/startup/FolderUpkeep.h"
#include "server/run/OnlineMode.h"
#include "server/run/RequestRunner.h"

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const THashString kRouteSearch = {{"api", "Norikae"}, {"ST", "4100"}, {"TR", "0"}};

THashString TimetableSearch(const char* view) {
    return {{"api", "TimeTable"}, {"NF", view}};
}

class SearchRunTest : public TServerFixture, TSearchRecorder {
protected:
    SearchRunTest() {
        runner.SetRecorder(this);
        QObject::connect(&runner, &TRequestRunner::BusyChanged,
                         [this](bool busy) { events << (busy ? "busy" : "idle"); });
    }

    TRunResult Search(const QList<THashString>& searches, const TSearchOptions& options = {}) {
        return runner.Run(nullptr, [&](TRun& run) {
            for (const THashString& params : searches)
                reply = run.Search(params, options);
        });
    }

    TPendingRecord Record(const THashString& params, const TTrainDoc&, const TSearchOptions&) override {
        return {[this, params] { recorded << params; },
                [this, params] { DeleteOfflineFiles(session.Folders(), params.Get("history_file_name")); }};
    }

    QStringList events;
    QList<THashString> recorded;
    TSearchReply reply;
    TRequestRunner runner{session};
};

TEST_F(SearchRunTest, ARouteSearchIsRecordedAndReplaysWithoutTheServer) {
    stub.On("norikae.cgi", {TStubReply::Answer("88"), Fixture("route.txt").Gzipped()});
    stub.On("time.cgi", TStubReply::Time("20090515"));
    stub.On("tenki.cgi", TStubReply::Answer("0"));
    ASSERT_TRUE(Search({kRouteSearch}).Succeeded());
    EXPECT_EQ(reply.MemoKey(), "20090515081500");
    EXPECT_EQ(reply.Doc->SearchParams.Get("date"), "20090515");
    EXPECT_TRUE(reply.Doc->RouteList->GetItem(0).ShowTrafficInfo);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].Get("access_time"), "081500");
    const QString copy = recorded[0].Get("history_file_name");
    EXPECT_THAT(OfflineFiles(), ElementsAre(copy));
    ASSERT_TRUE(WaitUntil([&] { return runner.DestinationForecast().Forecast(); }));
    EXPECT_EQ(stub.Requests("tenki.cgi")[0].Param("station"), "4100");

    const qsizetype sent = stub.Requests().size();
    ASSERT_TRUE(Search({recorded[0]}, {.Replay = TReplayFiles{copy, {}}}).Succeeded());
    EXPECT_FALSE(reply.Doc->RouteList->GetItem(0).ShowTrafficInfo);
    EXPECT_FALSE(runner.DestinationForecast().Forecast());
    EXPECT_EQ(stub.Requests().size(), sent);
    EXPECT_EQ(recorded.size(), 1);

    // A follow-up reuses the table, and with it the name of a copy that is not its own.
    THashString followUp = recorded[0];
    followUp.Put("history_off", "1");
    stub.On("norikae.cgi", TStubReply::Answer("99"));
    EXPECT_TRUE(Search({followUp}).Failed());
    EXPECT_THAT(OfflineFiles(), ElementsAre(copy));
}

TEST_F(SearchRunTest, FailedSearchesGiveTheirMessageAndLeaveNoCopy) {
    const auto bus = [](const QString& root, const QString& code) {
        return TStubReply::Answer(
            "0", QString("<?xml version=\"1.0\"?>\n<%1>\n<func>\n<cd>%2</cd>\n</func>\n</%1>\n").arg(root, code));
    };
    const THashString busSearch = {{"api", "bus"}};
    const std::tuple<THashString, TStubReply, QString> cases[] = {
        {kRouteSearch, TStubReply{.Status = 503}, "通信エラー"},
        {kRouteSearch, TStubReply::Answer("2"), "OVERACCESS"},
        {kRouteSearch, TStubReply::Answer("93"), "通信エラー(0093)"},
        {kRouteSearch, TStubReply::Text("<html>portal</html>"), "通信エラー(0040)"},
        {kRouteSearch, TStubReply::Answer("0", "<trainDoc status=\"0\">\n"), "結果が取得できませんでした。"},
        {kRouteSearch,
         TStubReply::Answer("0", "<?xml version=\"1.0\"?>\n<trainDoc status=\"3\">\n<routeList/>\n</trainDoc>\n"), ""},
        {busSearch, bus("bus_r_eng", "6"), "BUS_CD_6"},
        {busSearch, bus("bus_r_eng", "1"), "経路が求まりませんでした。"},
        {{{"api", "bus"}, {"id", "tarvo_kuko"}}, bus("bus_k_eng", "6"), "BUS_CD_6"},
    };
    for (const auto& [params, answer, message] : cases) {
        stub.On(params.Get("api") == "bus" ? "bus.cgi" : "norikae.cgi", answer);
        EXPECT_EQ(Search({params}).Error, message) << answer.Body.constData();
        EXPECT_THAT(OfflineFiles(), IsEmpty());
    }
    EXPECT_THAT(recorded, IsEmpty());
    EXPECT_EQ(ErrorOf([] { CheckResultStatus("7"); }), "指定された経由駅では経路が求まりませんでした。");
    EXPECT_EQ(ErrorOf([] { CheckResultStatus("7", TResultSubject::StationTimetable); }), "運行する列車はありません。");
}

TEST_F(SearchRunTest, ASearchIsRecordedOnlyWhenItsRunSucceeds) {
    stub.On("norikae.cgi", Fixture("route.txt"));
    stub.On("tenki.cgi", TStubReply::Answer("0"));
    // As a page that cannot show the reply, or a user who cancels while it is shown.
    for (const char* failure : {"データエラー", kCancelled}) {
        const TRunResult result = runner.Run(nullptr, [&](TRun& run) {
            run.Search(kRouteSearch);
            throw TError(failure);
        });
        EXPECT_FALSE(result.Succeeded());
        EXPECT_THAT(recorded, IsEmpty()) << failure;
        EXPECT_THAT(OfflineFiles(), IsEmpty()) << failure;
    }
    ASSERT_TRUE(Search({kRouteSearch}).Succeeded());
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_EQ(OfflineFiles().size(), 1);
}

TEST_F(SearchRunTest, BothExchangesOfATimetableMakeOneRecordOrNone) {
    const QList<THashString> pair = {TimetableSearch("2"), TimetableSearch("0")};
    const TStubReply first = Fixture("timetable.txt");
    TStubReply second = first;
    second.Body.replace("081500", "081501");
    stub.On("norikae.cgi", {first, second, first, TStubReply::Answer("90"), first});
    ASSERT_TRUE(Search(pair).Succeeded());
    EXPECT_TRUE(Search(pair).Failed());
    EXPECT_TRUE(Search({pair[0]}).Succeeded());
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].Get("access_time"), "081501");

    const TReplayFiles files{recorded[0].Get("history_file_name"), recorded[0].Get("history_file_name2")};
    EXPECT_THAT(OfflineFiles(), ElementsAre(files.ReplyName, files.ReplyName2));
    ASSERT_TRUE(Search({pair[0]}, {.Replay = files}).Succeeded());
    EXPECT_EQ(reply.Header.Time, "081500");
    ASSERT_TRUE(Search({pair[1]}, {.Replay = files}).Succeeded());
    EXPECT_EQ(reply.Header.Time, "081501");
}

TEST_F(SearchRunTest, AServerMessageIsAnnouncedAlsoWithAFailureAndARetryRunsAgain) {
    stub.On("bus.cgi", {TStubReply::Answer("90", "/INFO\n停止中\n/EOI\n", "INFO\t1\nMSGID\t7\n"), Fixture("bus.txt")});
    QObject::connect(&runner, &TRequestRunner::ServerMessage, [&](const TCgiData& header) { events << header.Body; });
    const TRunResult result = runner.RunWithRetry(
        nullptr,
        [](TRun& run) {
            run.Search({{"api", "bus"}});
        },
        [&](const QString& error) {
            events << error;
            return events.size() < 5;
        });
    EXPECT_TRUE(result.Succeeded());
    EXPECT_THAT(events, ElementsAre("busy", "停止中", "idle", "通信エラー(0090)", "busy", "idle"));
}

TEST_F(SearchRunTest, WhileARunWaitsAnotherIsRefusedAndACancelEndsIt) {
    stub.On("norikae.cgi", TStubReply::Stall());
    QObject button;
    QTimer::singleShot(0, &button, [&] {
        EXPECT_TRUE(runner.IsRunningFor(&button) && runner.SearchRunning());
        EXPECT_EQ(Search({kRouteSearch}).Outcome, TRunOutcome::Refused);
        runner.CancelSearch();
    });
    EXPECT_EQ(runner.Run(&button, [](TRun& run) { run.Search(kRouteSearch); }).Outcome, TRunOutcome::Cancelled);
    EXPECT_THAT(events, ElementsAre("busy", "idle"));
    stub.On("bus.cgi", Fixture("bus.txt"));
    EXPECT_TRUE(Search({{{"api", "bus"}}}).Succeeded());
}

TEST(OnlineMode, AsksOnlyWhileOfflineAndOnlyOnceAtATime) {
    TOnlineMode mode;
    int questions = 0;
    mode.SetPrompt([&](const QString&) {
        EXPECT_FALSE(mode.EnsureOnline());
        return ++questions == 2;
    });
    EXPECT_TRUE(mode.EnsureOnline());
    mode.SetOnline(false);
    EXPECT_FALSE(mode.EnsureOnline(TGoOnline::Never));
    EXPECT_FALSE(mode.EnsureOnline());
    EXPECT_TRUE(mode.EnsureOnline() && mode.GetOnline());
    mode.SetOnline(false);
    EXPECT_TRUE(mode.EnsureOnline(TGoOnline::Silently));
    EXPECT_EQ(questions, 2);
}

} // namespace
} // namespace norvel
