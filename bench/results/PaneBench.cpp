#include "controls/Theme.h"
#include "foundation/settings/SettingsStore.h"
#include "platform/Opener.h"
#include "results/ui/ResultPane.h"
#include "server/requests/Tenki.h"
#include "server/run/OnlineMode.h"
#include "support/Sandbox.h"
#include "support/replies/SavedReplies.h"
#include "support/stations/StationFixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace norvel {
namespace {

/// A page that nobody clicks on.
class TIdleHost : public TResultHost {
public:
    QDate PickerDate() const override { return QDate::currentDate(); }
    bool AddAvoidedLines(const QStringList&) override { return false; }
};

/// The saved route with its express leg, which has a transfer button and a charge chooser, repeated.
TTrainDoc ResultWithLegs(int count) {
    TTrainDoc document = SavedResult("route");
    TLineList& legs = *document.RouteList->GetItem(0).LineList;
    while (legs.GetCount() < count) {
        TLine leg = legs.Last();
        leg.GroupId = QString::number(legs.GetCount());
        leg.StationFrom->Code = QString::number(998 + legs.GetCount());
        legs.Add(leg);
    }
    return document;
}

/// From the result to the pixels, database lookups and side bar included.
void BuildAndPaintPane(benchmark::State& state) {
    const TSandbox sandbox;
    TStationFixture stations;
    TSettingsStore settings(sandbox.Folders());
    const TServerSession session(sandbox.Folders(), settings.Get());
    TOnlineMode online;
    const TForecastLoader forecast(session);
    const TOpener opener;
    TIdleHost host;
    TResultPane pane({stations.Data(), settings, session, online, forecast, opener, host});
    pane.resize(760, 800);
    pane.show();

    TTrainDoc document = ResultWithLegs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pane.BuildResultPane(document, 0, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(pane.grab());
    }
}

BENCHMARK(BuildAndPaintPane)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    norvel::ApplyTheme({norvel::SuiteFolder(), {}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
