#include "foundation/model/TrainDoc.h"
#include "foundation/places/Coordinates.h"
#include "maps/ui/images/FrameMapAPI.h"
#include "platform/Files.h"
#include "stations/queries/StationRegistry.h"
#include "stations/queries/UsageQueries.h"
#include "stations/ui/LandmarkForm.h"
#include "stations/ui/LmListForm.h"
#include "stations/ui/PassForms.h"
#include "stations/ui/StationRegForm.h"
#include "stations/ui/StationSetForms.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace norvel {
namespace {

using testing::ElementsAre;

/// The route finder with its panel "駅をえらぶ", used through its dialogs.
class StationPanel : public TRoutePageTest {
protected:
    /// Types into an input of a dialog as an input method does.
    static void TypeInto(QWidget& dialog, const QString& input, const QString& text) {
        auto* edit = dialog.findChild<QLineEdit*>(input);
        ASSERT_TRUE(edit) << input.toStdString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }

    /// Types a station and takes the candidate.
    static void PickStation(QWidget& dialog, const QString& input, const QString& name) {
        TypeInto(dialog, input, name);
        QTest::keyClick(dialog.findChild<QLineEdit*>(input), Qt::Key_Return);
    }

    static void Press(QWidget& dialog, const QString& button) {
        auto* found = dialog.findChild<QAbstractButton*>(button);
        ASSERT_TRUE(found) << button.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }

    QStringList Rows(const QString& grid) {
        auto& table = Find<QTableWidget>(grid);
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table.columnCount(); ++column)
                cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
            rows << cells.join('|');
        }
        return rows;
    }

    QStringList Registered() {
        QStringList items;
        auto& list = Find<QListWidget>("StBtnListBox");
        for (int row = 0; row < list.count(); ++row)
            items << list.item(row)->text();
        return items;
    }

    void DoubleClickRow(const QString& view, int row) {
        auto& items = Find<QAbstractItemView>(view);
        const QRect cell = items.visualRect(items.model()->index(row, 0));
        QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(StationPanel, ARegisteredStationAndASetFillTheRouteSearch) {
    StartWithServer();
    // With no set saved, Enter in the grid of sets has nothing to apply, and nothing can be deleted.
    Find("StationSGrid").setFocus();
    QTest::keyClick(&Find("StationSGrid"), Qt::Key_Return);
    EXPECT_EQ(TextOf("TBoardEdit"), "");
    EXPECT_FALSE(Find("bbtDeleteStationS").isEnabled());
    EXPECT_TRUE(Find("bbtSettingStationS").isEnabled());
    TDialogDriver registering([this](TStationRegForm& form) {
        TypeInto(form, "StationEdit", "よこはまえき");
        Press(form, "OKButton");
        EXPECT_EQ(Messages.TakeTexts(), QStringList{"駅名は候補リストから選択してください。"});
        EXPECT_EQ(form.findChild<QLineEdit*>("StationEdit")->text(), "よこはまえき");
        PickStation(form, "StationEdit", "横浜");
        Press(form, "OKButton");
    });
    Click("bbtSettingListBox");
    EXPECT_EQ(registering.Count, 1);
    EXPECT_THAT(Registered(), ElementsAre("横浜"));
    Find("TBoardEdit").setFocus();
    DoubleClickRow("StBtnListBox", 0);
    EXPECT_EQ(TextOf("TBoardEdit"), "横浜");

    TDialogDriver editing([this](TStationPalletForm& form) {
        PickStation(form, "BoardEdit", "東京");
        PickStation(form, "LeaveEdit", "東京");
        Press(form, "OKButton");
        EXPECT_EQ(Messages.TakeTexts(), QStringList{"乗車駅と下車駅が同じです。"});
        PickStation(form, "LeaveEdit", "横浜");
        PickStation(form, "edtViaSecond", "品川");
        Press(form, "OKButton");
    });
    TDialogDriver choosing([](TStationForm& form) {
        Press(form, "PalletAddButton");
        EXPECT_EQ(form.findChild<QTableWidget*>("StationSGrid")->rowCount(), 1);
        Press(form, "RegistBitBtn");
    });
    Click("bbtSettingStationS");
    ASSERT_EQ(editing.Count, 1);
    EXPECT_EQ(TextOf("TBoardEdit"), "東京");
    EXPECT_EQ(TextOf("TLeaveEdit"), "横浜");
    EXPECT_EQ(TextOf("TViaEdit"), "品川");
    EXPECT_EQ(FocusedName(), "TSearchBitBtn");
    Click("TSearchBitBtn");
    ASSERT_TRUE(Session().HasResult());
    EXPECT_EQ(Session().Params().Get("SV1"), Context().Stations.GetStationCode("品川"));
    EXPECT_TRUE(Messages.TakeTexts().isEmpty());

    // The search counted its stations and its set; all of it is there after a restart.
    Quit();
    Start();
    EXPECT_THAT(Registered(), testing::Contains("横浜"));
    EXPECT_THAT(Rows("StationSGrid"), testing::Contains("東京|横浜|品川"));
}

TEST_F(StationPanel, StationSetsThatCannotBeReadCloseTheWindow) {
    StartWithServer();
    ASSERT_TRUE(WriteFileBytes(Context().Folders.InUserData("L4000000.DAT"), "junk"));
    emit Context().Stations.StationSetsChanged();
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"駅指定データの読み込みでエラーが発生しました。"});
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(StationPanel, TheRegisteredStationsPageByEightAndIgnoreTyping) {
    StartWithServer();
    const TStationData& data = Context().Stations;
    for (const char* name :
         {"横浜", "東京", "品川", "新宿", "渋谷", "桜木町", "関内", "石川町", "新高島", "みなとみらい"})
        ASSERT_EQ(RegisterStation(data.Database(), data.GetStationCode(name), {}, false), TRegisterOutcome::Saved)
            << name;
    emit Context().Stations.RegisteredStationsChanged();
    auto& list = Find<QListWidget>("StBtnListBox");
    ASSERT_EQ(list.count(), 10);
    list.setFocus();
    const struct {
        Qt::Key Key;
        int Row;
    } steps[] = {{Qt::Key_PageDown, 8}, {Qt::Key_PageDown, 9}, {Qt::Key_A, 9},  {Qt::Key_Backspace, 9},
                 {Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 0},   {Qt::Key_End, 9}};
    for (const auto& step : steps) {
        QTest::keyClick(&list, step.Key);
        EXPECT_EQ(list.currentRow(), step.Row) << step.Key;
    }
}

TEST_F(StationPanel, ALandmarkSetOnItsMapIsAPlaceToSearchFrom) {
    StartWithServer();
    TDialogDriver editor([this](TfrmLandmark& form) {
        TypeInto(form, "edtLmName", "会社");
        TypeInto(form, "edtLmRead", "かいしゃ");
        PickStation(form, "edtLmStation", "横浜");
        auto* map = form.findChild<TFrameMapAPI*>("FrameMapAPI1");
        ASSERT_TRUE(WaitUntil([map] { return map->IsLoaded(); }));
        const QString estimated = form.findChild<QLineEdit*>("edtLmLatitude3")->text();
        QTest::mouseDClick(map, Qt::LeftButton, {}, map->rect().center() + QPoint(40, 40));
        EXPECT_NE(form.findChild<QLineEdit*>("edtLmLatitude3")->text(), estimated);
        Press(form, "btnLmRegistration");
    });
    TDialogDriver list([](TLmListForm& form) {
        Press(form, "btnLmAdd");
        form.reject();
    });
    Click("bbtSettingLmList");
    ASSERT_EQ(editor.Count, 1);
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"ランドマークが新規に登録されました。"});
    ASSERT_TRUE(WaitUntil([this] { return Rows("sgdLmList").value(0).startsWith("会社|"); }));
    const TRow stored = Context().Stations.Database().FirstRow("SELECT L80_COL18, L80_COL19 FROM L8000001");
    EXPECT_TRUE(IsWithinJapanBounds(stored.Int(0), stored.Int(1)));

    Find("TBoardEdit").setFocus();
    DoubleClickRow("sgdLmList", 0);
    EXPECT_EQ(TextOf("TBoardEdit"), "会社");
    Search("会社", "渋谷");
    ASSERT_TRUE(Session().HasResult());
    EXPECT_EQ(Session().Params().Get("SF"), "10900");
    EXPECT_TRUE(Messages.TakeTexts().isEmpty());

    Quit();
    Start();
    EXPECT_TRUE(WaitUntil([this] { return Rows("sgdLmList").value(0).startsWith("会社|"); }));
}

TEST_F(StationPanel, ARegisteredCommuterPassLowersTheFare) {
    StartWithServer();
    Search("新宿", "東京");
    ASSERT_TRUE(Session().HasResult());
    const TRoute before = Session().Route();
    TDialogDriver pass([](TPassForm& form) {
        EXPECT_FALSE(form.findChild<QLabel*>("TNewRegistSectionText")->text().isEmpty());
        EXPECT_TRUE(form.findChild<QLineEdit*>("TDetailPassFareLabel")->text().startsWith("通勤　"));
        Press(form, "TRegistButton");
    });
    Page().Commands().Run(TCommand::RegPass);
    ASSERT_EQ(pass.Count, 1);
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"定期利用区間を登録しました。"});
    const QString section = GetCommuterPassSection(Context().Stations.Database());
    EXPECT_TRUE(section.startsWith("新宿～")) << section.toStdString();

    // The registered section is sent with the searches, also after a restart.
    Quit();
    Start();
    Search("新宿", "東京");
    ASSERT_TRUE(Session().HasResult());
    EXPECT_FALSE(Session().Params().Get("CS").isEmpty());
    EXPECT_LT(Session().Route().ExceptCommuterFare.toInt(), before.Fare.toInt());

    TDialogDriver check([section](TPassCheckForm& form) {
        EXPECT_EQ(form.findChild<QLabel*>("TNowRegistSectionText")->text(), section);
        Press(form, "TDeleteButton");
    });
    Click("TDetailRegSChkButton");
    EXPECT_EQ(check.Count, 1);
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"定期利用区間登録を削除しました。"});
    EXPECT_TRUE(GetCommuterPassSection(Context().Stations.Database()).isEmpty());
}

} // namespace
} // namespace norvel
