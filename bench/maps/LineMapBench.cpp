#include "controls/Theme.h"
#include "foundation/text/Xango.h"
#include "maps/ui/linemap/LinePicture.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace norvel {
namespace {

constexpr int kRows = 50;
constexpr int kColumns = 40;
constexpr QSize kCell(110, 50);

/// A grid of 2,000 stations with a route along each row and each column; every other route is drawn dashed.
QStringList GridArea() {
    QStringList lines{QString("MINMAX,0,0,%1,%2,2200,1250").arg(kColumns * kCell.width()).arg(kRows * kCell.height())};
    QStringList routes;
    for (int id = 0; id < kRows + kColumns; ++id) {
        routes << QString("Line,%1-1,%1号線,%2,#1E90FF").arg(id).arg(id % 2 + 1);
        lines << QString("Rosen,%1,0,%1号線").arg(id);
    }
    for (int code = 0; code < kRows * kColumns; ++code) {
        const int row = code / kColumns, column = code % kColumns;
        const int x = column * kCell.width(), y = row * kCell.height();
        lines << QString("RectText,%1,%2,%3,70,20,新町%1,2,横:%4;縦:%5")
                     .arg(code)
                     .arg(x)
                     .arg(y)
                     .arg(row)
                     .arg(kRows + column);
        for (const int id : {row, kRows + column})
            routes[id] += QString(",%1;%2;%3").arg(x + 35).arg(y + 10).arg(code);
    }
    return lines + routes;
}

struct TFullScreenMap {
    TFullScreenMap() {
        (void)WriteEncipheredLines(Path, GridArea());
        Picture.resize(1920, 1080);
        Picture.show();
        Open();
    }

    void Open() {
        Picture.Setting(*LoadDatFile(Path, TStrHashTable()), {100, kAllKinds, 1, {}});
        Picture.ShowDefaultView(true);
        QCoreApplication::processEvents();
    }

    /// Times one mouse event and the frame that follows it, and notes the slowest frame and the most memory.
    void Frame(benchmark::State& state, QEvent::Type type, QPointF position, Qt::MouseButton button) {
        QElapsedTimer timer;
        timer.start();
        QMouseEvent event(type, position, position, button, button, {});
        QCoreApplication::sendEvent(&Picture, &event);
        QCoreApplication::processEvents();
        state.counters["worst_ms"] = std::max<double>(state.counters["worst_ms"], timer.nsecsElapsed() / 1e6);
        state.counters["pictures_MB"] = std::max<double>(state.counters["pictures_MB"], Picture.PictureBytes() / 1e6);
    }

    TSandbox Sandbox;
    QString Path = Sandbox.Path("area.dat");
    TLinePicture Picture;
};

void OpenArea(benchmark::State& state) {
    TFullScreenMap map;
    for (auto _ : state)
        map.Open();
}

void DragFrame(benchmark::State& state) {
    TFullScreenMap map;
    map.Frame(state, QEvent::MouseButtonPress, {}, Qt::LeftButton);
    double angle = 0;
    for (auto _ : state) {
        angle += 0.03;
        map.Frame(state, QEvent::MouseMove, {1200 * std::sin(angle), 700 * std::sin(angle * 1.3)}, Qt::NoButton);
    }
}

void HoverFrame(benchmark::State& state) {
    TFullScreenMap map;
    int step = 0;
    for (auto _ : state) {
        ++step;
        map.Frame(state, QEvent::MouseMove, QPoint(step * 37 % 1920, step * 25 % 1080), Qt::NoButton);
    }
}

BENCHMARK(OpenArea)->Unit(benchmark::kMillisecond);
BENCHMARK(DragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    norvel::ApplyTheme({norvel::SuiteFolder(), {}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
