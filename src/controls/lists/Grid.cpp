#include "controls/lists/Grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <numeric>

#include "controls/lists/Delegates.h"

namespace norvel {
namespace {

constexpr int kRowHeight = 18;

} // namespace

void SetUpGrid(QTableWidget& grid, const QStringList& headings) {
    grid.setColumnCount(static_cast<int>(headings.size()));
    grid.setHorizontalHeaderLabels(headings);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid.setTabKeyNavigation(false);
    grid.setWordWrap(false);
    grid.setShowGrid(false);
    grid.setItemDelegate(new TStripedDelegate(&grid));
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void AppendGridRow(QTableWidget& grid, const QStringList& cells) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    for (int column = 0; column < grid.columnCount(); ++column)
        SetGridCell(grid, row, column, cells.value(column));
}

void SetGridCell(QTableWidget& grid, int row, int column, const QString& text) {
    if (row < 0 || row >= grid.rowCount() || column < 0 || column >= grid.columnCount())
        return;
    if (QTableWidgetItem* item = grid.item(row, column))
        item->setText(text);
    else
        grid.setItem(row, column, new QTableWidgetItem(text));
}

QString GridCell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

void ReorderGridRows(QTableWidget& grid, const std::vector<int>& order) {
    std::vector<QTableWidgetItem*> items(order.size());
    for (int column = 0; column < grid.columnCount(); ++column) {
        for (size_t row = 0; row < order.size(); ++row)
            items[row] = grid.takeItem(order[row], column);
        for (size_t row = 0; row < order.size(); ++row)
            if (items[row])
                grid.setItem(static_cast<int>(row), column, items[row]);
    }
    grid.viewport()->update();
}

void TGridMV::RowMoved(int from, int to) {
    if (from == to || qMin(from, to) < 0 || qMax(from, to) >= rowCount())
        return;
    std::vector<int> order(static_cast<size_t>(rowCount()));
    std::iota(order.begin(), order.end(), 0);
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    ReorderGridRows(*this, order);
    setCurrentCell(to, qMax(0, currentColumn()));
    emit OnRowMoved(from, to);
}

void TGridMV::mousePressEvent(QMouseEvent* event) {
    dragRow_ = rowDragging_ && event->button() == Qt::LeftButton ? rowAt(event->pos().y()) : -1;
    QTableWidget::mousePressEvent(event);
}

void TGridMV::mouseMoveEvent(QMouseEvent* event) {
    if (dragRow_ >= 0)
        viewport()->setCursor(rowAt(event->pos().y()) >= 0 ? Qt::DragMoveCursor : Qt::ArrowCursor);
    QTableWidget::mouseMoveEvent(event);
}

void TGridMV::mouseReleaseEvent(QMouseEvent* event) {
    const int from = std::exchange(dragRow_, -1);
    const int to = viewport()->rect().contains(event->pos()) ? rowAt(event->pos().y()) : -1;
    viewport()->unsetCursor();
    QTableWidget::mouseReleaseEvent(event);
    if (from >= 0 && to >= 0 && from != to)
        emit RowDragged(from, to);
}

} // namespace norvel
