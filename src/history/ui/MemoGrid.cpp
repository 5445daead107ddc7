#include "history/ui/MemoGrid.h"

#include "controls/Theme.h"
#include "controls/lists/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace norvel {
namespace {

constexpr QColor kFirstFareColor{192, 192, 192};
constexpr int kCellPadding = 10;

/// How a column looks at first.
struct TColumnLook {
    const char* Caption;
    int Width;
    Qt::AlignmentFlag Alignment;
};
constexpr TColumnLook kColumns[] = {
    {"ﾁｪｯｸ", 40, Qt::AlignHCenter},       {"年月日", 78, Qt::AlignHCenter},   {"候補", 42, Qt::AlignHCenter},
    {"乗車時刻", 64, Qt::AlignHCenter},   {"下車時刻", 64, Qt::AlignHCenter}, {"　　　　　　経路", 198, Qt::AlignLeft},
    {"距離", 54, Qt::AlignHCenter},       {"往復", 42, Qt::AlignHCenter},     {"料金１", 78, Qt::AlignRight},
    {"　　　備考１", 100, Qt::AlignLeft}, {"料金２", 78, Qt::AlignRight},     {"　　備考２", 100, Qt::AlignLeft},
    {"料金３", 78, Qt::AlignRight},       {"　　備考３", 100, Qt::AlignLeft},
};

/// Draws a cell's tick box in its middle.
class TCentredBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.state &= ~QStyle::State_HasFocus;
        const bool hasBox = cell.features & QStyleOptionViewItem::HasCheckIndicator;
        const QStyle* style = cell.widget->style();
        const QSize boxSize = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, cell.widget).size();
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        if (!hasBox)
            return;
        cell.rect = QStyle::alignedRect(cell.direction, Qt::AlignCenter, boxSize, cell.rect);
        cell.state |= cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &cell, painter, cell.widget);
    }
};

QStringList CellTexts(const TMemoRow& row) {
    const TExpenseEntry& entry = row.Entry;
    QStringList texts{QString(),       row.DateText(), QString::number(entry.Candidate), row.BoardText(),
                      row.LeaveText(), entry.Route,    entry.Distance + " Km",           QString()};
    for (size_t index = 0; index < entry.Fares.size(); ++index)
        texts << row.FareYenText(index) << entry.Fares[index].Note;
    return texts;
}

} // namespace

TMemoGrid::TMemoGrid() {
    setObjectName("LogDataGrid");
    setFont(FixedFont());
    QStringList captions;
    for (const TColumnLook& column : kColumns)
        captions << column.Caption;
    SetUpGrid(*this, captions);
    for (int column = 0; column < columnCount(); ++column) {
        setColumnWidth(column, kColumns[column].Width);
        horizontalHeaderItem(column)->setTextAlignment(kColumns[column].Alignment | Qt::AlignVCenter);
    }
    setItemDelegate(new TCentredBoxDelegate(this));
    setSelectionMode(ExtendedSelection);
    setShowGrid(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(this, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (column == Tick)
            emit TickToggleRequested(row);
        else if (column == RoundTrip)
            emit RoundTripToggleRequested(row);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row) {
        if (SelectedRows().isEmpty())
            selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column != Tick)
            emit EditRequested();
    });
}

void TMemoGrid::SetRows(TMemoRows rows, const QStringList& selectedKeys) {
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    rows_ = std::move(rows);
    selectionModel()->clear();
    setRowCount(static_cast<int>(rows_.size()));
    QItemSelection selection;
    int current = -1;
    qsizetype currentRank = selectedKeys.size();
    for (int index = 0; index < rowCount(); ++index) {
        ShowRow(index);
        const qsizetype rank = selectedKeys.indexOf(rows_[index].Entry.Key);
        if (rank < 0)
            continue;
        selection.select(model()->index(index, 0), model()->index(index, columnCount() - 1));
        if (rank < currentRank) {
            current = index;
            currentRank = rank;
        }
    }
    if (current >= 0) {
        selectionModel()->setCurrentIndex(model()->index(current, Tick), QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    WidenForNumbers();
    updateGeometries();
    verticalScrollBar()->setValue(scrolled.y());
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
        setFocus();
    }
    horizontalScrollBar()->setValue(scrolled.x());
}

void TMemoGrid::SetRow(int index, const TMemoRow& row) {
    rows_.at(index) = row;
    ShowRow(index);
}

void TMemoGrid::ShowRow(int index) {
    const TMemoRow& row = rows_[index];
    const QStringList texts = CellTexts(row);
    for (int column = 0; column < columnCount(); ++column) {
        auto* cell = new QTableWidgetItem(texts[column]);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setTextAlignment(kColumns[column].Alignment | Qt::AlignVCenter);
        if (column == Tick || column == RoundTrip)
            cell->setCheckState((column == Tick ? row.Entry.Ticked : row.Entry.RoundTrip) ? Qt::Checked
                                                                                          : Qt::Unchecked);
        if (column == Fare1 || column == Note1)
            cell->setBackground(kFirstFareColor);
        setItem(index, column, cell);
    }
}

// A number that is cut off is worse than a wider column.
void TMemoGrid::WidenForNumbers() {
    for (const int column : {Date, Distance, Fare1, Fare2, Fare3}) {
        int width = columnWidth(column);
        for (int row = 0; row < rowCount(); ++row)
            width = std::max(width, fontMetrics().horizontalAdvance(item(row, column)->text()) + kCellPadding);
        setColumnWidth(column, width);
    }
}

QList<int> TMemoGrid::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::ranges::sort(rows);
    return rows;
}

QStringList TMemoGrid::SelectedKeys() const {
    QStringList keys;
    for (const int index : SelectedRows())
        keys << rows_[index].Entry.Key;
    if (const int current = currentRow(); current >= 0 && selectionModel()->isRowSelected(current))
        keys.move(keys.indexOf(rows_[current].Entry.Key), 0);
    return keys;
}

bool TMemoGrid::Lists(const QString& key) const {
    return std::ranges::any_of(rows_, [&](const TMemoRow& row) { return row.Entry.Key == key; });
}

void TMemoGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentRow() >= 0)
        emit TickToggleRequested(currentRow());
    else
        QTableWidget::keyPressEvent(event);
}

} // namespace norvel
