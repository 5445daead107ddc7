#include "foundation/places/Codes.h"
#include "stations/LandmarkInput.h"
#include "stations/StationsTest.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/queries/NearestStations.h"
#include "stations/queries/StationRegistry.h"
#include "support/RefusingDisk.h"

namespace norvel {
namespace {

using testing::ElementsAre;
using RegistryTest = TStationsTest;

TEST_F(RegistryTest, ARegisteredStationIsAddedOnceAndUpdatedOnlyAsTheOpenedEntry) {
    WriteTable(database_, kRegisteredStationTable, {{1002, "会社", "0", "202501010000", 7}});
    const TTestClock clock(QDateTime({2026, 3, 1}, {8, 5}));
    EXPECT_EQ(RegisterStation(database_, "1001", "", true, clock), TRegisterOutcome::Saved);
    EXPECT_EQ(RegisterStation(database_, "1001", "", false, clock), TRegisterOutcome::AlreadyRegistered);
    // The opened entry keeps its use count and loses its nickname; another station is a new entry.
    EXPECT_EQ(RegisterStation(database_, "1002", "1002", true, clock), TRegisterOutcome::Saved);
    EXPECT_EQ(RegisterStation(database_, "1010", "1002", false, clock), TRegisterOutcome::Saved);
    EXPECT_THAT(Dump("SELECT * FROM L5000000 ORDER BY L50_COL1"),
                ElementsAre("1001||1|202603010805|0", "1002||1|202603010805|7", "1010||0|202603010805|0"));
    ASSERT_TRUE(DeleteRegisteredStations(database_, "1010"));
    EXPECT_EQ(Dump("SELECT L50_COL1 FROM L5000000").size(), 2);
    ASSERT_TRUE(DeleteRegisteredStations(database_));
    EXPECT_TRUE(Dump("SELECT * FROM L5000000").isEmpty());

    RemoveTable(kRegisteredStationTable);
    EXPECT_EQ(RegisterStation(database_, "1001", "", true, clock), TRegisterOutcome::SearchFailed);
}

TEST_F(RegistryTest, StationSetsMatchOnlyTheirExactVias) {
    const TTestClock clock(QDateTime({2026, 3, 1}, {8, 5}));
    TStationSet twoVias{"1001", "1010", {"", "1002", "", "1003"}};
    MoveEmptyViasToEnd(twoVias);
    ASSERT_TRUE(InsertSet(database_, twoVias, clock));
    const TStationSet threeVias{"1001", "1010", {"1002", "1003", "1004", ""}};
    ASSERT_TRUE(InsertSet(database_, threeVias, clock));
    EXPECT_EQ(CountMatchingSets(database_, twoVias), 1);
    EXPECT_EQ(CountMatchingSets(database_, {"1001", "1010", {}}), 0);

    // A changed flag keeps the use count.
    database_.RunSql("UPDATE L4000000 SET L40_COL9 = 4");
    TStationSet protectedSet = twoVias;
    protectedSet.Protected = true;
    ASSERT_TRUE(UpdateSet(database_, protectedSet, twoVias, TTestClock(QDateTime({2026, 3, 2}, {9, 0}))));
    ASSERT_TRUE(DeleteStationSets(database_, {threeVias}));
    EXPECT_THAT(Dump("SELECT * FROM L4000000"), ElementsAre("1001|1010|1002|1003|-|-|1|202603020900|4"));
}

// A delete of many is one transaction, and one that the disk refuses names the table's file and the cause.
TEST_F(RegistryTest, DeletesThatTheDiskRefusesNameTheirFileAndChangeNothing) {
    WriteTable(database_, kRegisteredStationTable, {{1001, "", "0", "1", 1}, {1002, "", "0", "1", 2}});
    const TStationSet first{"1001", "1010", {}};
    const TStationSet second{"1002", "1010", {}};
    ASSERT_TRUE(InsertSet(database_, first));
    ASSERT_TRUE(InsertSet(database_, second));
    const TLmEntry office{
        "5",
        "本社",
        "5",
        "ほんしゃ",
        {{{"1001", "徒歩", "8", "0"}, {"1002", "バス", "26", "210"}, {kNoLandmarkStation, "徒歩", "0", "0"}}},
        "0",
        "0",
        kLandmarkOpenStart,
        kLandmarkOpenEnd};
    ASSERT_TRUE(InsertLandmark(database_, office));
    const QString landmark = *FindLandmarkCode(database_, "本社");

    const std::pair<TRefusingDisk::TRefusal, const char*> cases[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"}};
    for (const auto& [refusal, cause] : cases) {
        TRefusingDisk disk(database_.Folder(), refusal);
        SKIP_UNLESS_REFUSING(disk);
        const std::pair<QString, TWriteResult> deletes[] = {
            {kRegisteredStationTable, DeleteRegisteredStations(database_)},
            {kStationSetTable, DeleteStationSets(database_, {first, second})},
            {kLandmarkTable, DeleteLandmarks(database_, {landmark})}};
        for (const auto& [table, written] : deletes) {
            ASSERT_TRUE(written.Failure()) << table.toStdString();
            EXPECT_EQ(written.Failure()->Path, database_.TablePath(table));
            EXPECT_EQ(written.Failure()->Cause(), cause);
        }
    }
    EXPECT_EQ(Dump("SELECT L50_COL1 FROM L5000000").size(), 2);
    EXPECT_EQ(Dump("SELECT L40_COL1 FROM L4000000").size(), 2);
    ASSERT_TRUE(DeleteStationSets(database_, {first, second}));
    EXPECT_TRUE(Dump("SELECT L40_COL1 FROM L4000000").isEmpty());
    ASSERT_TRUE(DeleteLandmarks(database_, {landmark}));
    EXPECT_FALSE(FindLandmarkCode(database_, "本社"));
}

TEST_F(RegistryTest, TheListShowsSetsWhoseStationsAndLandmarksExist) {
    const QString sample = LandmarkIdToCode(SampleLandmark().Code);
    WriteTable(database_, kStationSetTable,
               {{1001, 1010, 1002, 1003, {}, {}, "0", "1", 3},
                {1001, 1002, 0, {}, {}, {}, "0", "1", 9},    // a via that is no station
                {sample, 1001, {}, {}, {}, {}, "1", "1", 0}, // the sample, while there is no landmark
                {800000005, 1001, {}, {}, {}, {}, "0", "1", 1}});
    const auto name = [this](const QString& code) { return data_.GetStationName(code); };
    const auto listed = [&] {
        QStringList rows;
        const auto sets = ListStationSets(database_, "20260301", name);
        for (const TStationSetRow& row : sets.value())
            rows << row.BoardName + ">" + row.LeaveName + ":" + row.ViaText();
        return rows;
    };
    EXPECT_THAT(listed(), ElementsAre("横浜ランドマークタワー>東京:", "東京>横浜:品川,新橋"));

    TLmEntry mine = SampleLandmark();
    mine.Code = "5";
    mine.Name = "会社";
    ASSERT_TRUE(InsertLandmark(database_, mine));
    EXPECT_THAT(listed(), ElementsAre("東京>横浜:品川,新橋", "会社>東京:"));
    EXPECT_THAT(SplitViaNames("品川,横浜"), ElementsAre("品川", "横浜", "", ""));
}

TEST(LandmarkInput, PositionFieldsReadAsHundredthsOfASecond) {
    using TKind = TFieldPosition::TKind;
    const struct {
        QStringList Fields;
        TKind Kind;
        qint32 Value;
    } cases[] = {
        {{"35", "27", "6", "6"}, TKind::Valid, 12762606},
        {{"35", "75", "0", "0"}, TKind::Valid, 35 * 360000 + 75 * 6000}, // minutes are taken as they stand
        {{"35", "", "6", "6"}, TKind::Missing, 0},
        {{"35", "2a", "6", "6"}, TKind::Missing, 0},
        // 11966 degrees would wrap round into Japan in 32 bits.
        {{"11966", "0", "0", "0"}, TKind::OutOfRange, 0},
        {{"000000000000000000035", "27", "6", "6"}, TKind::Valid, 12762606},
        {{"99999999999999999999", "0", "0", "0"}, TKind::OutOfRange, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Fields.join('/').toStdString());
        const TFieldPosition position = PositionFromFields(each.Fields);
        EXPECT_EQ(position.Kind, each.Kind);
        EXPECT_EQ(position.Value, each.Value);
    }
    EXPECT_THAT(PositionFields(50268353), ElementsAre("139", "38", "3", "53"));
}

TEST(LandmarkInput, AMapProgramsPositionTextFillsTheFields) {
    const QString text = ConvertPositionText("E139°38′01.23″N35°27′06.06″");
    EXPECT_EQ(text, R"("139,38,01.23","35,27,06.06")");
    const auto fields = ClipboardPositionFields(text);
    ASSERT_TRUE(fields);
    EXPECT_THAT((*fields)[0], ElementsAre("139", "38", "1", "23"));
    EXPECT_THAT((*fields)[1], ElementsAre("35", "27", "6", "6"));
    for (const char* refused : {"E139°38′01.23″N35°27′06″", "E139°38′01.23″X35°27′06.06″",
                                "N35°27′06.06″E139°38′01.23″", "Eab°38′01.23″N35°27′06.06″"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(ClipboardPositionFields(ConvertPositionText(refused)));
    }
}

TEST(LandmarkInput, ChargesAndReadings) {
    EXPECT_EQ(FormatCharge("1234"), "1,234");
    EXPECT_EQ(FormatCharge("0120"), "120");
    EXPECT_EQ(FormatCharge("1234567"), "1234567");
    EXPECT_EQ(RemoveSeparators("1,234"), "1234");
    EXPECT_EQ(RemoveSeparators(","), "0");
    EXPECT_TRUE(IsHiraganaReading("よこはまらんどまーくたわー"));
    EXPECT_FALSE(IsHiraganaReading("よこはまタワー"));
    EXPECT_EQ(CharactersOutsideJis("本社①ビル"), "①");
}

TEST_F(RegistryTest, NearestStationsLieInTheBoxOfTheRange) {
    EXPECT_EQ(ConvertZenrinText("ZENRIN,住所,\"横浜市\",\"139,38,0\",\"35,27,0\""), R"("139,38,0","35,27,0")");
    EXPECT_EQ(ConvertZenrinText("ZENRIN,天気,\"139,38,0\",\"35,27,0\""), "");
    EXPECT_EQ(ConvertZenrinText("MAP,住所,\"139,38,0\",\"35,27,0\""), "");
    EXPECT_EQ(RangeBox(0).LongitudeHalf, 1960);
    EXPECT_EQ(RangeBox(0).LatitudeHalf, 1612);

    const auto name = [this](const QString& code) { return data_.GetStationName(code); };
    // 桜木町 lies 300 units south and 1200 west of the place; the next station 2000 north and 1800 west, just
    // outside the smallest box.
    const QString place = R"("139,37,40.00","35,27,6.00")";
    const TNearestStations near = FindNearestStations(database_, place, RangeBox(0), 1, name);
    EXPECT_EQ(near.Status, TNearestStatus::Hit);
    EXPECT_THAT(near.Names, ElementsAre("桜木町"));
    // The third coordinate set knows none of them, so the first is searched.
    EXPECT_THAT(FindNearestStations(database_, place, RangeBox(1), 3, name).Names,
                ElementsAre("桜木町", "みなとみらい", "高島町"));
    EXPECT_EQ(FindNearestStations(database_, R"("0,0,0","0,0,0")", RangeBox(3), 1, name).Status,
              TNearestStatus::Nothing);
    EXPECT_EQ(FindNearestStations(database_, R"("99999999,0,0","35,27,0")", RangeBox(3), 1, name).Status,
              TNearestStatus::Error);
    EXPECT_EQ(FindNearestStations(database_, R"("1e400,0,0","35,27,0")", RangeBox(3), 1, name).Status,
              TNearestStatus::Error);
    EXPECT_EQ(FindNearestStations(database_, R"("139,37,1e400","35,27,0")", RangeBox(3), 1, name).Status,
              TNearestStatus::Error);
    EXPECT_EQ(FindNearestStations(database_, R"("139.5,37,40","35,27,6")", RangeBox(3), 1, name).Status,
              TNearestStatus::Error);
}

} // namespace
} // namespace norvel
