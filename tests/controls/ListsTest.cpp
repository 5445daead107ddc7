#include "controls/FlatStyle.h"
#include "controls/lists/Delegates.h"
#include "controls/lists/Grid.h"
#include "controls/lists/GridSort.h"
#include "controls/lists/ResultScrollList.h"
#include "support/controls/Dialogs.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>

namespace norvel {
namespace {

void Fill(QTableWidget& grid, const QString& rows) {
    SetUpGrid(grid, {"No.", "名称"});
    grid.setRowCount(0);
    for (const QString& row : rows.split(' '))
        AppendGridRow(grid, row.split(':'));
}

QString Rows(const QTableWidget& grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.append(GridCell(grid, row, 0) + ':' + GridCell(grid, row, 1));
    return rows.join(' ');
}

/// The suite's style, noting the texts that it draws.
class TTextNotingStyle : public TFlatStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        Drawn << text;
        TFlatStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    mutable QStringList Drawn;
};

TEST(ComboBox, AChoiceWiderThanItsListIsShortenedWithAnEllipsis) {
    const QString name = "六本木ヒルズ経由新橋駅前";
    for (const int width : {90, 400}) {
        SCOPED_TRACE(width);
        TTextNotingStyle style;
        QComboBox list;
        list.setStyle(&style);
        list.addItem(name);
        list.setFixedWidth(width);
        list.grab();
        ASSERT_EQ(style.Drawn.size(), 1);
        const QString shown = style.Drawn[0];
        if (width == 400) {
            EXPECT_EQ(shown, name);
            continue;
        }
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
        const QStyleOptionComboBox option = [&] {
            QStyleOptionComboBox made;
            made.initFrom(&list);
            made.editable = false;
            return made;
        }();
        const QRect field = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
        EXPECT_LE(list.fontMetrics().horizontalAdvance(shown), field.width()) << shown.toStdString();
    }
}

TEST(GridSort, SortsWholeRows) {
    QTableWidget grid;
    Fill(grid, "100:b 9:C 11:a 10:B");
    SortGridRows(grid, 0, true, TSortKind::LengthThenText);
    EXPECT_EQ(Rows(grid), "9:C 10:B 11:a 100:b");
    Fill(grid, "12:b 9:C 11:a 3:B 1:一 2:亜"); // 亜 comes first only in code page 932
    SortGridRows(grid, 1, true, TSortKind::IgnoreCase, 0);
    EXPECT_EQ(Rows(grid), "11:a 3:B 12:b 9:C 2:亜 1:一");
    Fill(grid, "10:a x:b 9:c -1:d");
    SortGridByNumber(grid, 0);
    EXPECT_EQ(Rows(grid), "-1:d x:b 9:c 10:a");
}

TEST(GridSort, HeadingClicksAlternateAndMoveTheMark) {
    QTableWidget grid;
    Fill(grid, "1:b 2:a");
    QStringList directions;
    const auto click = [&](int column) {
        ToggleGridSortMark(grid, column, directions, TSortKind::IgnoreCase);
        return grid.horizontalHeaderItem(0)->text() + grid.horizontalHeaderItem(1)->text() + ' ' + Rows(grid);
    };
    EXPECT_EQ(click(0), "No.▽名称 2:a 1:b");
    EXPECT_EQ(click(0), "No.△名称 1:b 2:a");
    EXPECT_EQ(click(1), "No.名称▽ 1:b 2:a");
}

TEST(GridMV, ADraggedRowMovesWhenTheOwnerAgrees) {
    TGridMV grid;
    Fill(grid, "1:a 2:b 3:c");
    grid.SetRowDragging(true);
    grid.show();
    QObject::connect(&grid, &TGridMV::RowDragged, &grid, &TGridMV::RowMoved);
    QSignalSpy moved(&grid, &TGridMV::OnRowMoved);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0, 1)).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(2, 1)).center());
    grid.RowMoved(0, 3);
    EXPECT_EQ(Rows(grid), "2:b 3:c 1:a");
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(moved.size(), 1);
}

TEST(StationList, MarksLandmarksAndShowsTextEvenWithoutTheIcon) {
    QListWidget list;
    AddStationListItem(list, "東京", "1", false);
    AddStationListItem(list, "東京", "800000001", true);
    const auto draw = [&](int row, const QPixmap& icon) {
        QImage image(80, 18, QImage::Format_RGB32);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = image.rect();
        QPainter painter(&image);
        DrawStationListItem(painter, option, list.model()->index(row, 0), icon);
        painter.end();
        return image;
    };
    EXPECT_NE(draw(1, LoadLandmarkIcon()), draw(0, LoadLandmarkIcon()));
    EXPECT_EQ(draw(1, {}), draw(0, LoadLandmarkIcon()));
}

// A line too long for a narrow list is condensed to fit, as far as three quarters of its width, before it is cut.
TEST(ResultScrollLines, AreCondensedToFitBeforeTheyAreCut) {
    const QFont font = UiFont();
    const QString line = "   65.5km 1,560円";
    const int natural = QFontMetrics(font).horizontalAdvance(line);
    EXPECT_EQ(FittedLineFont(font, line, natural), font);
    for (const int width : {natural * 9 / 10, natural * 4 / 5}) {
        const QFont fitted = FittedLineFont(font, line, width);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(line), width) << width;
        EXPECT_GE(fitted.stretch(), 75) << width;
        EXPECT_EQ(fitted.family(), font.family());
    }
    EXPECT_EQ(FittedLineFont(font, line, natural / 2).stretch(), 75);
}

class ResultScrollList : public testing::Test {
protected:
    ResultScrollList() {
        list.resize(190, 150);
        list.BandColor = band;
        for (int n = 1; n <= 6; ++n)
            list.AddRow(n * 10, {"No.", "07:05"}, QString::number(n));
        list.show();
    }

    QColor BandOf(int row) { return list.viewport()->grab().toImage().pixelColor(150, list.RowRect(row).top() + 10); }

    const QColor band{168, 188, 222};
    TResultScrollList list;
};

TEST_F(ResultScrollList, ScrollsByOneRowOrJumps) {
    for (const auto& [row, position] : {std::pair{3, 70}, {2, 70}, {1, 0}, {4, 210}, {0, 210}, {7, 210}, {1, 0}}) {
        list.SelectRow(row);
        EXPECT_EQ(list.verticalScrollBar()->value(), position) << row;
    }
}

TEST_F(ResultScrollList, OnlyTheUsersChoiceIsSignalled) {
    QSignalSpy selections(&list, &TResultScrollList::OnSelect);
    QSignalSpy doubleClicks(&list, &TResultScrollList::OnDblClick);
    list.SelectRow(1);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(selections.size(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(2).center());
    EXPECT_EQ(list.GetSelectedData(), 20);
    EXPECT_EQ(BandOf(1), band);
    EXPECT_EQ(BandOf(2), kAccentColor);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(selections, (QList<QVariantList>{{2}, {3}}));

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(2).center());
    ASSERT_TRUE(WaitUntil([&] { return doubleClicks.size() == 1; }));
    EXPECT_EQ(list.SelectedIndex(), 2);
}

TEST_F(ResultScrollList, UpdateKeepsDataAndClearForgetsTheSelection) {
    list.SelectRow(5);
    list.UpdateRow(5, {"new"}, "sub");
    list.UpdateRow(7, {"none"}, "none");
    EXPECT_EQ(list.GetRowKey(5), "sub");
    EXPECT_EQ(list.GetRowKey(7), "");
    EXPECT_EQ(list.GetSelectedData(), 50);
    list.Clear();
    list.AddRow(1, {}, "first");
    EXPECT_EQ(list.GetSelectedData(), 0);
    EXPECT_EQ(list.RowRect(1).top(), 0);
}

} // namespace
} // namespace norvel
