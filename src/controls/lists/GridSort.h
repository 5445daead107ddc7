#pragma once

#include <QStringList>

class QTableWidget;

namespace norvel {

/// How the texts of a column are compared, in code page 932.
enum class TSortKind {
    LengthThenText, ///< numbers of different widths sort by value
    IgnoreCase,
};

/// A whole number in the secondary column breaks ties; this stands for none.
inline constexpr int kNoSecondaryColumn = -1;

/// Sorts whole rows by a column; equal rows keep their order.
void SortGridRows(QTableWidget& grid, int column, bool ascending, TSortKind kind,
                  int secondaryColumn = kNoSecondaryColumn);

/// Sorts ascending by the whole number in a column; rows without one stay where they are.
void SortGridByNumber(QTableWidget& grid, int column);

/// A click on a heading. `directions` holds "A" or "D" for each column's last sort: after "D" the column is sorted
/// ascending and marked "△", otherwise descending and marked "▽". The other headings lose their marks.
void ToggleGridSortMark(QTableWidget& grid, int column, QStringList& directions, TSortKind kind,
                        int secondaryColumn = kNoSecondaryColumn);

void ClearGridSortMarks(QTableWidget& grid);

} // namespace norvel
