#include "foundation/model/TrainDoc.h"
#include "foundation/text/UrlCoding.h"
#include "stations/StationsTest.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/HistoryWriter.h"

namespace norvel {
namespace {

using testing::ElementsAre;

constexpr int kWeekday = 0;
constexpr int kSaturday = 1;
constexpr int kHoliday = 2;

class HistoryTest : public TStationsTest {
protected:
    /// Records a search under the key "yyyymmdd,hhnnss" and returns its extra parameters.
    QString Record(const QString& keyText, THashString request, const THistoryDisplay& display = {}) const {
        const THistoryKey key = THistoryKey::FromText(keyText);
        request.Put("access_date", key.Date);
        request.Put("access_time", key.Time);
        request.Put("history_file_name", "f" + key.Time);
        EXPECT_TRUE(InsertSearchHistory(database_, data_.Stations(), request, document_, display));
        return GetHistoryExtraParams(database_, key);
    }

    static THashString Timetable(const QString& dayKind, const QString& direction = "1") {
        return {
            {"api", "TimeTableAll"}, {"SF", "149-0"}, {"D", direction}, {"DW", dayKind}, {"history_file_name2", "g"}};
    }

    static THashString Bus(const QString& company, const QString& week) {
        return {{"api", "bus"}, {"FC", "10"},  {"id", "tarvo_rosen"}, {"com", company},
                {"bus", "101"}, {"rut", "11"}, {"sec", "21"},         {"week", week}};
    }

    TTrainDoc document_;
};

TEST_F(HistoryTest, EveryParameterHasItsColumn) {
    THashString request{{"api", "Shuden"}, {"SF", "1001"}, {"ST", "1010"}, {"com", "30"},
                        {"bus", "31"},     {"rut", "32"},  {"sec", "33"},  {"sec_no", "38"}};
    for (const QString& name :
         QString("SV1 SV2 SV3 SV4 CV DT TM SR RP EP AIR D DW PN NF CS TP NM NT DC id week FT FM SI").split(' '))
        request.Put(name, name);
    EXPECT_EQ(Record("20260301,080000", request), R"("SI=SI","BN=東京","LN=横浜")");
    EXPECT_THAT(
        Dump("SELECT * FROM L9000002"),
        ElementsAre("20260301|080000|1|-|1001|1010|SV1|SV2|SV3|SV4|CV|DT|TM|SR|RP|EP|AIR|0|D|DW|PN|NF|CS||TP|NM|"
                    "NT|DC|id|30|31|32|33|week|f080000|FT|FM|38"));
}

TEST_F(HistoryTest, EachKindKeepsWhatItsDisplayNeeds) {
    const QString point = UrlEncode("\"表\" 本社;800000001,128,503");
    const QString route =
        Record("20260301,000001", {{"api", "Norikae"}, {"SF", "10900"}, {"VNN1", point}, {"ST", "1002"}});
    EXPECT_EQ(HistoryExtraValue(route, "BN"), "\"表\" 本社");
    EXPECT_EQ(HistoryExtraValue(route, "VNN1"), point);

    EXPECT_EQ(Record("20260301,000002", Timetable("0")),
              R"("TIMELINENAME=山手線","TIMELINECODE=1001001","TIMESTCODE=1001","TIMESTNAME=東京",)"
              R"("TIMEDIRNAME=品川方面","TIMEWEEKDAY=0,0,0")");
    const QString names = R"("BUSNAMEFROM=東京駅前","BUSNAMETO=","BUSSECNAME=晴海")";
    const THistoryDisplay display{"東京駅前", "", "晴海", {"羽田", "伊丹", "", "0900"}};
    EXPECT_EQ(Record("20260301,000003", Bus("2", "1"), display), R"("FC=10",)" + names + R"(,"BUSUIID=1")");
    EXPECT_EQ(Record("20260301,000004", Bus("77", "1"), display), R"("FC=10",)" + names);
    EXPECT_EQ(Record("20260301,000007",
                     {{"api", "bus"}, {"FC", "20"}, {"com", "2"}, {"bus2", "205"}, {"rut2", "9"}, {"no", "3"}},
                     display),
              R"("FC=20",)" + names + R"(,"BUSUIID=1","tm_no=3","bus2=205","rut2=9")");
    EXPECT_EQ(Record("20260301,000005", {{"api", "bus"}, {"FC", "30"}, {"id", "tarvo_kuko"}, {"kuko", "2"}}, display),
              R"("FC=30",)" + names + R"(,"BUSUIID=99","kuko=2")");
    EXPECT_EQ(Record("20260301,000006", {{"api", "AirPortTimeTable"}, {"TM", "0000"}}, display),
              R"("fromAirName=羽田","toAirName=伊丹","Time=0900")");
    EXPECT_THAT(Dump("SELECT L90_COL3, L90_COL5, L90_COL13, L90_COL29, L90_COL30 FROM L9000002 ORDER BY rowid"),
                ElementsAre("0|800000001|||0", "2|149-0|||0", "3||||2", "3||||77", "3||||2", "3||||99", "4||0900||0"));

    EXPECT_EQ(MapHistoryBusCompanies(database_), (TNameMap{{"2", "みなと交通"}, {"99", "空港連絡バス"}}));
    EXPECT_EQ(MapHistoryBusStops(database_), (TNameMap{{"101", "東京駅前"}}));
    EXPECT_EQ(MapHistoryBusRoutes(database_), (TNameMap{{"11", "都05"}}));
    EXPECT_EQ(MapHistoryBusDestinations(database_), (TNameMap{{"21", "晴海"}}));
    EXPECT_EQ(MapHistoryTimetableLines(database_).value("149-0"), (TLineAtStation{"1001", "1001001", "山手線"}));
    EXPECT_EQ(ListHistoryFileNames(database_).value().mid(0, 3), (QStringList{"f000001", "f000002", "g"}));
}

TEST_F(HistoryTest, AFailureInTheSecondTableLeavesTheFirstUnchanged) {
    Record("20260301,080000", {{"api", "Norikae"}});
    for (const QString action : {"INSERT", "DELETE"})
        database_.RunSql(
            QString("CREATE TRIGGER No%1 BEFORE %1 ON L9000003 BEGIN SELECT RAISE(ABORT, ''); END").arg(action));
    EXPECT_FALSE(InsertSearchHistory(database_, data_.Stations(), {{"api", "Norikae"}}, document_));
    EXPECT_FALSE(DeleteHistoryRecords(database_, {{"20260301", "080000"}}));
    EXPECT_THROW(DeleteOldestHistoryRecord(database_, THistoryGroup::Route), TDatabaseError);
    EXPECT_THAT(Dump("SELECT L90_COL1 FROM L9000002"), ElementsAre("20260301"));
}

TEST_F(HistoryTest, TheOldestRecordOfAGroupGoesFirst) {
    Record("20260302,070000", {{"api", "Norikae"}});
    Record("20260301,230000", {{"api", "Norikae"}});
    Record("20260301,080000", {{"api", "Shuden"}});
    Record("20260101,000000", Timetable("0"));
    const TDeletedHistoryRecord oldest = DeleteOldestHistoryRecord(database_, THistoryGroup::Route);
    EXPECT_EQ(oldest.Key.Text() + ' ' + oldest.FileNames, "20260301,080000 f080000");
    EXPECT_EQ(CountHistoryRecords(database_, THistoryGroup::Route), 2);
    EXPECT_EQ(CountHistoryRecords(database_, THistoryGroup::Timetable), 1);

    EXPECT_FALSE(DeleteHistoryRecords(database_, {}));
    EXPECT_TRUE(DeleteHistoryRecords(database_, {{"20260302", "070000"}, {"20260101", "000000"}, {"' OR 1 --", ""}}));
    EXPECT_THAT(Dump("SELECT L91_COL2 FROM L9000003"), ElementsAre("230000"));
}

TEST_F(HistoryTest, AccessesOfOneTimetableBelongTogetherUntilOneIsMarked) {
    for (const char* key : {"20260301,080000", "20260303,080000", "20260302,080000"})
        Record(key, Timetable("0"));
    Record("20260304,080000", Timetable("0", "2"));
    const THistoryKey first{"20260301", "080000"};
    EXPECT_EQ(ListSameSearchHistory(database_, first), (THistoryKeys{{"20260303", "080000"}, {"20260302", "080000"}}));
    SetHistoryMark(database_, true, {"20260303", "080000"});
    EXPECT_EQ(ListSameSearchHistory(database_, first), (THistoryKeys{{"20260302", "080000"}}));
}

TEST_F(HistoryTest, TodaysDayKindIsShownWhenItWasSaved) {
    Record("20260301,000001", Timetable("0"));
    Record("20260301,000002", Timetable("2"));
    const TSavedTimetable single{{"20260301", "000001"}, "", "149-0", "1"};
    EXPECT_EQ(ChooseTimetableDayKind(database_, single, kSaturday), kWeekday);
    EXPECT_EQ(ChooseTimetableDayKind(database_, single, kHoliday), kHoliday);

    TTimetableList timetables;
    for (const char* pattern : {"土曜", "休日"}) {
        TTimetableInfo info;
        info.WeekPattern = pattern;
        TTimetable timetable;
        timetable.TimetableInfo = info;
        timetables.Add(timetable);
    }
    document_.TimetableList = timetables;
    Record("20260301,000003", Timetable("-2", "2"));
    const TSavedTimetable all{{"20260301", "000003"}, "", "149-0", "2"};
    EXPECT_EQ(ChooseTimetableDayKind(database_, all, kWeekday), kSaturday);
    EXPECT_EQ(ChooseTimetableDayKind(database_, all, kHoliday), kHoliday);

    Record("20260301,000004", Bus("1", "2"));
    EXPECT_EQ(ChooseBusDayKind(database_, {1, 101, 11, 21}, kHoliday), kSaturday);
    Record("20260301,000005", Bus("1", "5"));
    EXPECT_EQ(ChooseBusDayKind(database_, {1, 101, 11, 21}, kHoliday), kHoliday);
}

} // namespace
} // namespace norvel
