#include "foundation/collections/HashMap.h"
#include "foundation/text/UrlCoding.h"
#include "stations/StationsTest.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {
namespace {

using testing::ElementsAre;
using UsageTest = TStationsTest;

TEST_F(UsageTest, RegisteredStationsAreProtectedOnesThenTheMostUsed) {
    WriteTable(database_, kRegisteredStationTable, {{2186, "会社", "1", "202501010000", 0}});
    TTestClock clock(QDateTime({2026, 3, 1}, {8, 5}));
    for (const char* station : {"1001", "1002", "1002", "1002", "1; DELETE FROM L5000000"}) {
        CountStationUse(database_, station, clock);
        clock.Time = clock.Time.addSecs(60);
    }
    EXPECT_THAT(Dump("SELECT * FROM L5000000 WHERE rowid > 1"),
                ElementsAre("1001||0|202603010805|0", "1002||0|202603010806|2"));
    QStringList captions;
    for (const TRegisteredStation& station : ListRegisteredStations(database_))
        captions << station.Caption();
    EXPECT_THAT(captions, ElementsAre("桜木町 (会社)", "品川", "東京"));
}

TEST_F(UsageTest, StationSetsAreCountedWithTheirViasClosedUp) {
    CountStationPairUse(database_, "1001", "1010", {"", "1002", "", "1003"}, "202603010805");
    CountStationPairUse(database_, "1001", "1010", {"1002", "1003"}, "202603020000");
    CountStationPairUse(database_, "1001", "1010", {}, "202603030000");
    EXPECT_THAT(Dump("SELECT * FROM L4000000"),
                ElementsAre("1001|1010|1002|1003|-|-|0|202603010805|1", "1001|1010|-|-|-|-|0|202603030000|0"));
}

TEST_F(UsageTest, TheTwentyTimetablesUsedLastAreKept) {
    TTableRows rows;
    for (int station = 1; station <= 20; ++station)
        rows.push_back({station, 1, 1, "0", "20260101", station == 3 ? 5 : 1, "0", station <= 3 ? "2025" : "2026"});
    WriteTable(database_, kTimetableUseTable, rows);

    TTimetableUse use{{"99", "1", "2"}, "20260301", "0", ""};
    RecordTimetableStationUse(database_, use);
    EXPECT_THAT(Dump("SELECT COUNT(*), MAX(LB0_COL1) FROM LB000000"), ElementsAre("20|20"));

    use.TimeStamp = "20260301080000";
    RecordTimetableStationUse(database_, use);
    EXPECT_THAT(Dump("SELECT LB0_COL1 FROM LB000000 WHERE LB0_COL1 <= 3"), ElementsAre("1", "3"));
    RecordTimetableStationUse(database_, use);
    RecordTimetableStationUse(database_, {use.Key, "20260314", "1", "20260314090000", true});
    EXPECT_THAT(Dump("SELECT * FROM LB000000 WHERE LB0_COL1 = 99"),
                ElementsAre("99|1|2|1|20260314|2|1|20260314090000"));
    EXPECT_THAT(Dump("SELECT COUNT(*) FROM LB000000"), ElementsAre("20"));
}

TEST_F(UsageTest, ConditionsAreRememberedPerPairAndHour) {
    THashString request{{"api", "Norikae"}, {"SF", "1001"}, {"ST", "1010"}, {"SR", "1"}, {"TM", "0830"}, {"EP", "'"}};
    RecordSearchConditions(database_, request);
    request.Put("NM", "1");
    const std::pair<const char*, const char*> changes[] = {
        {"00010E10001E", "3600=30|2"},
        {"000103EA0005", "3600=30,1002=5|3"},
        {"00010E10000A", "3600=10,1002=5|4"},
        {"00010E100000", "1002=5|5"},
    };
    for (const auto& [change, stored] : changes) {
        request.Put("NT", change);
        RecordSearchConditions(database_, request);
        EXPECT_THAT(Dump("SELECT LA0_COL20, LA0_COL21 FROM LA000000"), ElementsAre(stored));
    }
    request.Put("NM", "0");
    RecordSearchConditions(database_, request);
    RecordSearchConditions(database_, {{"api", "bus"}, {"SF", "1"}, {"ST", "2"}, {"SR", "0"}});
    RecordSearchConditions(
        database_,
        {{"api", "Shuden"}, {"SF", "10900"}, {"VNN1", UrlEncode("本社 A,B;800000001,128,503")}, {"ST", "1002"}});
    EXPECT_THAT(Dump("SELECT * FROM LA000000"),
                ElementsAre("1001|1010|1|08|||||||||||'||||||6", "800000001|1002|2|99|128|503|||||||||||||||1"));
}

TEST_F(UsageTest, TheCommuterPassSectionIsDeciphered) {
    EXPECT_EQ(GetCommuterPassSection(database_), "");
    WriteTable(database_, kCommuterPassTable, {{"1001,1010", "東京～横浜"}});
    EXPECT_EQ(GetCommuterPassSection(database_), "東京～横浜");
}

} // namespace
} // namespace norvel
