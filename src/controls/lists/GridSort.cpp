#include "controls/lists/GridSort.h"

#include <algorithm>
#include <numeric>

#include "controls/lists/Grid.h"
#include "platform/Codec.h"

namespace norvel {
namespace {

constexpr char kAscendingMark[] = "△";
constexpr char kDescendingMark[] = "▽";

std::vector<int> PresentOrder(const QTableWidget& grid) {
    std::vector<int> order(static_cast<size_t>(grid.rowCount()));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

std::optional<qlonglong> CellNumber(const QTableWidget& grid, int row, int column) {
    bool ok = false;
    const qlonglong number = GridCell(grid, row, column).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

void SortGridRows(QTableWidget& grid, int column, bool ascending, TSortKind kind, int secondaryColumn) {
    std::vector<int> order = PresentOrder(grid);
    QList<std::pair<qsizetype, QByteArray>> keys;
    for (const int row : order) {
        QString text = GridCell(grid, row, column);
        if (const auto number = CellNumber(grid, row, secondaryColumn))
            text += QString::number(*number).rightJustified(2);
        const QByteArray bytes = EncodeCp932(kind == TSortKind::IgnoreCase ? text.toLower() : text);
        keys.append({kind == TSortKind::LengthThenText ? bytes.size() : 0, bytes});
    }
    std::ranges::stable_sort(order, [&](int a, int b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
    ReorderGridRows(grid, order);
}

void SortGridByNumber(QTableWidget& grid, int column) {
    std::vector<int> order = PresentOrder(grid);
    std::vector<std::pair<qlonglong, int>> numbered;
    for (const int row : order)
        if (const auto number = CellNumber(grid, row, column))
            numbered.emplace_back(*number, row);
    std::ranges::sort(numbered);
    auto next = numbered.begin();
    for (int& row : order)
        if (CellNumber(grid, row, column))
            row = (next++)->second;
    ReorderGridRows(grid, order);
}

void ToggleGridSortMark(QTableWidget& grid, int column, QStringList& directions, TSortKind kind, int secondaryColumn) {
    if (column < 0 || column >= grid.columnCount())
        return;
    if (directions.size() <= column)
        directions.resize(column + 1);
    const bool ascending = directions[column] == "D";
    directions[column] = ascending ? "A" : "D";
    ClearGridSortMarks(grid);
    if (QTableWidgetItem* heading = grid.horizontalHeaderItem(column))
        heading->setText(heading->text() + (ascending ? kAscendingMark : kDescendingMark));
    SortGridRows(grid, column, ascending, kind, secondaryColumn);
}

void ClearGridSortMarks(QTableWidget& grid) {
    for (int column = 0; column < grid.columnCount(); ++column)
        if (QTableWidgetItem* heading = grid.horizontalHeaderItem(column))
            heading->setText(heading->text().remove(kAscendingMark).remove(kDescendingMark));
}

} // namespace norvel
