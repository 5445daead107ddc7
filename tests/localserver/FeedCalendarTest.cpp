#include "localserver/FeedFolder.h"
#include "localserver/SampleClient.h"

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

} // namespace
} // namespace norvel::localserver
