#include "localserver/network/Network.h"
#include "support/localserver/FareFeed.h"

#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAreArray;

// The server on a feed with fares of its own, asked as the route finder asks.
class FeedFares : public testing::Test {
protected:
    FeedFares() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    QString Code(const QString& name) const {
        return QString::number(network_.Stations[network_.FindStationNamed(name).value()].Code);
    }

    TRoute Best(const QString& from, const QString& to, const QString& time, const QString& pass = {}) {
        return Best(session_, from, to, time, pass);
    }

    TRoute Best(TServerSession& session, const QString& from, const QString& to, const QString& time,
                const QString& pass = {}) {
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", Code(from)},
                                                    {"ST", Code(to)},
                                                    {"DT", TLocalServer::kUsualDate},
                                                    {"TM", time},
                                                    {"PN", "3"}})
            params.Put(key, value);
        if (!pass.isEmpty())
            params.Put("CS", pass);
        TNorikae request(session, params);
        request.Execute();
        return request.GetResult()->RouteList->First();
    }

    TFareFeed feed_;
    localserver::TNetwork network_ = localserver::LoadNetwork(feed_.Path());
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, feed_.Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

// Each leg: its line, its basic fare and whether it shares the ticket of the leg before.
struct TFareCase {
    const char* From;
    const char* To;
    const char* Time;
    int Total;
    std::vector<std::string> Legs;
};

TEST_F(FeedFares, PricesEachRideAsTheFeedsRulesSay) {
    const TFareCase cases[] = {
        {"駅前", "中町", "0900", 160, {"港線 160"}},
        {"駅前", "港口", "0900", 250, {"港線 250"}},
        {"駅前", "岬町", "0900", 550, {"港線 250", "岬線 300"}},
        {"岬町", "森下", "0900", 220, {"丘線 220", "森線 220 same ticket"}},
        {"岬町", "森下", "1030", 440, {"丘線 220", "森線 220"}},
        {"森下", "湖畔", "0900", 180, {"湖線 180"}},
        // A pair that the rules miss pays the one price of its route, and never less than the least of them.
        {"湖畔", "谷奥", "1025", 210, {"谷線 210"}},
        {"谷奥", "峠下", "1040", 400, {"峠線 400"}},
    };
    for (const TFareCase& each : cases) {
        SCOPED_TRACE(std::string(each.From) + " to " + each.To + " at " + each.Time);
        const TRoute route = Best(each.From, each.To, each.Time);
        EXPECT_EQ(route.Fare.toInt(), each.Total);
        std::vector<std::string> legs;
        QString group;
        for (const TLine& leg : *route.LineList) {
            legs.push_back(
                (leg.LineName + ' ' + leg.BasicFare + (leg.FareGroupId == group ? " same ticket" : "")).toStdString());
            group = leg.FareGroupId;
        }
        EXPECT_THAT(legs, ElementsAreArray(each.Legs));
    }
}

// A pass that the operator sells is priced as passes.txt says; without it the route tells of none, but a pass that
// the rider holds can still be registered.
TEST_F(FeedFares, ShowOnlyThePassesThatTheFeedSells) {
    const TRoute unsold = Best("駅前", "港口", "0900");
    EXPECT_TRUE(unsold.FindCommuterFareList("business")->IsEmpty());
    EXPECT_FALSE(unsold.FindCommuterFareList("business")->CommuterRegistKey.isEmpty());

    feed_.Write("passes.txt", "agency_id,months,single_fares\nkb,1,40\nkb,6,201.5\n");
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed_.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    const TRoute sold = Best(session, "駅前", "岬町", "0900");
    std::vector<std::string> terms;
    for (const TCommuterFare& fare : *sold.FindCommuterFareList("business"))
        terms.push_back((fare.Term + ' ' + fare.Fare).toStdString());
    EXPECT_THAT(terms, ElementsAreArray({"1ヶ月 22000", "6ヶ月 110830"})); // 550 yen a ride
}

// With a pass over the first bus, the rest is paid at the feed's fare of what lies outside it.
TEST_F(FeedFares, APassLeavesTheFareOfTheRidesBeyondIt) {
    const TRoute harbour = Best("駅前", "港口", "0900");
    const QString pass = harbour.FindCommuterFareList("business")->CommuterRegistKey;
    const TRoute cape = Best("駅前", "岬町", "0900", pass);
    EXPECT_EQ(cape.Fare, "550");
    EXPECT_EQ(cape.ExceptCommuterFare, "300");
    // The stretch beyond a shorter pass pays the zone fare from where the pass ends (by distance it would be 150).
    const QString shorter = Best("駅前", "中町", "0900").FindCommuterFareList("business")->CommuterRegistKey;
    EXPECT_EQ(Best("駅前", "港口", "0900", shorter).ExceptCommuterFare, "250");
}

TEST_F(FeedFares, TheExportTellsHowManyPairsTheRulesLeaveToTheDistance) {
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed_.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    EXPECT_EQ(server.exitCode(), 0);
    // The feed has no readings, whose guesses the export tells after it.
    EXPECT_EQ(QString::fromUtf8(server.readAllStandardError()).section('\n', 0, 0),
              "norvel-server: fare_rules.txt gives no fare for 3 pairs of stops; they are priced by distance");
}

} // namespace
} // namespace norvel
