#include "localserver/FeedFolder.h"

#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Announce.h"
#include "server/requests/JikoInfo.h"
#include "server/requests/Norikae.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

namespace norvel {
namespace {

using testing::ElementsAre;

// A feed whose names, headsign, notices and service report hold what markup is made of. Names keep "<" and ">"; the
// separators of the clients' lists ("&", quotes, blanks) get their full-width forms in names alone.
localserver::TFeedFolder MarkupFeed() {
    localserver::TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西<東口>,34.7,135.0\nm,中,34.7,135.1\n"
                            "e,</stationName>東,34.7,135.2\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,<b>本線</b>,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id,trip_headsign\nr,all,t,<東>方面\n");
    feed.Write("notices.txt", "text\n\"\"\"お知らせ\"\" <重要> A&B &amp; 'C'\"\n/EOI\n<p>\n");
    feed.Write("reports.txt", "route_id,time,text\nr,08:05:00,\"信号点検 & \"\"混雑\"\" <遅れ> 5>3\"\n");
    return feed;
}

class MarkupTexts : public testing::Test {
protected:
    MarkupTexts() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    TTrainDoc Search(const THashString& more) {
        THashString params{{"history_off", "1"}};
        session_.AddCommonSearchParams(params);
        for (const auto& [key, value] : more)
            params.Put(key, value);
        TNorikae request(session_, params);
        request.Execute();
        return std::move(*request.GetResult());
    }

    QString Code(const QString& name) const {
        return QString::number(network_.Stations[network_.FindStationNamed(name).value()].Code);
    }

    localserver::TFeedFolder feed_ = MarkupFeed();
    localserver::TNetwork network_ = feed_.Load();
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, feed_.Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

TEST_F(MarkupTexts, ReachTheProgramsAsWritten) {
    const TTrainDoc result = Search({{"api", "Norikae"},
                                     {"SF", Code("西<東口>")},
                                     {"ST", Code("</stationName>東")},
                                     {"DT", TLocalServer::kUsualDate},
                                     {"TM", "0750"},
                                     {"PN", "1"}});
    EXPECT_EQ(result.Condition->StationFrom->StationName, "西<東口>");
    const TLine& leg = result.RouteList->First().LineList->First();
    EXPECT_THAT((QStringList{leg.StationFrom->StationName, leg.LineName, leg.BoundFor, leg.StationTo->StationName}),
                ElementsAre("西<東口>", "<b>本線</b>", "<東>", "</stationName>東"));
    EXPECT_EQ(result.TrafficInfoNotice->First().First().InfoDetailList->First().Text, "信号点検 & \"混雑\" <遅れ> 5>3");

    const TTimetableLinkInfo& link = *leg.StationFrom->TimetableLinkInfo;
    const TTrainDoc timetable = Search(
        {{"api", "TimeTable"}, {"SF", link.Code}, {"D", link.Directions.First().Code}, {"DW", "0"}, {"TM", "0700"}});
    EXPECT_EQ(timetable.Timetable->TimetableDataList->First().StationTo->StationName, "<東>");

    // Block text has no references: a line that would end its block or read as a tag begins in full width.
    TAnnounce notices(session_);
    notices.Execute();
    EXPECT_THAT(notices.GetCgiData().Body, ElementsAre("\"お知らせ\" <重要> A&B &amp; 'C'", "／EOI", "＜p>"));

    TJikoInfo3 status(session_, "<b>本線</b>");
    status.Execute();
    ASSERT_EQ(status.Records().size(), 1);
    EXPECT_EQ(status.Records()[0].Entries.at(0).Text, "信号点検 & \"混雑\" <遅れ> 5>3");
}

// Signs that end in 行 or 方面 as Japanese feeds write them reach the programs as the place alone, for each program
// adds its own 行 or 行き: in a route, the stop's timetable and the bus timetable's sections.
TEST(Signs, ReachTheProgramsWithoutTheirOwnBoundFor) {
    localserver::TFeedFolder feed;
    feed.Write("trips.txt", "route_id,service_id,trip_id,trip_headsign\nr,all,t,竹芝桟橋入口行\nr,all,u,日本銀行\n");
    feed.Write("stop_times.txt",
               "trip_id,arrival_time,departure_time,stop_id,stop_sequence,stop_headsign\n"
               "t,8:00:00,8:00:00,w,1,\nt,8:10:00,8:11:00,m,2,六本木ヒルズ方面　行き\n"
               "t,8:20:00,8:20:00,e,3,\nu,9:00:00,9:00:00,w,1,\nu,9:10:00,9:11:00,m,2,新宿駅西口行（都庁経由）\n"
               "u,9:20:00,9:20:00,e,3,\n");
    const localserver::TNetwork network = feed.Load();
    const TSandbox sandbox;
    const TLocalServer server(sandbox, TLocalServer::kUsualTime, feed.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    const auto ask = [&](const THashString& more) {
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : more)
            params.Put(key, value);
        TNorikae request(session, params);
        request.Execute();
        return std::move(*request.GetResult());
    };
    const auto code = [&](const QString& name) {
        return QString::number(network.Stations[network.FindStationNamed(name).value()].Code);
    };
    QStringList signs;
    for (const char* time : {"0750", "0850"}) {
        const TTrainDoc result = ask({{"api", "Norikae"},
                                      {"SF", code("西")},
                                      {"ST", code("東")},
                                      {"DT", TLocalServer::kUsualDate},
                                      {"TM", time},
                                      {"PN", "1"}});
        for (const TLine& leg : *result.RouteList->First().LineList)
            signs += leg.BoundFor;
    }
    EXPECT_THAT(signs, ElementsAre("竹芝桟橋入口", "六本木ヒルズ", "日本銀行", "新宿駅西口（都庁経由）"));

    const TTrainDoc route = ask({{"api", "Norikae"},
                                 {"SF", code("西")},
                                 {"ST", code("東")},
                                 {"DT", TLocalServer::kUsualDate},
                                 {"TM", "0750"},
                                 {"PN", "1"}});
    const TTimetableLinkInfo& link = *route.RouteList->First().LineList->First().StationFrom->TimetableLinkInfo;
    const TTrainDoc timetable = ask(
        {{"api", "TimeTable"}, {"SF", link.Code}, {"D", link.Directions.First().Code}, {"DW", "0"}, {"TM", "0700"}});
    QStringList departures;
    for (const auto& departure : *timetable.Timetable->TimetableDataList)
        departures += departure.StationTo->StationName;
    EXPECT_THAT(departures, ElementsAre("竹芝桟橋入口", "日本銀行"));
}

} // namespace
} // namespace norvel
