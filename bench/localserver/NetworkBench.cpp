#include "Runs.h"
#include "localserver/endpoints/Endpoints.h"
#include "localserver/endpoints/LinkStore.h"
#include "localserver/export/Archives.h"
#include "localserver/export/Export.h"
#include "localserver/export/LabelLayout.h"
#include "localserver/routing/LeastMinutes.h"
#include "platform/Files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Goals on 2,500 stations and a million stop times: loaded within 5 s, three routes within 100 ms.
namespace norvel::localserver {
namespace {

constexpr int kSide = 50;
constexpr int kTripsEachWay = 100;

/// A square grid with a line along every row and every column.
class TGridFeed {
public:
    TGridFeed() {
        QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon\n";
        for (int i = 0; i < kSide * kSide; ++i)
            stops +=
                QString("%1,駅%1,%2,%3\n").arg(i).arg(35.4 + i / kSide * 0.012).arg(139.3 + i % kSide * 0.015).toUtf8();
        for (int line = 0; line < 2 * kSide; ++line)
            AddLine(line);
        Write("agency.txt", "agency_name\n格子鉄道\n");
        Write(
            "calendar.txt",
            "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\nall,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("stops.txt", stops);
        Write("routes.txt", routes_);
        Write("trips.txt", trips_);
        Write("stop_times.txt", times_);
    }

    QString Path() const { return folder_.path(); }

private:
    void AddLine(int line) {
        routes_ += QString("%1,線%1,2\n").arg(line).toUtf8();
        for (int trip = 0; trip < 2 * kTripsEachWay; ++trip) {
            const QByteArray id = QByteArray::number(line * 1000 + trip);
            trips_ += QByteArray::number(line) + ",all," + id + ',' + QByteArray::number(trip % 2) + '\n';
            for (int call = 0; call < kSide; ++call) {
                const int place = trip % 2 ? kSide - 1 - call : call;
                const int time = 300 + line % 11 + trip / 2 * 11 + call * (4 + line % 3) / 2;
                const QByteArray clock = QString::asprintf(",%d:%02d:00", time / 60, time % 60).toLatin1();
                const int station = line < kSide ? line * kSide + place : place * kSide + line - kSide;
                times_ +=
                    id + clock + clock + ',' + QByteArray::number(station) + ',' + QByteArray::number(call) + '\n';
            }
        }
    }

    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    QTemporaryDir folder_;
    QByteArray routes_ = "route_id,route_long_name,route_type\n";
    QByteArray trips_ = "route_id,service_id,trip_id,direction_id\n";
    QByteArray times_ = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
};

QString GridPath() {
    static const TGridFeed kFeed;
    return kFeed.Path();
}

void Load(benchmark::State& state) {
    const QString path = GridPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadNetwork(path));
}

void Export(benchmark::State& state) {
    const TNetwork network = LoadNetwork(GridPath());
    const QTemporaryDir folder;
    for (auto _ : state)
        ExportNetwork(network, folder.path(), "http://127.0.0.1");
}

/// From the request to the finished reply, between random stations.
void ThreeRoutes(benchmark::State& state) {
    const TNetwork network = LoadNetwork(GridPath());
    TArchiveStore archives(network, {});
    TLinkStore links;
    const TContext context{network, QDateTime::currentDateTime(), {}, {}, archives, links};
    QRandomGenerator random(1);
    for (auto _ : state) {
        const int from = random.bounded(kSide * kSide);
        const int to = (from + random.bounded(1, kSide * kSide)) % (kSide * kSide);
        const TRequest request(
            {}, QString("api=Norikae&SF=%1&ST=%2&DT=20250611&TM=0900&PN=3").arg(from + 1).arg(to + 1).toLatin1());
        if (AnswerRouteSearch(context, request).Body.count("<route>") != 3)
            state.SkipWithError("there were not three routes");
    }
}

/// The least minutes to a random station over every line, as each route search asks several times.
void LeastMinutesToAStation(benchmark::State& state) {
    const TNetwork network = LoadNetwork(GridPath());
    TQuery query{{}, {}, {{}}, {}, false, std::vector<bool>(network.Lines.size(), true)};
    QRandomGenerator random(1);
    for (auto _ : state) {
        query.Destinations.front().Station = int(random.bounded(kSide * kSide));
        benchmark::DoNotOptimize(LeastMinutes(network, query, false));
    }
}

/// The line map's labels of a city's bus stops, so many that most find room only far from their stops: the time of
/// each label should not grow with their number.
void LabelsOfACrowd(benchmark::State& state) {
    QRandomGenerator random(1);
    std::vector<TMapLabel> labels;
    std::vector<std::pair<int, int>> edges;
    for (int label = 0; label < int(state.range(0)); ++label) {
        labels.push_back({{3.1 + random.bounded(0.1), 101.6 + random.bounded(0.1)},
                          QSize(60 + int(random.bounded(120)), 18),
                          int(random.bounded(10))});
        if (label % 20 != 0)
            edges.emplace_back(label - 1, label);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LayOutLabels(labels, edges));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(LabelsOfACrowd)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(1))->Arg(1000)->Arg(2000)->Arg(4000);
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(1));
BENCHMARK(ThreeRoutes)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(100));
BENCHMARK(LeastMinutesToAStation)->Unit(benchmark::kMicrosecond)->Iterations(bench::Runs(2000));

} // namespace
} // namespace norvel::localserver

BENCHMARK_MAIN();
