#include "tickboard/BoardStations.h"
#include "tickboard/LinePalette.h"
#include "tickboard/ui/Bookmark.h"
#include "tickboard/ui/LinePallet.h"
#include "tickboard/ui/StationSelect.h"

#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/StationRegistry.h"
#include "stations/ui/StationEdit.h"
#include "support/Sandbox.h"
#include "support/controls/Dialogs.h"
#include "support/stations/StationFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace norvel {
namespace {

using testing::ElementsAre;

class BookmarkFormTest : public testing::Test {
protected:
    BookmarkFormTest() { form.show(); }

    template <class T = QWidget>
    T* Find(const char* name) {
        return form.findChild<T*>(name);
    }
    QStringList ListTexts(const char* name) {
        QStringList texts;
        for (int row = 0; row < Find<QListWidget>(name)->count(); ++row)
            texts << Find<QListWidget>(name)->item(row)->text();
        return texts;
    }
    void ChooseDirection(int index) {
        Find<QComboBox>("bmDistrict")->setCurrentIndex(index);
        emit Find<QComboBox>("bmDistrict")->activated(index);
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }

    TStationFixture fixture;
    TBookmarkForm form{fixture.Data()};
    TMessageRecorder messages;
};

TEST_F(BookmarkFormTest, EntriesAreAddedMovedUpMadeHomeAndKeptFromDeletion) {
    EXPECT_EQ(GetHomeBoardEntry(fixture.Database()), (TBoardKey{"149-0", "1", {}}));
    ASSERT_TRUE(form.PrepareForCurrentBoard({"149-0", "1", "0"}));
    EXPECT_EQ(Find<QLineEdit>("bmStationName")->text(), "東京");
    EXPECT_EQ(Find<QComboBox>("bmDistrict")->currentText(), "品川方面");

    Click("AddBitBtn");
    ChooseDirection(1);
    Click("AddBitBtn");
    EXPECT_THAT(ListTexts("BookmarkListBox"), ElementsAre("　東京駅・山手線 上野方面", "★東京駅・山手線 品川方面"));
    ChooseDirection(0);
    Click("AddBitBtn");
    EXPECT_THAT(ListTexts("BookmarkListBox"), ElementsAre("★東京駅・山手線 品川方面", "　東京駅・山手線 上野方面"));

    Click("DeleteBitBtn");
    EXPECT_TRUE(messages.TakeTexts().value(0).startsWith("標準に設定してある"));
    Find<QListWidget>("BookmarkListBox")->setCurrentRow(1);
    Click("HomeBitBtn");
    EXPECT_EQ(GetHomeBoardEntry(fixture.Database()), (TBoardKey{"149-0", "2", {}}));
    Find<QListWidget>("BookmarkListBox")->setCurrentRow(0);
    Click("DeleteBitBtn");
    EXPECT_THAT(ListTexts("BookmarkListBox"), ElementsAre("★東京駅・山手線 上野方面"));
    Find<QListWidget>("BookmarkListBox")->setCurrentRow(0);
    Click("DeleteBitBtn");
    EXPECT_THAT(messages.TakeTexts(), ElementsAre("すべての「駅・路線・方面」は削除できません。"));

    Click("SetBitBtn");
    ASSERT_TRUE(form.Chosen());
    EXPECT_EQ(form.Chosen()->DirectionCode, "2");
}

// A board on a bus route is a stop, which its entry and caption call no 駅; a line of the same station stays a 駅.
TEST_F(BookmarkFormTest, ABusStopIsNoStation) {
    // The bus route 都05 also calls at 東京: the bus route table lists it under the line's code and name.
    const TDatabase& database = fixture.Database();
    const auto insert = [&](const char* table, const TSqlValues& row) {
        TConnection(database.TablePath(table), TOpenMode::ReadWrite)
            .RunSql(QString("INSERT INTO %1 VALUES (%2)").arg(table, SqlPlaceholders(std::ssize(row))), row);
    };
    insert(kLineTable, {11, SqlEnciphered("都05")});
    insert(kLineStationTable, {11, 1001, "160-0", 3});
    insert(kDirectionTable, {11, 1001, 1, 4});
    insert(kDirectionNameTable, {4, SqlEnciphered("晴海方面")});
    // A rail line that shares a bus route's code but not its name stays a line.
    insert(kBusRouteTable, {1001001, SqlEnciphered("渋88")});

    ASSERT_TRUE(form.PrepareForCurrentBoard({"149-0", "1", "0"}));
    Click("AddBitBtn");
    ASSERT_TRUE(form.PrepareForCurrentBoard({"160-0", "1", "0"}));
    EXPECT_EQ(Find<QComboBox>("bmLineName")->currentText(), "都05");
    Click("AddBitBtn");
    EXPECT_THAT(ListTexts("BookmarkListBox"), ElementsAre("　東京・都05 晴海方面", "★東京駅・山手線 品川方面"));
    EXPECT_EQ(BoardCaption(*LookUpBoardNames(database, "160-0", "1")), "東京・都05 晴海方面");
    EXPECT_EQ(BoardCaption(*LookUpBoardNames(database, "149-0", "1")), "東京駅・山手線 品川方面");

    // The shown board's entry is found by its key, also where an earlier version wrote 駅 after a stop.
    database.RunSql("UPDATE L7000000 SET L70_COL3 = ? WHERE L70_COL1 = '160-0'",
                    {SqlEnciphered("東京駅・都05 晴海方面")});
    ASSERT_TRUE(form.PrepareForCurrentBoard({"160-0", "1", "0"}));
    EXPECT_EQ(Find<QListWidget>("BookmarkListBox")->currentRow(), 0);
    ASSERT_TRUE(form.PrepareForCurrentBoard({"149-0", "1", "0"}));
    EXPECT_EQ(Find<QListWidget>("BookmarkListBox")->currentRow(), 1);
}

TEST_F(BookmarkFormTest, AStationWhoseLineHasNoDirectionsLeavesNothingToAdd) {
    ASSERT_TRUE(form.PrepareForCurrentBoard({"149-0", "1", "0"}));
    Find<QLineEdit>("bmStationName")->setText("新橋");
    form.ChangeFocus();
    EXPECT_EQ(Find<QComboBox>("bmLineName")->currentText(), "山手線");
    EXPECT_EQ(Find<QComboBox>("bmDistrict")->count(), 0);
    EXPECT_FALSE(Find<QPushButton>("AddBitBtn")->isEnabled());

    Find<QLineEdit>("bmStationName")->setText("");
    Find<QPushButton>("AddBitBtn")->setEnabled(true);
    Click("AddBitBtn");
    Find<QLineEdit>("bmStationName")->setText("どこにもない駅");
    Find<QPushButton>("AddBitBtn")->setEnabled(true);
    Click("AddBitBtn");
    EXPECT_THAT(messages.TakeTexts(),
                ElementsAre("駅名を入力してください。", "駅名は候補リストから選択してください。"));
    EXPECT_TRUE(LoadBoardEntries(fixture.Database()).empty());
    // A board whose direction the local tables do not know cannot be edited here.
    EXPECT_FALSE(form.PrepareForCurrentBoard({"149-0", "7", "0"}));
}

TEST_F(BookmarkFormTest, ThePalettePicksAStationOfALine) {
    TDialogDriver pick([](TLinePalletForm& palette) {
        palette.AreaImageMouseDown({160, 75}); // 東京都; the shared edge with 神奈川県 belongs to 東京都
        palette.findChild<QRadioButton*>("SyllabaryRadioButton")->click();
        auto* stations = palette.findChild<QListWidget*>("StationListBox");
        stations->setCurrentRow(1);
        palette.findChild<QPushButton*>("RegistSBtn")->click();
    });
    // The map's areas are those of the shipped tables, in which Tokyo lies in area 0.
    WriteTable(fixture.Database(), kPrefectureTable, {{13, "東京都", 0}, {14, "神奈川県", 0}});
    ASSERT_TRUE(form.PrepareForCurrentBoard({"149-0", "1", "0"}));
    Click("bbtTSearchStation");
    EXPECT_EQ(pick.Count, 1);
    EXPECT_EQ(Find<QLineEdit>("bmStationName")->text(), "新宿");
    EXPECT_EQ(Find<QComboBox>("bmLineName")->currentText(), "山手線");
}

TEST(LinePaletteTest, RegionsListsAndOrders) {
    EXPECT_EQ(FindAreaMapRegion({156, 78})->Prefecture, 13);
    EXPECT_EQ(FindAreaMapRegion({27, 0})->Prefecture, 1);
    EXPECT_FALSE(FindAreaMapRegion({0, 0}));
    TStationFixture fixture;
    const TDatabase& database = fixture.Database();
    EXPECT_EQ(ListAreaPrefectures(database, 1), (TChoices{{"13", "東京都"}, {"14", "神奈川県"}}));
    EXPECT_EQ(ListPrefectureBoardLines(database, "14"), (TChoices{{"1002001", "京浜東北線"}}));
    const auto names = [](const TChoices& choices) {
        QStringList list;
        for (const TChoice& choice : choices)
            list << choice.Name;
        return list;
    };
    EXPECT_THAT(names(ListLineBoardStations(database, "1001001", false)), ElementsAre("東京", "新橋", "品川", "新宿"));
    EXPECT_THAT(names(ListLineBoardStations(database, "1001001", true)), ElementsAre("品川", "新宿", "新橋", "東京"));
}

TEST(BoardNamesTest, KeysFromOtherProgramsAreValuesNotSql) {
    TStationFixture fixture;
    const auto names = LookUpBoardNames(fixture.Database(), "149-0", "2");
    ASSERT_TRUE(names);
    EXPECT_EQ(BoardCaption(*names), "東京駅・山手線 上野方面");
    const auto injected = LookUpBoardNames(fixture.Database(), "x' OR '1'='1", "1 OR 1=1");
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->Station, "");
    EXPECT_EQ(injected->Line, "");
}

TEST_F(BookmarkFormTest, BothStationFormsOfferTheRegisteredStationsBesideTheirInput) {
    ASSERT_EQ(RegisterStation(fixture.Data().Database(), "1004", "", false), TRegisterOutcome::Saved);
    const TSandbox sandbox;
    const TTestClock clock{QDateTime({2026, 3, 1}, {8, 5})};
    TfrmTimeTickStationSelectForm destination(sandbox.Folders(), fixture.Data(), clock);
    destination.PrepareForRow("1001", "0805", "20260301");
    destination.show();
    for (QDialog* window : std::initializer_list<QDialog*>{&form, &destination}) {
        SCOPED_TRACE(window->metaObject()->className());
        auto* input = window->findChild<TStationEdit*>();
        auto* drop = window->findChild<QListWidget*>("lbxStationlist");
        auto* button = window->findChild<QPushButton*>("spdbtnStationlist");
        input->setText("東京");
        button->click();
        ASSERT_TRUE(drop->isVisible());
        ASSERT_EQ(drop->count(), 1);
        EXPECT_EQ(drop->item(0)->text(), "新宿");
        button->click();
        EXPECT_FALSE(drop->isVisible());
        button->click();
        emit drop->itemClicked(drop->item(0));
        EXPECT_EQ(input->text(), "新宿");
        EXPECT_FALSE(drop->isVisible());
    }
}

TEST_F(BookmarkFormTest, NoStationInputOfTheTickerTakesACandidateOfATextTypedOver) {
    const TSandbox sandbox;
    const TTestClock clock{QDateTime({2026, 3, 1}, {8, 5})};
    TfrmTimeTickStationSelectForm destination(sandbox.Folders(), fixture.Data(), clock);
    destination.PrepareForRow("1001", "0805", "20260301");
    destination.show();
    for (QDialog* window : std::initializer_list<QDialog*>{&form, &destination}) {
        auto* input = window->findChild<TStationEdit*>();
        SCOPED_TRACE(input->objectName().toStdString());
        input->setFocus();
        input->clear();
        QTest::keyClicks(input, "shinjuku");
        ASSERT_TRUE(input->CandidatesVisible());
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, "zzzz");
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(input->text(), "zzzz");
        EXPECT_EQ(input->Code(), "");
    }
    // The search button takes no candidate either, and says that the name is unknown.
    destination.findChild<QPushButton*>("btnAppKick")->click();
    EXPECT_EQ(destination.findChild<TStationEdit*>()->text(), "zzzz");
    EXPECT_EQ(messages.TakeTexts(), QStringList{"駅名は候補リストから選択してください。"});
}

} // namespace
} // namespace norvel
