#include "foundation/model/TrainDoc.h"
#include "localserver/network/Network.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "stations/db/Database.h"
#include "stations/queries/BusQueries.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"
#include "support/localserver/LoopBusFeed.h"

#include <QTemporaryDir>

namespace norvel {
namespace {

using testing::ElementsAre;

// A ring that one bus runs round twice in a row as one block, ターミナル 8:00 and 8:55: ターミナル, 中央, 中島, 工大,
// 鷲別, 駅東口 and back. From 鷲別 on its sign reads as the stops of the feed say.
const TLoopBusFeed& RingInOneBlock(const TLoopBusFeed& feed) {
    feed.Write("trips.txt", "route_id,service_id,trip_id,direction_id,block_id,trip_headsign\n"
                            "ring,all,r8,0,b,中島工大循環\nring,all,r9,0,b,中島工大循環\n");
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign\n";
    const char* calls[][3] = {{"T", "00", ""},
                              {"C", "03", ""},
                              {"N", "10", ""},
                              {"K", "20", ""},
                              {"W", "30", "ターミナル（駅東口経由）"},
                              {"E", "45", "ターミナル（駅東口経由）"},
                              {"T", "52", ""}};
    for (const auto& [trip, start] : {std::pair("r8", 8 * 60), std::pair("r9", 8 * 60 + 55)}) {
        for (int sequence = 0; const auto& [stop, minute, headsign] : calls) {
            const int at = start + QByteArray(minute).toInt();
            const QByteArray time =
                QString("%1:%2:00").arg(at / 60, 2, 10, QChar('0')).arg(at % 60, 2, 10, QChar('0')).toUtf8();
            times += QByteArray(trip) + ',' + time + ',' + time + ',' + stop + ',' + QByteArray::number(++sequence) +
                     ',' + headsign + '\n';
        }
    }
    feed.Write("stop_times.txt", times);
    return feed;
}

class LoopRoutes : public testing::Test {
protected:
    LoopRoutes() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    TTrainDoc Search(const THashString& asked) {
        THashString params{{"history_off", "1"}};
        session_.AddCommonSearchParams(params);
        for (const auto& [key, value] : asked)
            params.Put(key, value);
        TNorikae request(session_, params);
        request.Execute();
        return std::move(*request.GetResult());
    }

    static QString Clock(const TStationPoint& point) { return point.Time->Hour + ':' + point.Time->Minute; }

    TTrainDoc Ride(const QString& from, const QString& to, const QString& time) {
        return Search({{"api", "Norikae"}, {"SF", from}, {"ST", to}, {"DT", TLocalServer::kUsualDate}, {"TM", time}});
    }

    TLoopBusFeed feed_;
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, RingInOneBlock(feed_).Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

TEST_F(LoopRoutes, ListTheStopsOfOneTripThoughABlockRunsRoundAgain) {
    const QTemporaryDir out;
    feed_.ExportTo(out.path());
    const QString route = QString::number(localserver::LoadNetwork(feed_.Path()).Lines.at(0).Code);
    const TRouteStopGrid grid = FillRouteStopGrid(TDatabase(out.path()), route, "0").value();
    QStringList names;
    for (const TRouteStop& stop : grid.Stops)
        names << stop.Name;
    EXPECT_THAT(names, ElementsAre("ターミナル", "中央", "中島", "工大", "鷲別", "駅東口", "ターミナル"));

    // The bus still runs on round the ring: 鷲別 8:30 to 中央 8:58 is one ride.
    const TRoute through = Ride("105", "102", "0825").RouteList->First();
    EXPECT_EQ(Clock(*through.LineList->Last().StationTo), "8:58");
    for (const TLine& leg : *through.LineList)
        EXPECT_EQ(leg.GroupId, through.LineList->First().GroupId);
}

TEST_F(LoopRoutes, ReadTheSignThatTheBusShowsAtTheStop) {
    EXPECT_EQ(Ride("101", "103", "0750").RouteList->First().LineList->First().BoundFor, "中島工大循環");
    EXPECT_EQ(Ride("105", "106", "0825").RouteList->First().LineList->First().BoundFor, "ターミナル（駅東口経由）");
    const THashString sections{{"api", "bus"}, {"FC", "20"},      {"com", "1"},
                               {"f", "10"},    {"bus", "100105"}, {"bus2", "100106"}};
    EXPECT_EQ(Search(sections).BusInfo->SecList->First().Nm, "環状線　ターミナル（駅東口経由）行き");
}

} // namespace
} // namespace norvel
