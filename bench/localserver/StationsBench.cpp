#include "Runs.h"
#include "localserver/export/Export.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A feed of 2,000 stations exports without readings in at most 20 % more time than with them: the dictionary
// guesses them all. Stops of one name are grouped in time that grows with their number, as bus feeds have hundreds of
// poles named 駅前.
namespace norvel::localserver {
namespace {

constexpr const char* kPlaces[] = {"中野",   "大手町", "神田", "浅草",   "押上",   "渋谷",     "品川",   "池袋",
                                   "上野",   "新宿",   "目黒", "恵比寿", "代々木", "原宿",     "目白",   "大塚",
                                   "巣鴨",   "駒込",   "田端", "日暮里", "御徒町", "秋葉原",   "有楽町", "新橋",
                                   "浜松町", "田町",   "大崎", "五反田", "等々力", "二子玉川", "登戸",   "町田",
                                   "海老名", "小田原", "横浜", "川崎",   "大宮",   "浦和",     "千葉",   "船橋"};
constexpr const char* kParts[] = {
    "",     "東",   "西",     "南",       "北",     "中央", "本町",   "公園",   "台",   "口",   "駅前", "新町", "桜台",
    "川",   "橋",   "港",     "坂上",     "坂下",   "山",   "野",     "原",     "沢",   "谷",   "浜",   "宿",   "岡",
    "森",   "里",   "緑町",   "旭町",     "栄町",   "若葉", "青葉台", "日の出", "松原", "竹下", "梅田", "柳町", "城山",
    "寺町", "宮前", "神社前", "市役所前", "学園前", "団地", "高校前", "病院前", "大橋", "新田", "上町"};
constexpr int kStations = int(std::size(kPlaces) * std::size(kParts));
constexpr int kLineLength = 50;
constexpr int kTripsEachWay = 20;

/// Forty lines of fifty stations, with or without a reading for each.
class TNamedFeed {
public:
    explicit TNamedFeed(bool readings) {
        QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon\n";
        QByteArray translations = "table_name,field_name,language,translation,record_id\n";
        for (int i = 0; i < kStations; ++i) {
            const QString name = QString(kPlaces[i / std::size(kParts)]) + kParts[i % std::size(kParts)];
            stops += QString("%1,%2,%3,%4\n")
                         .arg(i)
                         .arg(name)
                         .arg(35.0 + i / kLineLength * 0.02)
                         .arg(139.0 + i % kLineLength * 0.02)
                         .toUtf8();
            translations += QString("stops,stop_name,ja-Hrkt,えき%1,%2\n").arg(i).arg(i).toUtf8();
        }
        QByteArray routes = "route_id,route_long_name,route_type\n";
        QByteArray trips = "route_id,service_id,trip_id,direction_id\n";
        QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
        for (int line = 0; line < kStations / kLineLength; ++line) {
            routes += QString("%1,%2線,2\n").arg(line).arg(kPlaces[line]).toUtf8();
            for (int trip = 0; trip < 2 * kTripsEachWay; ++trip) {
                const QByteArray id = QByteArray::number(line * 1000 + trip);
                trips += QByteArray::number(line) + ",all," + id + ',' + QByteArray::number(trip % 2) + '\n';
                for (int call = 0; call < kLineLength; ++call) {
                    const int place = trip % 2 ? kLineLength - 1 - call : call;
                    const int time = 300 + trip / 2 * 30 + call * 2;
                    const QByteArray clock = QString::asprintf(",%d:%02d:00", time / 60, time % 60).toLatin1();
                    times += id + clock + clock + ',' + QByteArray::number(line * kLineLength + place) + ',' +
                             QByteArray::number(call) + '\n';
                }
            }
        }
        Write("agency.txt", "agency_name\n名前鉄道\n");
        Write("calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
                              "end_date\nall,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("stops.txt", stops);
        Write("routes.txt", routes);
        Write("trips.txt", trips);
        Write("stop_times.txt", times);
        if (readings)
            Write("translations.txt", translations);
    }

    QString Path() const { return folder_.path(); }

private:
    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    QTemporaryDir folder_;
};

/// What "norvel-server export" does: read the feed, guess what it lacks, write the tables and the guessed readings.
void ExportNamedFeed(benchmark::State& state) {
    const TNamedFeed feed(state.range(0) == 1);
    const QTemporaryDir out;
    size_t guessed = 0;
    for (auto _ : state) {
        const TNetwork network = LoadNetwork(feed.Path());
        ExportNetwork(network, out.path(), "http://127.0.0.1");
        guessed = network.GuessedReadings.size();
    }
    state.counters["guessed"] = double(guessed);
}

/// 10,000 stops of one name, 1.1 km apart, and no transfers.txt: each is compared with its neighbours only.
class TNamesakeFeed {
public:
    TNamesakeFeed() {
        constexpr int kSide = 100;
        constexpr double kStep = 0.01; // 1.1 km north to south, 0.9 km east to west
        QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon\n";
        for (int i = 0; i < kSide * kSide; ++i)
            stops += QString("%1,駅前,%2,%3\n")
                         .arg(i)
                         .arg(35.0 + i / kSide * kStep)
                         .arg(139.0 + i % kSide * kStep * 1.2)
                         .toUtf8();
        Write("agency.txt", "agency_name\n駅前バス\n");
        Write("calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
                              "end_date\nall,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("stops.txt", stops);
        Write("routes.txt", "route_id,route_long_name,route_type\nr,循環線,3\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\n");
        Write("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                                "t,8:00:00,8:00:00,0,1\nt,8:10:00,8:10:00,1,2\n");
        Write("translations.txt", "table_name,field_name,language,translation,field_value\n"
                                  "stops,stop_name,ja-Hrkt,えきまえ,駅前\n");
    }

    QString Path() const { return folder_.path(); }

private:
    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

    QTemporaryDir folder_;
};

void LoadNamesakes(benchmark::State& state) {
    const TNamesakeFeed feed;
    size_t stations = 0;
    for (auto _ : state)
        stations = LoadNetwork(feed.Path()).Stations.size();
    state.counters["stations"] = double(stations);
}

BENCHMARK(LoadNamesakes)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(ExportNamedFeed)
    ->ArgName("readings")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Runs(5));

} // namespace
} // namespace norvel::localserver
