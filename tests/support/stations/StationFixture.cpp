#include "support/stations/StationFixture.h"

#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"

namespace norvel {
namespace {

void WriteRailTables(const TDatabase& database) {
    WriteTable(database, kStationTable,
               {{1001, "東京", "とうきょう", "", 1},
                {1002, "品川", "しながわ", "", 1},
                {1003, "新橋", "しんばし", "汐留;烏森", 1},
                {1005, "新宿三丁目", "しんじゅくさんちょうめ", "", 1},
                {1004, "新宿", "しんじゅく", "", 1},
                {1006, "西武新宿", "せいぶしんじゅく;しんじゅく", "", 1},
                {1007, "大宮公園", "おおみやこうえん", "", 1},
                {1008, "大宮(埼玉)", "おおみや", "", 1},
                {1009, "ＹＲＰ野比", "わいあーるぴーのび", "", 1},
                {1010, "横浜", "よこはま", "", 1},
                {2186, "桜木町", "さくらぎちょう", "", 1},
                {9313, "みなとみらい", "みなとみらい", "", 1},
                {2451, "高島町", "たかしまちょう", "", 1},
                {3001, "大阪", "おおさか", "梅田", 2}});
    WriteTable(database, kStationPositionTable,
               {{1001, 12845200, 50316200, 12844000, 50317400, 0, 0},
                {1002, 12826200, 50306000},
                {1010, 12767800, 50264100},
                {2186, 12762300, 50267200},
                {9313, 12764600, 50267800},
                {2451, 12765200, 50264500}});
    WriteTable(database, kLineTable, {{1001001, "山手線"}, {1002001, "京浜東北線"}});
    WriteTable(database, kLineColorTable, {{1001, "80C241"}, {1002, "00B2E5"}});
    WriteTable(database, kLineStationTable,
               {{1001001, 1001, "149-0", 1},
                {1001001, 1003, "149-1", 2},
                {1001001, 1002, "149-2", 3},
                {1001001, 1004, "149-3", 4},
                {1002001, 1001, "150-0", 1},
                {1002001, 1002, "150-1", 2},
                {1002001, 1010, "150-2", 3},
                {1002001, 2186, "150-3", 4}});
    WriteTable(database, kDirectionNameTable, {{1, "品川方面"}, {2, "上野方面"}, {3, "大船方面"}});
    WriteTable(database, kDirectionTable, {{1001001, 1001, 1, 1}, {1001001, 1001, 2, 2}, {1002001, 1001, 1, 3}});
    WriteTable(database, kPrefectureTable, {{13, "東京都", 1}, {14, "神奈川県", 1}});
    WriteTable(database, kLinePrefectureTable, {{1001001, 13}, {1002001, 13}, {1002001, 14}});
    WriteTable(database, kMapAreaTable, {{1, "DZ000001.TXT"}, {2, "DZ000002.TXT"}});
}

void WriteServiceTables(const TDatabase& database) {
    WriteTable(database, kAirlineTable,
               {{"北空航空", 2, "北空", "air2"}, {"指定なし", 0, "", ""}, {"青空航空", 1, "青空", "air1"}});
    TTableRows links;
    for (const QString key : {"RESERVE", "TENKI", "SPOT", "HOTEL", "MAP", "NORIKAEDX", "SYUDENDX"})
        links.push_back({key, "http://links.example/" + key.toLower() + '?'});
    WriteTable(database, kLinkTable, links);
    WriteTable(database, kSpotCategoryTable, {{7, "グルメ（goo）"}, {12, "買い物"}});
    WriteTable(database, kStationSpotTable, {{1001, 12}, {1001, 7}});
    WriteTable(database, kOperatorTable, {{1, "関東", "15分以上の遅れをお知らせします。"}});
    WriteTable(database, kStatusAreaTable, {{1, 1, "KANTO", "関東エリア"}});
}

void WriteBusTables(const TDatabase& database) {
    WriteTable(database, kBusCompanyTable, {{2, "みなと交通", 2, 14, 1}, {1, "都心バス", 1, 13, 0}});
    WriteTable(database, kAirportBusCompanyTable, {{99, "空港連絡バス", 1, 0, 99}});
    WriteTable(database, kBusStopTable,
               {{101, 1, "東京駅前", "とうきょうえきまえ"},
                {102, 1, "銀座四丁目", "ぎんざよんちょうめ"},
                {103, 1, "晴海", "はるみ;ふとう"},
                {104, 1, "銀座", "ぎんざ"},
                {201, 2, "銀座通り", "ぎんざどおり"}});
    WriteTable(database, kAirportBusStopTable,
               {{901, 99, "羽田空港", "はねだくうこう", "1"}, {902, 99, "成田空港", "なりたくうこう", "2"}});
    WriteTable(database, kStationBusStopTable, {{1001, 101}, {1003, 102}, {1003, 104}});
    WriteTable(database, kStationAirportStopTable, {{1001, 902}, {1010, 901}});
    WriteTable(database, kBusRouteTable, {{11, "都05"}});
    WriteTable(database, kBusDestinationTable, {{21, "晴海"}, {22, "東京駅前"}, {23, "銀座四丁目"}});
    WriteTable(database, kRouteDestinationTable, {{11, 0, 1, 21}, {11, 0, 2, 22}, {11, 101, 1, 21}, {11, 101, 1, 23}});
    WriteTable(database, kRouteStopTable,
               {{11, 1, 2, 102, 1, 2},
                {11, 1, 1, 101, 0, 1},
                {11, 1, 3, 103, 2, 3},
                {11, 2, 1, 103, 0, 1},
                {11, 2, 2, 102, 1, 2},
                {11, 2, 3, 101, 2, 3}});
    WriteTable(database, kCompanyRouteTable, {{11, 1, 1}, {11, 2, 1}});
}

} // namespace

void WriteShippedFixture(const TDatabase& database) {
    WriteRailTables(database);
    WriteServiceTables(database);
    WriteBusTables(database);
}

TStationFixture::TStationFixture() : data_(folder_.path()) {
    WriteShippedFixture(Database());
    RunUserTableBackups(Database());
    data_.ReloadShippedData();
    data_.StartLandmarkLoader(QDate::currentDate().toString("yyyyMMdd"));
    data_.WaitForLoaders();
}

} // namespace norvel
