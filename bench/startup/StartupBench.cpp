// From the start of the process to the first painted window, with 10,000 stations, beside an empty Qt window.

#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "support/Sandbox.h"
#include "support/localserver/LocalServer.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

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
BENCHMARK(EmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void RouteFinder(benchmark::State& state) {
    const TSandbox sandbox;
    sandbox.InstallSuite();
    const TLocalServer server(sandbox);
    TTableRows stations;
    for (int code = 1; code <= kStationCount; ++code)
        stations.push_back({code, "新町" + QString::number(code), "しんまち" + QString::number(code), QString(), 1});
    WriteTable(TDatabase(sandbox.Folders().UserData), kStationTable, stations);
    QFile::copy(Built("norvel_probe"), sandbox.Folders().InProgram("norvel_probe"));
    Measure(state, sandbox.Folders().InProgram("norvel_probe"));
    state.SetLabel("goal: 4 times the time and 3 times the memory of the empty window");
}
BENCHMARK(RouteFinder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
