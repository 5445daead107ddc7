// The real window against the local server: how soon a reply is on screen, and whether searching leaves memory behind.

#include "Runs.h"
#include "controls/Theme.h"
#include "foundation/reply/XMLParser.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/startup/RouteFinder.h"
#include "server/net/Sender.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace norvel;

namespace {

constexpr int kTwentyRoutes = 4;
constexpr int kWarmUpSearches = 150; // more than any history keeps in memory
constexpr int kSearches = 500;

/// The route finder, started, with a journey of several changes entered.
struct TRunningFinder {
    explicit TRunningFinder(int output) {
        Sandbox.InstallSuite();
        Server.emplace(Sandbox);
        (void)WriteSetting(Sandbox.Folders(), "Output", QString::number(output));
        Finder.emplace(Sandbox.Folders(), Clock, Opener);
        Finder->Start({});
        if (!WaitUntil([this] { return Finder->StartupDone(); }))
            throw TError("the route finder did not start");
        TRouteQuery query = Page().Query();
        query.Board = {"吉祥寺"};
        query.Leave = {"みなとみらい"};
        Page().ApplyQuery(query);
    }

    TRoutePage& Page() { return Finder->Window().RoutePage(); }

    void Paint() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        Finder->Window().repaint();
    }

    TSandbox Sandbox;
    std::optional<TLocalServer> Server;
    TTestClock Clock{QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss")};
    TRecordingOpener Opener;
    std::optional<TRouteFinder> Finder;
};

void ReplyToPaintedRoute(benchmark::State& state) {
    TRunningFinder running(kTwentyRoutes);
    running.Page().Search();
    TRouteSession& session = running.Page().Session();
    THashString params = session.Params();
    TSender sender(running.Finder->Context().Session);
    sender.SendRequest(TEndpoint::Norikae, params);
    for (auto _ : state) {
        session.ReplaceResult(TXMLParser::ParseRouteXml(sender.ReplyLines(), "Norikae"), {}, false);
        running.Paint();
    }
    state.counters["routes"] = session.RouteCount();
    state.SetLabel("goal: 50 ms");
}
BENCHMARK(ReplyToPaintedRoute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(100));

void MemoryOverSearches(benchmark::State& state) {
    TRunningFinder running(0);
    const auto search = [&] {
        if (!running.Page().Search().Succeeded())
            state.SkipWithError("a search failed");
        running.Paint();
    };
    const auto heapKilobytes = [] { return static_cast<double>(mallinfo2().uordblks) / 1024; };
    for (benchmark::IterationCount done = 0; done < bench::Runs(kWarmUpSearches); ++done)
        search();
    const double before = heapKilobytes();
    for (auto _ : state)
        search();
    state.counters["heap KB"] = before;
    state.counters["grown KB"] = heapKilobytes() - before;
    state.SetLabel("goal: no growth");
}
BENCHMARK(MemoryOverSearches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(kSearches));

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    ApplyTheme({SuiteFolder(), {}});
    benchmark::RunSpecifiedBenchmarks();
}
