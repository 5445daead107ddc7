#include "foundation/settings/DataKinds.h"
#include "localserver/FeedFolder.h"
#include "localserver/SampleClient.h"
#include "platform/Files.h"
#include "server/requests/AnswerCodes.h"

#include <QProcess>

namespace norvel::localserver {
namespace {

// What a route reply says of its day, and the station timetable that it links to, follow the feed's own calendar:
// 2025-05-06, a Tuesday, is a holiday in Japan but a weekday for a feed in another time zone.
TEST(FeedCalendar, RouteRepliesNameTheDayTypeOfTheFeedsCountry) {
    const struct {
        const char* Agency;
        TDayType DayType;
    } cases[] = {
        {"agency_name,agency_timezone\n港湾交通,Pacific/Auckland\n", TDayType::Weekday},
        {"agency_name,agency_timezone\n海風鉄道,Asia/Tokyo\n", TDayType::Holiday},
    };
    for (const auto& [agency, dayType] : cases) {
        const TFeedFolder feed;
        feed.Write("agency.txt", agency);
        const TNetwork network = feed.Load();
        const TSandbox sandbox;
        const TLocalServer server(sandbox, "20250506090000", feed.Path());
        TServerSession session(sandbox.Folders(), TSettings());
        session.SetCurrentDate("20250506");
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", QString::number(network.Stations[0].Code)},
                                                    {"ST", QString::number(network.Stations[2].Code)},
                                                    {"DT", "20250506"},
                                                    {"TM", "0700"},
                                                    {"PN", "1"}})
            params.Put(key, value);
        TNorikae request(session, params);
        request.Execute();
        const TTrainDoc result = std::move(*request.GetResult());
        ASSERT_EQ(result.Status, "0") << agency;
        const TLine& leg = result.RouteList->First().LineList->First();
        const QString expected = WeekPatternOf(dayType);
        EXPECT_EQ(result.Condition->Date->WeekPattern, expected) << agency;
        EXPECT_EQ(leg.StationFrom->Date->WeekPattern, expected) << agency;
        EXPECT_EQ(leg.StationFrom->TimetableLinkInfo->Date->WeekPattern, expected) << agency;
    }
}

// A feed that has ended is exported and served as any other, but says so: the export, which tells that it has
// ended, the terms of use, which name the period for which the publisher vouches, and a search of a date outside the
// timetable, which is told the period that the timetable covers.
TEST(FeedCalendar, AnEndedTimetableSaysWhatPeriodItCovers) {
    const TFeedFolder feed;
    feed.Write("feed_info.txt", "feed_publisher_name,feed_publisher_url,feed_lang,feed_start_date,feed_end_date\n"
                                "海風鉄道,http://example.invalid/,ja,20250301,20250930\n");
    const QTemporaryDir out;
    QProcess exporter;
    exporter.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(exporter.waitForFinished(120'000));
    EXPECT_EQ(exporter.exitCode(), 0);
    EXPECT_THAT(exporter.readAllStandardError().toStdString(),
                testing::HasSubstr("norvel-server: the timetable ended on 2025-12-31; searches of a later date find no "
                                   "trains or buses\n"));
    EXPECT_THAT(ReadTextLines(out.filePath(kDataNoteFileName)).value_or(QStringList()).join('\n').toStdString(),
                testing::HasSubstr("時刻表（2025年3月1日～2025年9月30日）"));

    const TNetwork network = feed.Load();
    const TSandbox sandbox;
    const TLocalServer server(sandbox, "20260611090000", feed.Path());
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate("20260611");
    const auto search = [&](const QString& date) {
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", QString::number(network.Stations[0].Code)},
                                                    {"ST", QString::number(network.Stations[2].Code)},
                                                    {"DT", date},
                                                    {"TM", "0700"},
                                                    {"PN", "1"}})
            params.Put(key, value);
        TNorikae request(session, params);
        request.Execute();
        return std::move(*request.GetResult());
    };
    EXPECT_THAT([&] { CheckResultStatus(search("20260611")); },
                testing::ThrowsMessage<TError>("列車または飛行機の運行データがないため、経路が求まりませんでした。\r\n"
                                               "時刻表は2025年1月1日から2025年12月31日までのものです。"));
    EXPECT_NO_THROW(CheckResultStatus(search("20250611")));
}

} // namespace
} // namespace norvel::localserver
