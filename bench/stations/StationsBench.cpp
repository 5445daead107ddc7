// With 10,000 stations: a keystroke shows its candidates within 5 ms at the 99th percentile,
// and the lists load within 100 ms, from their files or from the table.

#include "Runs.h"
#include "stations/db/TableWriter.h"
#include "stations/ui/StationEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <random>

namespace norvel {
namespace {

constexpr int kStationCount = 10'000;

/// A data folder with generated stations, and the romaji of their readings.
struct TGeneratedStations {
    TGeneratedStations() {
        const QStringList romaji = QString("a o ka ki ku sa shi ta to na ni ha hi ma mi ya ra wa").split(' ');
        const QString kana = "あおかきくさしたとなにはひまみやらわ";
        const QString kanji = "安大川北久佐新田戸中西浜東町南山良和";
        std::mt19937 random(1);
        TTableRows rows;
        for (int code = 1; code <= kStationCount; ++code) {
            QString name;
            QString reading;
            QString typed;
            for (auto length = 3 + random() % 5; length > 0; --length) {
                const auto syllable = static_cast<qsizetype>(random() % romaji.size());
                name += kanji[syllable];
                reading += kana[syllable];
                typed += romaji[syllable];
            }
            rows.push_back({code, name, code % 4 == 0 ? reading + ';' + reading.mid(1) : reading,
                            code % 5 == 0 ? name + "前" : QString(), 1});
            Typed << typed;
        }
        WriteTable(Data.Database(), kStationTable, rows);
        Data.ReloadShippedData();
    }

    QTemporaryDir Folder;
    TStationData Data{Folder.path()};
    QStringList Typed;
};

void LoadFromListFiles(benchmark::State& state) {
    const TGeneratedStations stations;
    for (auto _ : state)
        benchmark::DoNotOptimize(nrv_t3(stations.Data.Database()).LoadListFiles().value());
}
BENCHMARK(LoadFromListFiles)->Unit(benchmark::kMillisecond);

void LoadFromTable(benchmark::State& state) {
    const TGeneratedStations stations;
    for (auto _ : state)
        benchmark::DoNotOptimize(nrv_t3(stations.Data.Database()).RebuildListFiles().Stations.value());
}
BENCHMARK(LoadFromTable)->Unit(benchmark::kMillisecond);

/// Types whole names into the real input; each sample runs from the key to the painted list.
void KeystrokeToCandidates(benchmark::State& state) {
    const TGeneratedStations stations;
    QWidget window;
    TStationEdit edit(stations.Data, &window);
    window.resize(300, 200);
    window.show();
    std::vector<double> milliseconds;
    qsizetype next = 0;
    for (auto _ : state) {
        edit.clear();
        for (const QChar letter : stations.Typed[next++ % kStationCount]) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(&edit, letter.toLatin1());
            window.repaint();
            milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::ranges::sort(milliseconds);
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
}
BENCHMARK(KeystrokeToCandidates)->Iterations(bench::Runs(300))->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
