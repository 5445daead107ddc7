// From the start of the process to the first painted window, with 10,000 stations, beside an empty Qt window; also
// while the server stalls or is gone.

#include "Runs.h"
#include "foundation/settings/Endpoints.h"
#include "platform/Error.h"
#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "support/Sandbox.h"
#include "support/localserver/LocalServer.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace norvel;

namespace {

constexpr int kStationCount = 10'000;

int RunToFirstPaint(const QString& program) {
    QProcess process;
    process.start(program, {});
    process.waitForFinished();
    return process.readAllStandardOutput().trimmed().toInt();
}

void Measure(benchmark::State& state, const QString& program) {
    int kilobytes = RunToFirstPaint(program);
    for (auto _ : state)
        kilobytes = RunToFirstPaint(program);
    if (kilobytes == 0)
        state.SkipWithError("no window appeared");
    state.counters["MB"] = kilobytes / 1024.0;
}

QString Built(const QString& name) {
    return QCoreApplication::applicationDirPath() + "/startup/" + name;
}

void EmptyWindow(benchmark::State& state) {
    const TSandbox sandbox;
    Measure(state, Built("empty_window"));
}
BENCHMARK(EmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(10));

/// The suite with 10,000 stations and the route finder that reports its first paint.
QString InstallRouteFinder(const TSandbox& sandbox) {
    TTableRows stations;
    for (int code = 1; code <= kStationCount; ++code)
        stations.push_back({code, "新町" + QString::number(code), "しんまち" + QString::number(code), QString(), 1});
    WriteTable(TDatabase(sandbox.Folders().UserData), kStationTable, stations);
    QFile::copy(Built("norvel_probe"), sandbox.Folders().InProgram("norvel_probe"));
    return sandbox.Folders().InProgram("norvel_probe");
}

/// A loopback port that takes connections and never answers them; it stays open as long as the object lives.
class TSilentPort {
public:
    TSilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket_, 64) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw TError("no port to listen on");
        origin_ = "http://127.0.0.1:" + QString::number(ntohs(address.sin_port));
    }
    ~TSilentPort() { ::close(socket_); }
    Q_DISABLE_COPY_MOVE(TSilentPort)

    const QString& Origin() const { return origin_; }

private:
    int socket_;
    QString origin_;
};

void RouteFinder(benchmark::State& state) {
    const TSandbox sandbox;
    sandbox.InstallSuite();
    const TLocalServer server(sandbox);
    Measure(state, InstallRouteFinder(sandbox));
    state.SetLabel("goal: 4 times the time and 3 times the memory of the empty window");
}
BENCHMARK(RouteFinder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(10));

void RouteFinderServerStalls(benchmark::State& state) {
    const TSandbox sandbox;
    sandbox.InstallSuite();
    const TLocalServer server(sandbox);
    const TSilentPort silent;
    TEndpoints(silent.Origin()).SaveServerOverrides(sandbox.Folders());
    Measure(state, InstallRouteFinder(sandbox));
    state.SetLabel("goal: at most 1 s more than RouteFinder");
}
BENCHMARK(RouteFinderServerStalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(5));

void RouteFinderServerGone(benchmark::State& state) {
    const TSandbox sandbox;
    sandbox.InstallSuite();
    TLocalServer server(sandbox);
    server.Stop();
    Measure(state, InstallRouteFinder(sandbox));
    state.SetLabel("goal: at most 1 s more than RouteFinder");
}
BENCHMARK(RouteFinderServerGone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Runs(5));

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
