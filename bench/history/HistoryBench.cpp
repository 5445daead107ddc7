// A full search history, 100 route and 30 timetable records: the history window opens with both lists within
// 100 ms, and a search is recorded, evicting the oldest record of its group, and reaches the open window within 20 ms.

#include "controls/Theme.h"
#include "foundation/model/TrainDoc.h"
#include "server/ui/OfflinePallet.h"
#include "support/stations/StationFixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace norvel {
namespace {

/// The fixture's tables with a full history: route searches between its stations, and station, bus and air
/// timetables.
class TFullHistory {
public:
    TFullHistory() {
        const QStringList stations = {"1001", "1002", "1003", "1004", "1010", "2186"};
        for (int index = 0; index < THistoryStore::kRouteLimit; ++index) {
            Record(index, {{"api", index % 5 ? "Norikae" : "Shuden"},
                           {"SF", stations[index % stations.size()]},
                           {"ST", stations[(index + 1) % stations.size()]},
                           {"SV1", index % 3 ? QString() : stations[(index + 2) % stations.size()]},
                           {"DT", "20260301"},
                           {"TM", "0900"}});
        }
        for (int index = 0; index < THistoryStore::kTimetableLimit; ++index) {
            const int kind = index % 3;
            THashString params{{"api", kind == 0 ? "TimeTableAll" : kind == 1 ? "bus" : "AirPortTimeTable"}};
            if (kind == 0) {
                params.Put("SF", "149-0");
                params.Put("D", QString::number(index % 2 + 1));
            } else if (kind == 1) {
                params.Put("FC", "10");
                params.Put("bus", QString::number(1 + index % 2));
            } else {
                params.Put("SF", "HND");
                params.Put("ST", QString::number(index));
            }
            Record(1000 + index, params);
        }
    }

    TStationFixture Fixture;
    TFolders Folders{Fixture.Database().Folder(), Fixture.Database().Folder()};
    THistoryStore Store{Fixture.Data(), Folders};
    THistoryShowing Showing{
        .Busy = [] { return false; },
        .CanShow = [](THistoryKind) { return true; },
        .Show = [](const THistoryRecord&, const std::optional<TReplayFiles>&) { return TRunResult{}; }};

    /// A search answered `second` seconds after the start of 2026-03-01 and shown, so that it is filed.
    void Record(int second, THashString params) {
        const QDateTime moment = QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addSecs(second);
        params.Put("access_date", moment.toString("yyyyMMdd"));
        params.Put("access_time", moment.toString("HHmmss"));
        params.Put("history_file_name", moment.toString("yyyyMMddHHmmss") + "000");
        if (params.Get("api") == "TimeTableAll")
            params.Put("history_file_name2", moment.toString("yyyyMMddHHmmss") + "001");
        Store.Record(params, TTrainDoc{}, {}).Commit();
    }

    /// What the history told the user when a record could not be written; empty while every record was.
    QString Failure;

private:
    const QMetaObject::Connection failures_ =
        QObject::connect(&Store, &THistoryStore::RecordFailed, [this](const QString& message) { Failure = message; });
};

void OpenTheWindowOnAFullHistory(benchmark::State& state) {
    TFullHistory history;
    for (auto _ : state) {
        const TfrmOfflinePallet window(history.Store, history.Fixture.Data(), history.Showing);
        if (window.RouteList().topLevelItemCount() != THistoryStore::kRouteLimit ||
            window.TimetableList().topLevelItemCount() == 0)
            state.SkipWithError(("the lists are not full: " + history.Failure).toUtf8().constData());
    }
}
BENCHMARK(OpenTheWindowOnAFullHistory)->Unit(benchmark::kMillisecond);

/// Two searches an iteration, a route and a station timetable; each evicts the oldest record of its group.
void RecordIntoAnOpenWindow(benchmark::State& state) {
    TFullHistory history;
    TfrmOfflinePallet window(history.Store, history.Fixture.Data(), history.Showing);
    int second = 10'000;
    for (auto _ : state) {
        history.Record(second++, {{"api", "Norikae"}, {"SF", "1001"}, {"ST", "1010"}, {"DT", "20260301"}});
        history.Record(second++, {{"api", "TimeTableAll"}, {"SF", "149-0"}, {"D", "1"}});
    }
    if (window.RouteList().topLevelItemCount() != THistoryStore::kRouteLimit || !history.Failure.isEmpty())
        state.SkipWithError(("the list lost count: " + history.Failure).toUtf8().constData());
}
BENCHMARK(RecordIntoAnOpenWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    norvel::ApplyTheme({QApplication::applicationDirPath(), {}});
    benchmark::RunSpecifiedBenchmarks();
}
