#include "stations/StationsTest.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

using ShippedQueriesTest = TStationsTest;

TEST_F(ShippedQueriesTest, NamesAndCodesAreLookedUpInMemory) {
    RemoveTable(kStationTable);
    const TStationLists& stations = data_.Stations();
    EXPECT_EQ(stations.GetStationCode("ｙｒｐ野比"), "1009");
    EXPECT_EQ(stations.GetStationCode("東京 "), "");
    EXPECT_EQ(stations.FindStationCode("　"), "");
    EXPECT_EQ(stations.GetStationName("2186"), "桜木町");
    EXPECT_EQ(stations.GetStationName(""), "");
    EXPECT_EQ(stations.GetStationReading("西武新宿"), "せいぶしんじゅく");
    EXPECT_EQ(data_.BusStops().GetBusStopCode("羽田空港"), "901");
    const TBusStopList shared{{{"1", "10", "駅前", ""}, {"2", "20", "駅前", ""}}};
    EXPECT_EQ(shared.GetBusStopCode("駅前", "20"), "2") << "the chosen company's stop of that name";
    EXPECT_EQ(shared.GetBusStopCode("駅前", "30"), "1");
    EXPECT_EQ(TStationLists({{"1", "甲～乙", ""}, {"2", "甲～乙", ""}}).GetStationCode("甲\u301C乙"), "1");
}

TEST_F(ShippedQueriesTest, PositionsFallBackToTheFirstSet) {
    EXPECT_EQ(GetStationLatLong(database_, "1001", 2), (TLatLong{12844000, 50317400}));
    for (const int set : {0, 1, 3, 4, 9})
        EXPECT_EQ(GetStationLatLong(database_, "1001", set), (TLatLong{12845200, 50316200})) << set;
    EXPECT_FALSE(GetStationLatLong(database_, "3001"));
    EXPECT_FALSE(GetStationLatLong(database_, "0 OR 1=1"));
}

TEST_F(ShippedQueriesTest, LinesDirectionsAndAreas) {
    EXPECT_EQ(Listed(ListStationLines(database_, "1001")), "1001001 山手線,1002001 京浜東北線");
    const TTimetableDirections found = ListTimetableDirections(database_, "1001", "1001001");
    EXPECT_EQ(found.LineStationCode, "149-0");
    EXPECT_EQ(Listed(found.Directions), "1 品川方面,2 上野方面");
    EXPECT_EQ(GetDirectionName(database_, {.Station = "1001", .Line = "1002001", .Direction = "1"}), "大船方面");
    EXPECT_EQ(GetLineStationCode(database_, "2186", "1002001"), "150-3");
    EXPECT_EQ(GetStationByLineStationCode(database_, "150-3"), "2186");
    EXPECT_EQ(GetStationByLineStationCode(database_, "' OR ''='"), "");
    EXPECT_EQ(GetTimetableLineInfo(database_, "149-1"), (TLineAtStation{"1003", "1001001", "山手線"}));
    EXPECT_EQ(GetTimetableLineInfo(database_, "9-9"), TLineAtStation{});
    EXPECT_EQ(GetMapAreaFileName(database_, GetStationMapArea(database_, "3001")), "DZ000002.TXT");
    EXPECT_EQ(GetStationMapArea(database_, "7"), "0");

    RemoveTable(kLineTable);
    RemoveTable(kStationTable);
    EXPECT_FALSE(GetTimetableLineInfo(database_, "149-1"));
    EXPECT_EQ(GetStationMapArea(database_, "3001"), "");
}

TEST_F(ShippedQueriesTest, LineColorsGoByTheFirstFourDigits) {
    TLineColorTable colors;
    EXPECT_EQ(colors.GetLineColor("0012345"), "A9A9A9");
    WriteTable(database_, kLineColorTable, {{12, "111111"}, {12, "222222"}});
    EXPECT_EQ(colors.LoadLineColors(database_), 1);
    for (const auto& [line, color] :
         {std::pair{"0012345", "222222"}, {"123", "A9A9A9"}, {"JR12", "A9A9A9"}, {"9999", ""}})
        EXPECT_EQ(colors.GetLineColor(line), color) << line;
    RemoveTable(kLineColorTable);
    EXPECT_EQ(colors.LoadLineColors(database_), -1);
}

TEST_F(ShippedQueriesTest, AirlinesLinksAndOperators) {
    EXPECT_EQ(Listed(ListAirlines(database_)), "0 指定なし,1 青空航空,2 北空航空");
    EXPECT_EQ(LookupAirlineImage(ListAirlineImages(database_), "青空101便"), "air1");
    EXPECT_EQ(GetReserveLinkUrl(database_, TEndpoints()), "http://links.example/reserve?");
    EXPECT_EQ(GetWeatherLinkUrl(database_, TEndpoints(), "2186"), "http://links.example/tenki?eki=2186");
    EXPECT_TRUE(CheckStationHasSpots(database_, "1001"));
    EXPECT_FALSE(CheckStationHasSpots(database_, "1002"));
    const QString spot = "http://links.example/spot?area=0&stationcd=1001&lclasscd=%1&oem=o&media=m";
    EXPECT_THAT(ListStationSpotLinks(database_, TEndpoints(), "1001", "o", "m"),
                testing::ElementsAre(TSpotLink{"グルメ（goo）", spot.arg("07")}, TSpotLink{"買い物", spot.arg("12")}));
    EXPECT_EQ(GetOperatorInfoText(database_, "1"), "【関東】\\n15分以上の遅れをお知らせします。");
    EXPECT_EQ(GetOperatorInfoText(database_, "2"), "");

    WriteTable(database_, kLinkTable, {});
    EXPECT_EQ(GetWeatherLinkUrl(database_, TEndpoints(), "2186"), "");
    EXPECT_TRUE(ListStationSpotLinks(database_, TEndpoints(), "1001", "o", "m").empty());
}

TEST_F(ShippedQueriesTest, BusCompaniesComeFromBothSets) {
    const TBusCompany city{"1", "都心バス", "0", "13"};
    const TBusCompany airport{"99", "空港連絡バス", "99", "0"};
    EXPECT_EQ(ListBusCompanies(database_), (TBusCompanies{city, {"2", "みなと交通", "1", "14"}, airport}));
    EXPECT_EQ(ListStationBusCompanies(database_, "1001"), (TBusCompanies{city, airport}));
    EXPECT_EQ(ListStationBusCompanies(database_, "1003"), TBusCompanies{city});
    EXPECT_TRUE(CheckStationHasBusStops(database_, "1010"));
    EXPECT_FALSE(CheckStationHasBusStops(database_, "1002"));

    TConnection(database_.TablePath(kBusCompanyTable), TOpenMode::ReadWrite)
        .RunSql("ALTER TABLE DJ000000 DROP COLUMN DJ0_COL4");
    EXPECT_EQ(ListBusCompanies(database_),
              (TBusCompanies{{"2", "みなと交通", "0", "0"}, {"1", "都心バス", "0", "0"}, airport}));
    EXPECT_FALSE(ListStationBusCompanies(database_, "1001"));
}

TEST_F(ShippedQueriesTest, BusRoutesAndTheirStops) {
    const auto routes = FillBusStopRouteGridWithOrigins(database_, "102").value();
    ASSERT_EQ(routes.size(), 3U);
    EXPECT_EQ(routes[0], (TBusRouteRow{"11", "都05", "1", "21", "晴海", "1", "都心バス", "101", "東京駅前"}));
    EXPECT_EQ(routes[2], (TBusRouteRow{"11", "都05", "2", "22", "東京駅前", "1", "都心バス", "103", "晴海"}));
    for (const char* route : {"11", ""}) {
        EXPECT_EQ(FillRouteDirectionGrid(database_, route, {"1", "都心バス"}), FillBusStopRouteGrid(database_, "102"));
        EXPECT_EQ(FillRouteDirectionGrid(database_, route, {"2", "みなと交通"}), TBusRouteGrid());
    }
    EXPECT_FALSE(FillBusStopRouteGrid(database_, "102; --"));

    const TRouteStopGrid grid = FillRouteStopGrid(database_, "11", "1").value();
    ASSERT_EQ(grid.Stops.size(), 3U);
    EXPECT_EQ(grid.Stops[0].Name, "東京駅前");
    EXPECT_EQ(grid.Stops[2].Kind, 2);
    EXPECT_EQ(grid.Stops[2].Diagram[0], 3);
    EXPECT_EQ(grid.NameColumnWidth, 70);

    EXPECT_EQ(Listed(ListRouteDestinations(database_, {"11", "1", "101", "23"})), "23 銀座四丁目,21 晴海");
    EXPECT_EQ(Listed(ListRouteDestinations(database_, {"11", "1", "102", "23"})), "21 晴海");
    EXPECT_EQ(GetBusRouteName(database_, "11") + GetBusDestinationName(database_, "21"), "都05晴海");
}

TEST_F(ShippedQueriesTest, BusStopsOfStationsAndAirports) {
    EXPECT_EQ(Listed(ListStationBusStops(database_, "1003", "1", TBusSet::Ordinary).value()),
              "102 銀座四丁目,104 銀座");
    EXPECT_EQ(Listed(ListAirportStops(database_, "99", "").value()), "901 羽田空港,902 成田空港");
    EXPECT_EQ(Listed(ListAirportStops(database_, "99", "1001").value()), "902 成田空港");
    EXPECT_EQ(GetAirportRecord(database_, "99", "成田空港").value().AirportCode, "2");
    EXPECT_FALSE(GetAirportRecord(database_, "99", "成田"));
    const TBusStopNames names = GetBusStopNames(database_, "99", "901", TBusSet::Airport);
    EXPECT_EQ(names.Company + '/' + names.Stop, "空港連絡バス/羽田空港");
    EXPECT_EQ(GetBusStopNames(database_, "2", "101", TBusSet::Ordinary).Stop, "");
}

} // namespace
} // namespace norvel
