#include "controls/Theme.h"
#include "controls/html/HtmlView.h"
#include "support/controls/SamplePages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace norvel {
namespace {

/// Goal: 150 ms from the page's text to its last departure on screen.
void ShowTimetableOf500Departures(benchmark::State& state) {
    const QString page = SampleTimetablePage(20, 25);
    THtmlView view(TFolders{});
    view.resize(900, 600);
    view.show();
    for (auto _ : state) {
        view.LoadBrowserDocument(page);
        view.ScrollToAnchor("#24_00");
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(ShowTimetableOf500Departures)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    norvel::ApplyTheme({QApplication::applicationDirPath(), {}});
    benchmark::RunSpecifiedBenchmarks();
}
