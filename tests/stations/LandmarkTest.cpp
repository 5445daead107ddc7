#include "stations/LandmarkTexts.h"
#include "stations/StationsTest.h"
#include "stations/db/Schema.h"
#include "stations/queries/LandmarkQueries.h"

namespace norvel {
namespace {

using testing::ElementsAre;

TLmEntry Office(int id = 5, const QString& name = "O'Hara 本社") {
    return {QString::number(id),
            name,
            QString::number(id),
            "ほんしゃ;かいしゃ",
            {{{"1001", "徒歩", "8", "0"}, {"1002", "バス", "26", "210"}, {kNoLandmarkStation, "徒歩", "0", "0"}}},
            "0",
            "0",
            kLandmarkOpenStart,
            kLandmarkOpenEnd};
}

class LandmarkTest : public TStationsTest {
protected:
    QStringList NamesAt(const QString& date) const {
        QStringList names;
        for (const auto rows = ListLandmarks(database_, date); const TLandmarkRow& row : rows.value())
            names << row.Name;
        return names;
    }
};

TEST_F(LandmarkTest, TheSampleStandsInOnlyWhileTheTableIsEmpty) {
    const QString name = "横浜ランドマークタワー";
    EXPECT_EQ(data_.GetPlaceName("899999999"), name);
    EXPECT_EQ(GetLandmarkCodeByName(database_, name), "99999999");
    EXPECT_EQ(GetLandmarkCodeByName(database_, name, false), "");
    EXPECT_EQ(GetLandmarkLatLong(database_, "99999999"), "12762606,50268353");
    EXPECT_EQ(SampleLandmarkRow(data_.Stations()).Access, "桜木町駅8分,みなとみらい駅10分,高島町駅20分");
    EXPECT_EQ(data_.Landmarks().Entries.at(0).Code, "899999999");
    EXPECT_EQ(GetMaxLandmarkCode(database_), 0);

    ASSERT_TRUE(InsertLandmark(database_, Office()));
    EXPECT_EQ(data_.GetPlaceName("899999999"), "");
    EXPECT_EQ(GetLandmarkCodeByName(database_, name), "");
    TLmEntry unknown{.Code = "77"};
    EXPECT_TRUE(GetLandmark(database_, unknown));
    EXPECT_EQ(unknown, SampleLandmark());
}

TEST_F(LandmarkTest, ALandmarkIsWrittenReadChangedAndDeleted) {
    TLmEntry office = Office();
    ASSERT_TRUE(InsertLandmark(database_, office));
    EXPECT_FALSE(InsertLandmark(database_, office)) << "its id is taken";
    office.Stations[2].Code.clear();
    for (TLmEntry read : {TLmEntry{.Code = "5"}, TLmEntry{.Code = "800000005"}, TLmEntry{.Name = office.Name}}) {
        EXPECT_TRUE(GetLandmark(database_, read));
        EXPECT_EQ(read, office);
    }

    TLmEntry moved = Office(9, "新社屋");
    moved.Latitude = "12845200";
    moved.Longitude = "50316200";
    moved.Stations[2] = moved.Stations[1];
    moved.Stations[1].Code = kNoLandmarkStation;
    ASSERT_TRUE(UpdateLandmark(database_, moved, office.Name));
    EXPECT_EQ(FindLandmarkCode(database_, "新社屋"), "5");
    EXPECT_EQ(GetLandmarkLatLong(database_, "800000005"), "12845200,50316200");
    EXPECT_EQ(ListLandmarks(database_, "20260101").value().at(0).Access, "東京駅8分");

    EXPECT_FALSE(UpdateLandmarkColumns(database_, {}, "新社屋"));
    EXPECT_TRUE(UpdateLandmarkColumns(database_, {.Name = "別館", .Order = "12"}, "新社屋"));
    EXPECT_EQ(GetLandmarkName(database_, "5"), "別館");
    EXPECT_EQ(GetMaxLandmarkOrder(database_), 12);
    EXPECT_FALSE(DeleteLandmark(database_, "0 OR 1=1"));
    EXPECT_TRUE(DeleteLandmark(database_, "5"));
    EXPECT_FALSE(FindLandmarkCode(database_, "別館"));

    RemoveTable(kLandmarkTable);
    EXPECT_FALSE(GetLandmark(database_, office));
    EXPECT_EQ(GetMaxLandmarkCode(database_), -1);
    EXPECT_FALSE(BuildLandmarkViaKey(data_, "800000005"));
    EXPECT_EQ(BuildLandmarkEntryText(data_, "別館", "800000005"), "別館;800000005,0,0");
}

TEST_F(LandmarkTest, ANumericFieldThatHoldsNoNumberWritesNothing) {
    ASSERT_TRUE(InsertLandmark(database_, Office()));
    const QStringList before = Dump("SELECT * FROM L8000001");
    TLmEntry entry = Office(6, "別館");
    for (QString* field :
         {&entry.Stations[1].Code, &entry.Stations[0].Minutes, &entry.Stations[2].Charge, &entry.Latitude}) {
        for (const char* bad : {"", "0); DELETE FROM L8000001; --", "nan"}) {
            const QString good = std::exchange(*field, bad);
            EXPECT_FALSE(InsertLandmark(database_, entry)) << bad;
            EXPECT_FALSE(UpdateLandmark(database_, entry, Office().Name)) << bad;
            *field = good;
        }
    }
    EXPECT_EQ(Dump("SELECT * FROM L8000001"), before);
}

TEST_F(LandmarkTest, PeriodsDecideWhatIsListedAndWhatExpires) {
    TLmEntry fair = Office(3, "博覧会");
    fair.StartDate = "20260301";
    fair.EndDate = "20260331";
    for (const TLmEntry& entry : {Office(1, "常設"), Office(2, "無期限"), fair})
        ASSERT_TRUE(InsertLandmark(database_, entry));
    database_.RunSql("UPDATE L8000001 SET L80_COL20 = NULL, L80_COL21 = NULL WHERE L80_COL1 = 2");

    EXPECT_THAT(NamesAt("20260331"), ElementsAre("博覧会", "無期限", "常設"));
    EXPECT_THAT(NamesAt("20260401"), ElementsAre("無期限", "常設"));
    const TLandmarkList list = nrv_t3_1(database_, "20260228").LoadLandmarkLists().value();
    ASSERT_EQ(list.Entries.size(), 2);
    EXPECT_EQ(list.Entries[1].Code, "800000002");
    EXPECT_EQ(list.GetLandmarkReading("常設"), "ほんしゃ");

    EXPECT_TRUE(DeleteExpiredLandmarks(database_, "20260330"));
    EXPECT_EQ(GetMaxLandmarkCode(database_), 3);
    EXPECT_TRUE(DeleteExpiredLandmarks(database_, "99999999"));
    EXPECT_THAT(NamesAt("20260331"), ElementsAre("無期限", "常設"));
}

TEST_F(LandmarkTest, RequestTextsCountOnlyKnownStations) {
    TLmEntry office = Office();
    office.Stations[2] = office.Stations[1];
    office.Stations[1].Code = "7";
    ASSERT_TRUE(InsertLandmark(database_, office));
    EXPECT_EQ(BuildLandmarkViaKey(data_, "800000005"), "00000000000203E90008ffff03EA001Affff");
    EXPECT_EQ(BuildLandmarkStationsText(data_, "800000005"), "徒歩:0;バス:210");
    EXPECT_EQ(BuildLandmarkEntryText(data_, QString(30, u'あ'), "800000005"),
              QString(25, u'あ') + ";800000005,12835700,50311100");
}

} // namespace
} // namespace norvel
