#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"
#include "support/localserver/LoopBusFeed.h"

namespace norvel {
namespace {

// The server on a feed of buses alone, asked as the route finder asks.
class BusFeed : public testing::Test {
protected:
    BusFeed() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    TTrainDoc Search(const THashString& asked) {
        THashString params{{"history_off", "1"}};
        session_.AddCommonSearchParams(params);
        for (const auto& [key, value] : asked)
            params.Put(key, value);
        TNorikae request(session_, params);
        request.Execute();
        return std::move(*request.GetResult());
    }

    TLoopBusFeed feed_;
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, feed_.Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

TEST_F(BusFeed, TheStopListOfABusLegCallsNoBusAnOrdinaryTrain) {
    const THashString query{
        {"api", "Norikae"}, {"SF", "101"}, {"ST", "106"}, {"DT", TLocalServer::kUsualDate}, {"TM", "0750"}};
    const TRoute route = Search(query).RouteList->First();
    const TLine& bus = route.LineList->First();
    ASSERT_TRUE(bus.IsBus());
    EXPECT_EQ(bus.Kind, "");
    THashString stopList = query;
    stopList.Put("api", "ExtTimeTable");
    stopList.Put("FT", route.PreviousNextTrainKey);
    stopList.Put("TX", "00000000" + bus.ExtTimetableLink.Key + "0000000A000A");
    const auto list = Search(stopList);
    const TTimetableTrainDataList& trains = *list.LineTimetable->TimetableTrainDataList;
    ASSERT_EQ(trains.GetCount(), 2);
    for (const TTimetableTrainData& train : trains)
        EXPECT_EQ(train.Kind, "");
}

} // namespace
} // namespace norvel
