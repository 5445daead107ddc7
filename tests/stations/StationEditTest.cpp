#include "stations/ui/StationEdit.h"

#include "stations/StationsTest.h"
#include "stations/db/Schema.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/Fillers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace norvel {
namespace {

/// A dialog with a label, a station input, a second input and a default button.
class StationEditTest : public TStationsTest {
protected:
    StationEditTest() {
        auto* layout = new QVBoxLayout(&dialog_);
        for (QWidget* widget : std::initializer_list<QWidget*>{label_, edit_, next_, button_})
            layout->addWidget(widget);
        layout->addStretch();
        button_->setDefault(true);
        QObject::connect(button_, &QPushButton::clicked, &dialog_, &QDialog::accept);
        dialog_.resize(280, 260);
        dialog_.show();
        edit_->setFocus();
        EXPECT_TRUE(WaitUntil([&] { return edit_->hasFocus(); }));
    }

    void Press(Qt::Key key) const { QTest::keyClick(edit_, key); }
    QString Candidates() const { return Listed(edit_->CandidateList()->Candidates()); }
    QString Selected() const { return edit_->CandidateList()->Selected().value().Name; }

    /// Romaji by keys, anything else as an input method commits it.
    void Type(const QString& text) const {
        if (text.front().unicode() < 0x80)
            QTest::keyClicks(edit_, text);
        else
            Compose("", text);
    }

    void Compose(const QString& preedit, const QString& commit) const {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(edit_, &event);
    }

    QDialog dialog_;
    QLabel* label_ = new QLabel("乗車駅");
    TStationEdit* edit_ = new TStationEdit(data_);
    QLineEdit* next_ = new QLineEdit;
    QPushButton* button_ = new QPushButton("検索");
    QSignalSpy finished_{edit_, &TStationEdit::Finished};
};

TEST_F(StationEditTest, RomajiIsSearchedSyllableBySyllableAndEnterTakesTheCandidate) {
    QTest::keyClicks(edit_, "sh");
    EXPECT_FALSE(edit_->CandidatesVisible());
    QTest::keyClicks(edit_, "inj");
    EXPECT_EQ(Candidates(), "1003 新橋,1005 新宿三丁目,1004 新宿,1006 西武新宿");
    QTest::keyClicks(edit_, "uku");
    EXPECT_EQ(Selected(), "新宿");
    const std::pair<Qt::Key, const char*> moves[] = {
        {Qt::Key_Up, "新宿"},      {Qt::Key_PageDown, "西武新宿"}, {Qt::Key_Home, "新宿"},
        {Qt::Key_End, "西武新宿"}, {Qt::Key_PageUp, "新宿"},       {Qt::Key_Down, "新宿三丁目"},
    };
    for (const auto& [key, name] : moves) {
        Press(key);
        EXPECT_EQ(Selected(), name);
    }
    QTest::keyClicks(edit_, "s");
    EXPECT_EQ(Selected(), "新宿三丁目") << "an unfinished syllable keeps the candidates";

    Press(Qt::Key_Return);
    EXPECT_EQ(edit_->text(), "新宿三丁目");
    EXPECT_EQ(edit_->ChosenCode(), "1005");
    EXPECT_FALSE(edit_->CandidatesVisible());
    Press(Qt::Key_Return);
    EXPECT_EQ(finished_.size(), 2);
    EXPECT_TRUE(dialog_.isVisible()) << "Enter does not reach the default button";
}

TEST_F(StationEditTest, ACandidateThatNoLongerMatchesTheTextIsNeverTaken) {
    const struct {
        const char *Before, *Typed, *Left;
    } cases[] = {
        {"shinjuku", "zzzz", ""},       // typed over: no complete syllable, nothing that matches
        {"shinjuku", "shinjukupa", ""}, // a search that finds nothing
        {"shinj", "shinjuk", "1005 新宿三丁目,1004 新宿,1006 西武新宿"}, // what "shinju" found stays
        {"新宿", "新宿三", "1005 新宿三丁目"},                           // a complete text searches afresh
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Typed);
        edit_->clear();
        Type(each.Before);
        ASSERT_TRUE(edit_->CandidatesVisible());
        edit_->selectAll();
        Type(each.Typed);
        EXPECT_EQ(Candidates(), each.Left);
        EXPECT_EQ(edit_->CandidatesVisible(), *each.Left != 0);
    }

    // Enter on a stale list does what it does for a name that matches nothing.
    edit_->clear();
    QTest::keyClicks(edit_, "shinjuku");
    edit_->selectAll();
    QTest::keyClicks(edit_, "zzzz");
    Press(Qt::Key_Return);
    EXPECT_EQ(edit_->text(), "zzzz");
    EXPECT_EQ(edit_->Code(), "");
    EXPECT_EQ(finished_.size(), 1);

    // Nor when the window writes another name over an open list.
    edit_->clear();
    QTest::keyClicks(edit_, "shinjuku");
    ASSERT_TRUE(edit_->CandidatesVisible());
    edit_->setText("品川");
    EXPECT_FALSE(edit_->CandidatesVisible());

    // Of a list that the window's text thins out, the selection stays where it can.
    edit_->clear();
    QTest::keyClicks(edit_, "shin");
    Press(Qt::Key_End);
    edit_->setText("しんじ");
    EXPECT_EQ(Candidates(), "1005 新宿三丁目,1004 新宿,1006 西武新宿");
    EXPECT_EQ(Selected(), "西武新宿");
    Press(Qt::Key_Tab);
    EXPECT_FALSE(edit_->CandidatesVisible());
}

TEST_F(StationEditTest, AnInputMethodSearchesOnCommitAndAClickTakesALandmark) {
    edit_->OfferLandmarks([] { return "20260301"; });
    Compose("よこ", "");
    EXPECT_FALSE(edit_->CandidatesVisible());
    Compose("", "横浜");
    EXPECT_EQ(Candidates(), "1010 横浜,899999999 横浜ランドマークタワー");
    TCandidateList* list = edit_->CandidateList();
    EXPECT_EQ(list->pos(), edit_->geometry().bottomLeft() + QPoint(8, 1));

    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(dialog_.windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(&dialog_, second));
    EXPECT_EQ(edit_->LandmarkCode(), "899999999");
    EXPECT_TRUE(edit_->hasFocus());

    Press(Qt::Key_Backspace);
    EXPECT_EQ(edit_->Code(), "");
    Compose("", "ー");
    EXPECT_EQ(edit_->ChosenCode(), "");
    EXPECT_EQ(edit_->Code(), "899999999");
}

// Namesakes that differ only at their end stay told apart in a narrow list, and the whole name shows on hover.
TEST_F(StationEditTest, ACutNameKeepsWhatTellsNamesakesApart) {
    TCandidateList& list = *edit_->CandidateList();
    const QString one = "34　St-Penn　Station(Ａｍｔｒａｋ　Ｎｏｒｔｈｅａｓｔ　Ｒｅｇｉｏｎａｌ・A・C・E)";
    const QString other = "34　St-Penn　Station(Ａｍｔｒａｋ　Ｎｏｒｔｈｅａｓｔ　Ｒｅｇｉｏｎａｌ・1・2・3)";
    list.SetCandidates({{"2001", one}, {"2002", other}});
    list.Open();
    QStringList shown;
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), row == 0 ? one : other);
        shown += list.fontMetrics().elidedText(index.data().toString(), list.textElideMode(), list.viewport()->width());
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_TRUE(shown[0].endsWith("A・C・E)")) << shown[0].toStdString();
}

TEST_F(StationEditTest, TheListClosesWithoutAChoice) {
    const std::function<void()> ways[] = {
        [&] { Press(Qt::Key_Backspace); },
        [&] { Press(Qt::Key_Escape); },
        [&] { QTest::mouseClick(label_, Qt::LeftButton); },
        [&] { TCandidateList::DismissAll(&dialog_); },
        [&] { Press(Qt::Key_Tab); },
    };
    for (const auto& close : ways) {
        edit_->clear();
        QTest::keyClicks(edit_, "o");
        ASSERT_TRUE(edit_->CandidateList()->isVisible());
        close();
        EXPECT_FALSE(edit_->CandidateList()->isVisible());
        EXPECT_EQ(Candidates(), "");
    }
    EXPECT_TRUE(finished_.isEmpty());
    EXPECT_TRUE(dialog_.isVisible());
}

TEST_F(StationEditTest, ANameThatMatchesNothingOpensNoListAndEnterOrTabFinishes) {
    edit_->SetTabFinishes(true);
    edit_->OfferBusStops([] { return "2"; });
    QObject::connect(edit_, &TStationEdit::Finished, button_, qOverload<>(&QWidget::setFocus));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        edit_->clear();
        edit_->setFocus();
        QTest::keyClicks(edit_, "ha");
        EXPECT_FALSE(edit_->CandidatesVisible());
        Press(key);
        EXPECT_TRUE(button_->hasFocus()) << key;
        EXPECT_EQ(edit_->Code(), "");
    }
    EXPECT_EQ(finished_.size(), 2);

    edit_->setFocus();
    edit_->selectAll();
    QTest::keyClicks(edit_, "gi");
    Press(Qt::Key_Tab);
    EXPECT_EQ(edit_->Code(), "201");
    EXPECT_TRUE(button_->hasFocus());
}

TEST_F(StationEditTest, TextSetByTheProgramStartsNoSearch) {
    EXPECT_EQ(edit_->SetStationByCode("899999999"), TPlaceKind::Landmark);
    EXPECT_EQ(edit_->SetStationByCode("1004"), TPlaceKind::Station);
    EXPECT_EQ(edit_->text(), "新宿");
    EXPECT_EQ(edit_->LandmarkCode(), "");
    EXPECT_FALSE(edit_->CandidatesVisible());
    EXPECT_EQ(edit_->SetStationByCode("7"), TPlaceKind::None);
    EXPECT_EQ(edit_->text(), "");
}

using FillersTest = TStationsTest;

TEST_F(FillersTest, ItemsCarryTheirCodes) {
    QComboBox box;
    EXPECT_EQ(FillTimetableDirectionCombo(box, database_, "1001", "1001001"), "149-0");
    EXPECT_EQ(FillTimetableDirectionCombo(box, database_, "2186", "1001001"), "");
    EXPECT_EQ(box.currentText() + box.currentData().toString(), "品川方面1");

    FillBusCompanyCombo(box, database_);
    EXPECT_EQ(box.itemData(1, kBusKindRole).toString() + '/' + box.itemData(1, kBusAreaRole).toString(), "1/14");
    EXPECT_TRUE(FillAirportRouteCombo(box, database_, "1"));
    EXPECT_EQ(box.currentText() + box.itemText(1) + box.itemData(1).toString(), "すべて都0511");
}

TEST_F(FillersTest, TheLandmarkGridCountsDownOrShowsTheSample) {
    QTableWidget grid;
    EXPECT_EQ(FillLandmarkGrid(grid, data_, "20260301", TLandmarkLayout::Compact), 0);
    EXPECT_EQ(grid.item(0, 0)->text(), "横浜ランドマークタワー");

    TLmEntry entry = SampleLandmark();
    for (const char* id : {"4", "7"}) {
        entry.Code = entry.Order = entry.Name = id;
        ASSERT_TRUE(InsertLandmark(database_, entry));
    }
    EXPECT_EQ(FillLandmarkGrid(grid, data_, "20260301", TLandmarkLayout::Numbered), 2);
    EXPECT_EQ(grid.item(0, 0)->text() + grid.item(0, 1)->text() + grid.item(1, 0)->text(), "271");

    RemoveTable(kLandmarkTable);
    EXPECT_EQ(FillLandmarkGrid(grid, data_, "20260301", TLandmarkLayout::Numbered), -1);
    EXPECT_EQ(grid.rowCount(), 0);
}

} // namespace
} // namespace norvel
