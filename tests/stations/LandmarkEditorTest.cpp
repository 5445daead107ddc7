#include "controls/lists/Grid.h"
#include "stations/StationsTest.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/LandmarkForm.h"
#include "stations/ui/LandmarkMapPane.h"
#include "stations/ui/LmListForm.h"
#include "stations/ui/StationEdit.h"
#include "stations/ui/StationRegForm.h"
#include "stations/ui/StationSetForms.h"
#include "support/Sandbox.h"
#include "support/controls/Dialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace norvel {
namespace {

using testing::ElementsAre;

/// Notes what the editor asks of its map.
class TNotingMap : public TLandmarkMapPane {
public:
    void ResetMap() override {}
    void ShowPosition(TLatLong position) override { Shown.push_back(position); }
    void ReleaseMap() override {}

    std::vector<TLatLong> Shown;
};

class LandmarkEditor : public TStationsTest {
protected:
    LandmarkEditor() : map_(new TNotingMap), editor_(data_, sandbox_.Folders(), clock_, map_) {}

    void Set(const QString& field, const QString& text) {
        auto* edit = editor_.findChild<QLineEdit*>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->setText(text);
    }
    QString Text(const QString& field) { return editor_.findChild<QLineEdit*>(field)->text(); }
    void Save() { editor_.findChild<QPushButton*>("btnLmRegistration")->click(); }

    /// A new landmark with a name, a reading and a station, and the editor shown.
    void OpenFilled() {
        editor_.OpenNew();
        editor_.show();
        Set("edtLmName", "本社");
        Set("edtLmRead", "ほんしゃ");
        Set("edtLmStation3", "横浜");
    }

    const TSandbox sandbox_;
    const TTestClock clock_{QDateTime({2026, 3, 1}, {8, 5})};
    TMessageRecorder messages_;
    TNotingMap* map_;
    TfrmLandmark editor_;
};

TEST_F(LandmarkEditor, EachCheckNamesTheFaultAndKeepsTheInput) {
    const struct {
        const char* Field;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"edtLmName", "　 ", "名称を入力してください。"},
        {"edtLmName", "本社①", "名称に使用できない文字があります\r\n①"},
        {"edtLmName", "本本本本本本本本本本本本本本本本本本本本本本本本本本", "名称が長すぎます。"}, // 26
        {"edtLmRead", "", "よみを入力してください。"},
        {"edtLmStation3", "", "駅名を入力してください。"},
        {"edtLmStation3", "よこはま", "駅名は候補リストから選択してください。"},
        {"edtLmStation", "横浜", "同じ最寄り駅は登録できません"},
        {"edtLmLatitude1", "200", "位置情報は日本国内を指定して下さい。"},
        // So large that in 32 bits it would have wrapped round into Japan.
        {"edtLmLatitude1", "11966", "位置情報は日本国内を指定して下さい。"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Message);
        OpenFilled();
        for (const char* field : {"edtLmLongitude1", "edtLmLongitude2", "edtLmLongitude3", "edtLmLongitude4",
                                  "edtLmLatitude2", "edtLmLatitude3", "edtLmLatitude4"})
            Set(field, "0");
        Set("edtLmLongitude1", "139");
        Set("edtLmLatitude1", "35");
        map_->Shown.clear();
        Set(each.Field, each.Text);
        Save();
        EXPECT_EQ(messages_.TakeTexts(), QStringList{each.Message});
        EXPECT_EQ(Text(each.Field), each.Text);
        EXPECT_TRUE(editor_.isVisible());
    }
    // A position too large to be one asks for no map.
    EXPECT_FALSE(editor_.findChild<QPushButton*>("btnLoadMap")->isEnabled());
    EXPECT_TRUE(map_->Shown.empty());
    EXPECT_EQ(GetMaxLandmarkCode(database_), 0);
}

TEST_F(LandmarkEditor, ANewLandmarkTakesItsFirstFilledStationAndAnEstimatedPosition) {
    OpenFilled();
    Set("edtLmName", "Office");
    Set("edtLmStation2", "桜木町");
    Save();
    EXPECT_EQ(messages_.TakeTexts(), QStringList{"ランドマークが新規に登録されました。"});
    EXPECT_FALSE(editor_.isVisible());
    // Half-width letters are stored in full width; the slots in use come first; the position lies amid the
    // stations, the half dropped.
    EXPECT_THAT(Dump("SELECT L80_COL1, L80_COL5, L80_COL3, L80_COL10, L80_COL14, L80_COL18, L80_COL19 FROM L8000001"),
                ElementsAre("1|1|2186|1010|-|12765050|50265650"));
    EXPECT_EQ(GetLandmarkName(database_, "1"), "Ｏｆｆｉｃｅ");

    editor_.OpenNew();
    editor_.show();
    Set("edtLmName", "Ｏｆｆｉｃｅ");
    Set("edtLmRead", "おふぃす");
    Set("edtLmStation", "東京");
    Save();
    EXPECT_EQ(messages_.TakeTexts(), QStringList{"この名称は既に登録されています。"});
}

TEST_F(LandmarkEditor, TheListMovesRowsOnlyInNumberOrder) {
    for (int id = 1; id <= 5; ++id) {
        TLmEntry entry = SampleLandmark();
        entry.Code = QString::number(id);
        entry.Order = QString::number(id);
        entry.Name = QString("場所%1").arg(id);
        ASSERT_TRUE(InsertLandmark(database_, entry));
    }
    auto* editor = new TfrmLandmark(data_, sandbox_.Folders(), clock_, new TNotingMap);
    TLmListForm list(data_, *editor);
    list.SetDate("20260301");
    list.show();
    auto& grid = *list.findChild<TGridMV*>("sgdLmList");
    const auto names = [&grid] {
        QStringList column;
        for (int row = 0; row < grid.rowCount(); ++row)
            column << GridCell(grid, row, 0) + GridCell(grid, row, 1);
        return column;
    };
    ASSERT_THAT(names(), ElementsAre("5場所5", "4場所4", "3場所3", "2場所2", "1場所1"));

    // Sorted by name, a drag is refused; a release outside the rows moves nothing.
    emit grid.horizontalHeader()->sectionClicked(1);
    emit grid.RowDragged(2, 0);
    EXPECT_EQ(messages_.TakeTexts(), QStringList{"No.順で並んでいないと移動できません。"});
    emit grid.horizontalHeader()->sectionClicked(0);
    emit grid.horizontalHeader()->sectionClicked(0);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 1)).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() + 40));
    EXPECT_THAT(names(), ElementsAre("5場所5", "4場所4", "3場所3", "2場所2", "1場所1"));

    emit grid.RowDragged(2, 0);
    EXPECT_THAT(names(), ElementsAre("5場所3", "4場所5", "3場所4", "2場所2", "1場所1"));
    list.reject();
    EXPECT_THAT(Dump("SELECT L80_COL5 FROM L8000001 ORDER BY L80_COL1"), ElementsAre("1", "2", "5", "3", "4"));
}

TEST_F(LandmarkEditor, ASetTakesALandmarkAsAnEndButNotAsAVia) {
    TStationPalletForm form(data_, clock_);
    form.OpenNew();
    form.show();
    const auto set = [&form](const char* field, const QString& text) {
        form.findChild<QLineEdit*>(field)->setText(text);
    };
    set("BoardEdit", "横浜ランドマークタワー");
    set("LeaveEdit", "東京");
    set("edtViaSecond", "横浜ランドマークタワー");
    form.findChild<QPushButton*>("OKButton")->click();
    EXPECT_EQ(messages_.TakeTexts(), QStringList{"駅名は候補リストから選択してください。"});
    EXPECT_TRUE(form.isVisible());

    set("edtViaSecond", "品川");
    form.findChild<QPushButton*>("OKButton")->click();
    EXPECT_EQ(messages_.TakeTexts(), QStringList());
    EXPECT_THAT(Dump("SELECT L40_COL1, L40_COL2, L40_COL3, L40_COL4, L40_COL9 FROM L4000000"),
                ElementsAre("899999999|1001|1002|-|0"));
}

// Each caption of a set stands level with the first input of its group, also beside the four vias.
TEST_F(LandmarkEditor, EachCaptionOfASetStandsLevelWithItsFirstInput) {
    TStationPalletForm form(data_, clock_);
    form.OpenNew();
    form.show();
    for (const auto& [caption, input] :
         {std::pair{"BoardLabel", "BoardEdit"}, {"LeaveLabel", "LeaveEdit"}, {"ViaLabel", "ViaEdit"}}) {
        const QWidget& label = *form.findChild<QLabel*>(caption);
        const QWidget& edit = *form.findChild<QLineEdit*>(input);
        const int labelMiddle = label.mapTo(&form, label.rect().center()).y();
        EXPECT_NEAR(labelMiddle, edit.mapTo(&form, edit.rect().center()).y(), 1) << caption;
    }
}

TEST_F(LandmarkEditor, NoStationInputOfTheEditorsTakesACandidateOfATextTypedOver) {
    TStationRegForm registered(data_, clock_);
    registered.OpenNew();
    TStationPalletForm set(data_, clock_);
    set.OpenNew();
    editor_.OpenNew();
    for (QDialog* form : std::initializer_list<QDialog*>{&registered, &set, &editor_}) {
        form->show();
        const QList<TStationEdit*> inputs = form->findChildren<TStationEdit*>();
        ASSERT_FALSE(inputs.isEmpty());
        for (TStationEdit* input : inputs) {
            SCOPED_TRACE((form->windowTitle() + ' ' + input->objectName()).toStdString());
            input->setFocus();
            QTest::keyClicks(input, "shinjuku");
            ASSERT_TRUE(input->CandidatesVisible());
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(input, "zzzz");
            QTest::keyClick(input, Qt::Key_Return);
            EXPECT_EQ(input->text(), "zzzz");
            EXPECT_EQ(input->Code(), "");
            input->clear();
        }
        messages_.TakeTexts();
        form->hide();
    }
}

} // namespace
} // namespace norvel
