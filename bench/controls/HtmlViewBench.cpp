#include "controls/Theme.h"
#include "controls/html/HtmlPrinter.h"
#include "controls/html/HtmlView.h"
#include "platform/Files.h"
#include "support/controls/SamplePages.h"

#include <QApplication>
#include <QTemporaryDir>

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

/// The same page from its Shift-JIS file to an A4 PDF.
void PrintTimetableOf500DeparturesToPdf(benchmark::State& state) {
    const QTemporaryDir folder;
    const TFolders folders{folder.path(), folder.path()};
    const QString page = folders.InUserData("page.html");
    if (!WriteTextLines(page, {SampleTimetablePage(20, 25)}))
        state.SkipWithError("no page");
    for (auto _ : state) {
        if (!PrintPageToPdf(folders, page, folders.InUserData("page.pdf")))
            state.SkipWithError("not printed");
    }
}
BENCHMARK(PrintTimetableOf500DeparturesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    norvel::ApplyTheme({QApplication::applicationDirPath(), {}});
    benchmark::RunSpecifiedBenchmarks();
}
