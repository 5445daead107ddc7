#include "foundation/model/TrainDoc.h"
#include "foundation/startup/FolderUpkeep.h"
#include "platform/Files.h"
#include "server/ui/OfflinePallet.h"
#include "stations/db/Schema.h"
#include "stations/queries/HistoryWriter.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/stations/StationFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace norvel {
namespace {

/// The store on the fixture's tables, with a history window that has never been shown.
class HistoryStoreTest : public testing::Test {
protected:
    HistoryStoreTest() { MakePrivateFolder(GetOfflineDir(folders_)); }

    /// Records a search of the kind at 2026-03-01 plus `day` days, `second` seconds after midnight, with a reply copy
    /// on disk. A station timetable gets two copies.
    THistoryKey Record(int day, int second, const QString& api = "Norikae", THashString params = {},
                       const THistoryDisplay& display = {}) {
        const THistoryKey key{QDate(2026, 3, 1).addDays(day).toString("yyyyMMdd"),
                              QTime(0, 0).addSecs(second).toString("hhmmss")};
        const QString copy = "c" + key.Date + key.Time;
        params.Put("api", api);
        params.Put("access_date", key.Date);
        params.Put("access_time", key.Time);
        params.Put("history_file_name", copy);
        WriteCopy(copy);
        if (api == "TimeTableAll") {
            params.Put("history_file_name2", copy + "b");
            WriteCopy(copy + "b");
            if (params.Get("SF").isEmpty())
                params.Put("SF", "149-0");
        }
        store_.Record(params, document_, {.Display = &display}).Commit();
        return key;
    }

    void WriteCopy(const QString& name) const { ASSERT_TRUE(WriteFileBytes(OfflineFilePath(folders_, name), "r")); }
    bool CopyExists(const THistoryKey& key) const {
        return QFile::exists(OfflineFilePath(folders_, "c" + key.Date + key.Time));
    }
    int Count(const char* kinds) const {
        return fixture_.Database()
            .FirstRow(QString("SELECT COUNT(*) FROM L9000002 WHERE L90_COL3 IN (%1)").arg(kinds))
            .Int(0);
    }

    TfrmOfflinePallet& Window() {
        if (!window_) {
            window_ = std::make_unique<TfrmOfflinePallet>(
                store_, fixture_.Data(),
                THistoryShowing{.Busy = [] { return false; },
                                .CanShow = [](THistoryKind) { return true; },
                                .Show =
                                    [this](const THistoryRecord& record, const std::optional<TReplayFiles>& files) {
                                        shown_.push_back({record.Key, files.has_value()});
                                        if (!files && !showFails_ && record.Kind == THistoryKind::StationTimetable)
                                            Record(1, 0, "TimeTableAll"); // the search again
                                        return TRunResult{showFails_ ? TRunOutcome::Failed : TRunOutcome::Succeeded};
                                    }});
        }
        return *window_;
    }

    static QStringList Items(const QTreeWidget& list, int column = 2) {
        QStringList texts;
        for (int index = 0; index < list.topLevelItemCount(); ++index)
            texts << list.topLevelItem(index)->text(column);
        return texts;
    }

    TStationFixture fixture_;
    TFolders folders_{fixture_.Database().Folder(), fixture_.Database().Folder()};
    THistoryStore store_{fixture_.Data(), folders_};
    TTrainDoc document_;
    std::unique_ptr<TfrmOfflinePallet> window_;
    std::vector<std::pair<THistoryKey, bool>> shown_; ///< the key and whether from copies
    bool showFails_ = false;
};

TEST_F(HistoryStoreTest, EachGroupKeepsItsLimitAndEvictsRowCopyAndItemTogether) {
    Window(); // exists, but stays hidden
    const THistoryKey oldest = Record(0, 1);
    for (int second = 2; second <= THistoryStore::kRouteLimit; ++second)
        Record(1, second, second % 2 ? "Norikae" : "Shuden");
    ASSERT_EQ(Window().RouteList().topLevelItemCount(), THistoryStore::kRouteLimit);

    const THistoryKey timetable = Record(0, 5, "TimeTableAll");
    for (int second = 1; second < THistoryStore::kTimetableLimit; ++second)
        Record(2, second, second % 2 ? "bus" : "AirPortTimeTable", {{"SF", QString::number(second)}});
    Record(3, 1);
    Record(3, 2, "bus", {{"SF", "99"}});

    EXPECT_EQ(Count("0, 1"), THistoryStore::kRouteLimit);
    EXPECT_EQ(Count("2, 3, 4"), THistoryStore::kTimetableLimit);
    EXPECT_FALSE(LoadHistoryRecord(fixture_.Database(), oldest));
    EXPECT_FALSE(LoadHistoryRecord(fixture_.Database(), timetable));
    EXPECT_FALSE(CopyExists(oldest));
    EXPECT_FALSE(QFile::exists(OfflineFilePath(folders_, "c" + timetable.Date + timetable.Time + "b")));
    EXPECT_EQ(Window().RouteList().topLevelItemCount(), THistoryStore::kRouteLimit);
    EXPECT_FALSE(Items(Window().RouteList(), 1).contains("2026/03/01"));
    EXPECT_FALSE(Items(Window().TimetableList(), 1).contains("2026/03/01"));
    // The navigators let go of it as well.
    EXPECT_FALSE(store_.Navigator(THistoryKind::Route).LoadEntry(NavigationEntry(oldest)));
}

TEST_F(HistoryStoreTest, ARecordThatCannotBeWrittenLeavesNoCopyEvictsNothingAndIsTold) {
    const THistoryKey oldest = Record(0, 1);
    for (int second = 2; second <= THistoryStore::kRouteLimit; ++second)
        Record(1, second);
    // The extra row cannot be written, after the eviction and the main row were.
    const THistoryKey key{"20260305", "000001"};
    fixture_.Database().RunSql("INSERT INTO L9000003 VALUES (?, ?, 0, '')", {key.Date, key.Time});
    const QSignalSpy failed(&store_, &THistoryStore::RecordFailed);
    const QSignalSpy recorded(&store_, &THistoryStore::Recorded);
    Record(4, 1);

    ASSERT_EQ(failed.count(), 1);
    EXPECT_THAT(failed.front().front().toString().toStdString(),
                testing::StartsWith(QString("検索履歴を記録できませんでした。\r\n\r\n" +
                                            fixture_.Database().TablePath(kHistoryTable) + "\r\n")
                                        .toStdString()))
        << "the file is named";
    EXPECT_EQ(recorded.count(), 0);
    EXPECT_FALSE(CopyExists(key)) << "no copy without its record";
    EXPECT_EQ(Count("0, 1"), THistoryStore::kRouteLimit);
    EXPECT_TRUE(LoadHistoryRecord(fixture_.Database(), oldest)) << "nothing was evicted for it";
    EXPECT_TRUE(CopyExists(oldest));

    // Answered in the same second as a recorded search.
    WriteCopy("again");
    store_
        .Record({{"api", "Norikae"},
                 {"access_date", "20260302"},
                 {"access_time", "000002"},
                 {"history_file_name", "again"}},
                document_, {})
        .Commit();
    EXPECT_EQ(failed.count(), 1) << "a search that is already recorded is no failure";
    EXPECT_FALSE(QFile::exists(OfflineFilePath(folders_, "again")));
    EXPECT_TRUE(CopyExists({"20260302", "000002"})) << "the copy of the recorded search stays";
}

TEST_F(HistoryStoreTest, NavigatorsStepOverEntriesWhoseCopiesAreGone) {
    std::vector<THistoryKey> keys;
    for (int second = 1; second <= 4; ++second)
        keys.push_back(Record(0, second));
    TNorvelPNCtrl& navigator = store_.Navigator(THistoryKind::Route);
    for (int index : {1, 2})
        QFile::remove(OfflineFilePath(folders_, "c" + keys[index].Date + keys[index].Time));

    const auto back = navigator.Step(TStepDirection::Back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Key, keys[0]);
    EXPECT_EQ(navigator.GetPrevCount(), 0);
    EXPECT_EQ(navigator.GetNextCount(), 3);

    // With every forward entry gone, the steps run out on the newest, which is not shown.
    QFile::remove(OfflineFilePath(folders_, "c" + keys[3].Date + keys[3].Time));
    EXPECT_FALSE(navigator.Step(TStepDirection::Forward));
    EXPECT_EQ(navigator.GetNextCount(), 0);
    EXPECT_EQ(navigator.GetCurrent(), NavigationEntry(keys[3]));

    // A station timetable needs both of its copies.
    const THistoryKey whole = Record(1, 1, "TimeTableAll");
    const THistoryKey half = Record(1, 2, "TimeTableAll");
    Record(1, 3, "TimeTableAll");
    QFile::remove(OfflineFilePath(folders_, "c" + half.Date + half.Time + "b"));
    const auto timetable = store_.Navigator(THistoryKind::StationTimetable).Step(TStepDirection::Back);
    ASSERT_TRUE(timetable);
    EXPECT_EQ(timetable->Key, whole);
}

TEST(HistoryStacks, KeepTheirDepthAndOrder) {
    TPrevNextCtrl history(3, 3);
    for (const char* entry : {"a", "b", "c", "d"})
        history.Push(entry);
    EXPECT_EQ(history.GetPrevCount(), 2); // "a" fell out
    EXPECT_TRUE(history.GoPrev());
    EXPECT_TRUE(history.GoPrev());
    EXPECT_FALSE(history.GoPrev());
    EXPECT_EQ(history.GetCurrent(), "b");
    EXPECT_EQ(history.GetNextCount(), 2);

    history.Push("c");
    EXPECT_EQ(history.GetNextCount(), 0); // a push empties the forward stack

    // An entry on both stacks leaves the forward one.
    history.Push("b");
    EXPECT_TRUE(history.GoPrev());
    history.Remove("b");
    EXPECT_EQ(history.GetNextCount(), 0);
    EXPECT_EQ(history.GetPrevCount(), 1);
    EXPECT_EQ(history.GetCurrent(), "c");

    TStringStack stack(2);
    EXPECT_EQ(stack.Pop(), "");
    stack.Push("x");
    stack.Push("x");
    EXPECT_TRUE(stack.Remove("x"));
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_FALSE(stack.Remove("y"));
}

TEST_F(HistoryStoreTest, OneItemPerTimetableAndDeleteAllTakesEveryRowOfTheGroup) {
    // Air timetables from one airport to two others are two timetables.
    Record(0, 1, "AirPortTimeTable", {{"SF", "HND"}, {"ST", "ITM"}}, {.Air = {"羽田", "伊丹"}});
    Record(0, 2, "AirPortTimeTable", {{"SF", "HND"}, {"ST", "CTS"}}, {.Air = {"羽田", "新千歳"}});
    Record(0, 3, "TimeTableAll");
    const THistoryKey marked = Record(0, 4, "TimeTableAll");
    SetHistoryMark(fixture_.Database(), true, marked);
    Record(0, 5, "TimeTableAll");
    Record(0, 6);

    // The marked record has the names of the others, so the newest stands for all three.
    THistoryList& list = Window().TimetableList();
    EXPECT_EQ(Items(list), (QStringList{"00:00:05", "00:00:02", "00:00:01"}));
    EXPECT_EQ(HistoryItemKeys(*list.topLevelItem(0)).size(), 2);

    const TMessageRecorder messages({TModalResult::OK});
    QTest::mouseClick(Window().findChild<QPushButton*>("sbtAllDel"), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{"履歴をすべて削除します。"});
    EXPECT_EQ(Count("2, 3, 4"), 0);
    EXPECT_FALSE(QFile::exists(OfflineFilePath(folders_, "c" + marked.Date + marked.Time + "b")));
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(Count("0, 1"), 1);
    EXPECT_EQ(store_.Navigator(THistoryKind::StationTimetable).GetCurrent(), "");
}

TEST_F(HistoryStoreTest, ARecordLeavingAnItemChangesNoMark) {
    const THistoryKey older = Record(0, 1, "TimeTableAll");
    const THistoryKey newer = Record(0, 2, "TimeTableAll");
    ASSERT_EQ(HistoryItemKeys(*Window().TimetableList().topLevelItem(0)).size(), 2);
    ASSERT_TRUE(store_.DeleteEntries({older}));
    EXPECT_EQ(HistoryItemKeys(*Window().TimetableList().topLevelItem(0)), THistoryKeys{newer});
    // Unmarked as it was written, so it stays one timetable with the records that were written alike.
    EXPECT_EQ(fixture_.Database().FirstRow("SELECT L90_COL4 IS NULL FROM L9000002").Int(0), 1);
}

TEST_F(HistoryStoreTest, SearchingATimetableAgainReplacesOnlyTheRecordWithoutCopies) {
    const THistoryKey older = Record(0, 1, "TimeTableAll");
    const THistoryKey newer = Record(0, 2, "TimeTableAll");
    QFile::remove(OfflineFilePath(folders_, "c" + newer.Date + newer.Time + "b"));
    THistoryList& list = Window().TimetableList();
    list.setCurrentItem(list.topLevelItem(0));
    const TMessageRecorder messages({TModalResult::OK});
    QTest::mouseClick(Window().findChild<QPushButton*>("btnShowResult"), Qt::LeftButton);

    ASSERT_EQ(list.topLevelItemCount(), 1);
    const THistoryKeys keys = HistoryItemKeys(*list.topLevelItem(0));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1], older);
    EXPECT_FALSE(LoadHistoryRecord(fixture_.Database(), newer));
    EXPECT_TRUE(CopyExists(older));
    // The item of the search made again stands where the selected one stood.
    EXPECT_TRUE(list.topLevelItem(0)->isSelected());
    EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
}

TEST_F(HistoryStoreTest, DeletingKeysItemsWhenTheTableFails) {
    const THistoryKey first = Record(0, 1);
    Record(0, 2);
    THistoryList& list = Window().RouteList();
    list.setFocus();
    list.topLevelItem(1)->setSelected(true);

    // The Delete key asks nothing.
    const TMessageRecorder messages;
    ASSERT_TRUE(WriteFileBytes(fixture_.Database().TablePath("L9000003"), "not a table"));
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"データベースエラー"});
    EXPECT_EQ(list.topLevelItemCount(), 2);
    EXPECT_TRUE(CopyExists(first));
    EXPECT_EQ(store_.Navigator(THistoryKind::Route).GetPrevCount(), 1);
}

// On a full disk a record and a delete that fail name the table's file and the cause.
TEST_F(HistoryStoreTest, FailuresOfTheDiskAreToldWithTheFileAndTheCause) {
    Record(0, 1);
    THistoryList& list = Window().RouteList();
    list.setFocus();
    list.topLevelItem(0)->setSelected(true);
    const QString table = QDir::toNativeSeparators(fixture_.Database().TablePath("L9000002"));
    TRefusingDisk disk(fixture_.Database().Folder(), TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);

    const QSignalSpy failed(&store_, &THistoryStore::RecordFailed);
    store_.Record({{"api", "Norikae"}, {"access_date", "20260302"}, {"access_time", "000009"}}, document_, {}).Commit();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(),
              "検索履歴を記録できませんでした。\r\n\r\n" + table + "\r\nディスクの空きが足りません");

    const TMessageRecorder messages;
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"データベースエラー\r\n\r\n" + table + "\r\nディスクの空きが足りません"});
    EXPECT_EQ(list.topLevelItemCount(), 1);
}

TEST_F(HistoryStoreTest, MarksSortUnmarkedFirstAndKeepTheirOrderOtherwise) {
    for (int second = 1; second <= 4; ++second)
        Record(0, second);
    THistoryList& list = Window().RouteList();
    EXPECT_EQ(Items(list), (QStringList{"00:00:04", "00:00:03", "00:00:02", "00:00:01"}));
    list.topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(fixture_.Database().FirstRow("SELECT L90_COL4 FROM L9000002 WHERE L90_COL2 = '000003'").Text(0), "1");

    list.ClickColumn(0);
    EXPECT_EQ(list.headerItem()->text(0), "ﾏｰｸ△");
    EXPECT_EQ(Items(list), (QStringList{"00:00:04", "00:00:02", "00:00:01", "00:00:03"}));
    list.ClickColumn(0);
    EXPECT_EQ(list.headerItem()->text(0), "ﾏｰｸ▽");
    EXPECT_EQ(Items(list).first(), "00:00:03");
    list.ClickColumn(2);
    EXPECT_EQ(list.headerItem()->text(0), "ﾏｰｸ");
    EXPECT_EQ(Items(list), (QStringList{"00:00:01", "00:00:02", "00:00:03", "00:00:04"}));

    // A new search puts the list back in its first order, newest first, with no column marked.
    Record(0, 5);
    EXPECT_EQ(list.headerItem()->text(2), "ｱｸｾｽ時間");
    EXPECT_EQ(Items(list), (QStringList{"00:00:05", "00:00:04", "00:00:03", "00:00:02", "00:00:01"}));
}

TEST_F(HistoryStoreTest, AMissingOrDamagedCopyOffersToSearchAgainOrToDelete) {
    const THistoryKey kept = Record(0, 1);
    const THistoryKey gone = Record(0, 2);
    QFile::remove(OfflineFilePath(folders_, "c" + gone.Date + gone.Time));
    THistoryList& list = Window().RouteList();
    const auto show = [&](int row) {
        list.clearSelection();
        list.topLevelItem(row)->setSelected(true);
        QTest::mouseClick(Window().findChild<QPushButton*>("btnNorikae"), Qt::LeftButton);
    };

    {
        // Cancel, then Cancel: the entry stays.
        const TMessageRecorder messages({TModalResult::Cancel, TModalResult::Cancel});
        show(0);
        EXPECT_EQ(messages.Texts(), (QStringList{"履歴データが見つかりませんでした。\r\nオンラインで再取得しますか？",
                                                 "この履歴を削除しますか？"}));
    }
    EXPECT_EQ(list.topLevelItemCount(), 2);
    EXPECT_TRUE(shown_.empty());
    {
        // OK searches again, and the new search replaces the entry.
        const TMessageRecorder messages({TModalResult::OK});
        show(0);
    }
    EXPECT_EQ(shown_, (std::vector{std::pair(gone, false)}));
    EXPECT_FALSE(LoadHistoryRecord(fixture_.Database(), gone));
    EXPECT_EQ(Items(list), QStringList{"00:00:01"});

    // A copy that cannot be shown gets the same question; a failed search again keeps the entry.
    showFails_ = true;
    {
        const TMessageRecorder messages({TModalResult::OK});
        show(0);
        EXPECT_EQ(messages.Texts().size(), 1);
    }
    EXPECT_EQ(shown_.size(), 3);
    EXPECT_EQ(shown_[1], std::pair(kept, true));
    EXPECT_EQ(shown_[2], std::pair(kept, false));
    EXPECT_TRUE(LoadHistoryRecord(fixture_.Database(), kept));
}

} // namespace
} // namespace norvel
