#include "platform/Files.h"
#include "stations/StationsTest.h"
#include "stations/db/TableWriter.h"
#include "stations/lists/IncrementalSearch.h"
#include "stations/queries/LandmarkQueries.h"
#include "support/RefusingDisk.h"

#include <QSignalSpy>

namespace norvel {
namespace {

class ListsTest : public TStationsTest {
protected:
    /// Enough stations for the list files to be worth using.
    void WriteLargeTable() const {
        TTableRows rows;
        for (int code = 2000; code > 1000; --code)
            rows.push_back({code, QString("駅%1").arg(code), "えきめい;よみ", "別の名前"});
        WriteTable(database_, kStationTable, rows);
    }

    QString ListPath(int file) const { return database_.Folder() + kStationListFiles.at(file); }

    static void SetModified(const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFile::FileModificationTime));
    }

    nrv_t3 loader_{database_};
};

TEST_F(ListsTest, ListFilesStandInForTheTableUntilItIsNewer) {
    EXPECT_FALSE(loader_.LoadListFiles()) << "small files are never used";
    WriteLargeTable();
    const QList<TStationEntry> entries = loader_.LoadStationLists().Stations.value().Entries();
    EXPECT_EQ(entries.first(), (TStationEntry{"2000", "駅2000", "えきめい;よみ", "別の名前"}));

    const QDateTime noon({2020, 1, 1}, {12, 0});
    SetModified(database_.TablePath(kStationTable), noon);
    SetModified(ListPath(2), noon);
    EXPECT_TRUE(loader_.LoadListFiles());
    SetModified(ListPath(2), noon.addSecs(-1));
    EXPECT_FALSE(loader_.LoadListFiles());
    RemoveTable(kStationTable);
    EXPECT_TRUE(loader_.LoadStationLists().Stations.value().Entries() == entries);
}

TEST_F(ListsTest, AnIncompleteListFileIsRebuilt) {
    WriteLargeTable();
    const QList<TStationEntry> entries = loader_.LoadStationLists().Stations.value().Entries();
    const QByteArray whole = ReadFileBytes(ListPath(2)).value();
    const qsizetype line = whole.indexOf('\n') + 1;
    for (const QByteArray& bytes : {whole.chopped(line), whole.chopped(4)}) {
        ASSERT_TRUE(WriteFileBytes(ListPath(2), bytes));
        EXPECT_TRUE(loader_.LoadStationLists().Stations.value().Entries() == entries);
        EXPECT_TRUE(ReadFileBytes(ListPath(2)) == whole);
    }

    QFile::remove(ListPath(1));
    QDir().mkdir(ListPath(1));
    const TLoadedStations loaded = loader_.LoadStationLists();
    EXPECT_TRUE(loaded.Succeeded) << "the lists are whole";
    EXPECT_FALSE(loaded.ListFilesWritten) << "a file could not be written";
    EXPECT_TRUE(loaded.Stations.value().Entries() == entries);
}

TEST_F(ListsTest, LoadingEndsOnceWhenBothLoadersHaveEnded) {
    WriteLargeTable();
    TStationData data(database_.Folder());
    QSignalSpy ended(&data, &TStationData::LoadingEnded);
    data.StartStationLoader();
    data.StartLandmarkLoader("20260101");
    TLmEntry added = SampleLandmark();
    added.Name = "自宅";
    ASSERT_TRUE(InsertLandmark(database_, added));
    data.StartLandmarkLoader("20260101");
    EXPECT_EQ(data.DatabaseLoadState(), TLoadState::Running);

    ASSERT_TRUE(WaitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(data.Stations().Entries().size(), 1000);
    EXPECT_EQ(data.Landmarks().Entries.at(0).Name, "自宅");
    EXPECT_EQ(data.WaitForLoaders(), TLoadState::Finished);
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(ListsTest, OneLoadersFailureIsNotHiddenByTheOther) {
    RemoveTable(kStationTable);
    data_.StartStationLoader();
    EXPECT_EQ(data_.WaitForLoaders(), TLoadState::Failed);
    data_.StartLandmarkLoader("20260101");
    EXPECT_EQ(data_.WaitForLoaders(), TLoadState::Failed);
    data_.StartStationLoader(); // and the data may end while a loader runs
}

// List files that the disk refuses leave the lists whole: the loading succeeds, and the refusal is kept with its
// file and cause for the program to tell.
TEST_F(ListsTest, RefusedListFilesAreKeptWithTheirFileAndCause) {
    WriteLargeTable();
    TRefusingDisk disk(database_.Folder(), TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);
    data_.StartStationLoader();
    EXPECT_EQ(data_.WaitForLoaders(), TLoadState::Finished);
    EXPECT_EQ(data_.Stations().Entries().size(), 1000);
    EXPECT_EQ(data_.ListFilesWritten().Told(kListFilesWriteError),
              QString(kListFilesWriteError) + "\r\n\r\n" + ListPath(0) + "\r\nディスクの空きが足りません");

    disk.Remove();
    EXPECT_TRUE(data_.ReloadShippedData());
    EXPECT_TRUE(data_.ListFilesWritten()) << "a later rebuild that succeeds forgets the failure";
}

TEST_F(ListsTest, BusListsSurviveAMissingAirportSet) {
    EXPECT_EQ(Listed(nrv_t2{data_.BusStations()}.Search("しん")), "1003 新橋");
    RemoveTable(kAirportBusStopTable);
    EXPECT_EQ(LoadBusStopLists(database_).value().Entries.size(), 5);
    RemoveTable(kBusStopTable);
    EXPECT_FALSE(data_.LoadBusLists());
}

TEST_F(ListsTest, ExactMatchesComeFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"SHINJUKU", "1004 新宿,1005 新宿三丁目,1006 西武新宿"},
        {"しんじゅ", "1005 新宿三丁目,1004 新宿,1006 西武新宿"},
        {"新宿", "1004 新宿,1005 新宿三丁目"},
        {"大宮", "1008 大宮(埼玉),1007 大宮公園"},
        {"shimbashi", "1003 新橋"},
        {"烏", "1003 新橋"},
        {"梅田", "3001 大阪"},
        {"シンジュク", ""},
        {"じゅく", ""},
        {"", ""},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(Listed(nrv_t2{data_.Stations()}.Search(typed)), expected) << typed;
    EXPECT_EQ(Listed(BusIST{data_.BusStops(), "1"}.SearchStops("ginza")), "104 銀座,102 銀座四丁目");
    EXPECT_EQ(Listed(BusIST{data_.BusStops(), "1"}.SearchStops("ふと")), "103 晴海");
}

// A name is found as it is written, in either width and with its blanks; romaji that converts whole is kana alone.
TEST(StationSearch, FindsNamesAsTheyAreWrittenWhereRomajiCannotTakeThem) {
    const TStationLists stations{
        {{"2001", "Tokyo　Teleport", "Tokyo　Teleport", "Ｔｏｋｙｏ　Ｔｅｌｅｐｏｒｔ;Tokyo Teleport"},
         {"2002", "YRP野比", "YRP野比", ""},
         {"2003", "羽田空港第3ターミナル", "はねだくうこう", "羽田空港第３ターミナル"},
         {"2004", "神戸", "こうべ", ""},
         {"2005", "Kobe", "Kobe", ""},
         {"2006", "Times　Sq-42　St", "Times　Sq-42　St", "Ｔｉｍｅｓ　Ｓｑ－４２　Ｓｔ;Times Sq-42 St"}}};
    const std::pair<const char*, const char*> cases[] = {
        {"Tokyo Teleport", "2001 Tokyo　Teleport"},
        {"Tokyo T", "2001 Tokyo　Teleport"},
        {"Ｔｏｋｙｏ", "2001 Tokyo　Teleport"},
        {"YRP野比", "2002 YRP野比"},
        {"羽田空港第3", "2003 羽田空港第3ターミナル"},
        {"羽田空港第３", "2003 羽田空港第3ターミナル"},
        {"haneda", "2003 羽田空港第3ターミナル"},
        {"Kobe", "2005 Kobe"},
        {"koube", "2004 神戸"},
        {"kobe", "2005 Kobe"}, // Latin names in any letter case
        {"times sq", "2006 Times　Sq-42　St"},
        {"TIMES SQ", "2006 Times　Sq-42　St"},
        {"Time", "2006 Times　Sq-42　St"},
        {"ｔｉｍｅｓ", "2006 Times　Sq-42　St"},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_TRUE(StartsSearch(typed)) << typed;
        EXPECT_EQ(Listed(nrv_t2{stations}.Search(typed)), expected) << typed;
    }
    for (const char* unfinished : {"YRP", "shinj", "Kob"})
        EXPECT_FALSE(StartsSearch(unfinished)) << unfinished;
}

TEST_F(ListsTest, LandmarksFollowTheStationsWithinTheirPeriod) {
    const TLandmarkList landmarks{
        {{"800000001", "横浜博", "よこはまはく", "20260301", "20260331"}, {"800000002", "実家", "よこはま", "", ""}}};
    for (const char* date : {"20260301", "20260331", ""})
        EXPECT_EQ(Listed(nrv_t4{data_.Stations(), landmarks, date}.Search("yokohama")),
                  "1010 横浜,800000002 実家,800000001 横浜博");
    for (const char* date : {"20260228", "20260401"})
        EXPECT_EQ(Listed(nrv_t4{data_.Stations(), landmarks, date}.Search("yokohama")), "1010 横浜,800000002 実家");
}

} // namespace
} // namespace norvel
