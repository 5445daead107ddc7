#pragma once

#include <QTableWidget>

namespace norvel {

/// Grids are QTableWidgets. Their headings stand in the horizontal header, so row 0 is the first row of data.

/// Makes `grid` a read-only, striped list of whole rows under `headings`, its last column filling the width.
void SetUpGrid(QTableWidget& grid, const QStringList& headings);

void AppendGridRow(QTableWidget& grid, const QStringList& cells);
void SetGridCell(QTableWidget& grid, int row, int column, const QString& text);
/// Empty for a cell that does not exist.
QString GridCell(const QTableWidget& grid, int row, int column);

/// A grid whose owner can move rows.
class TGridMV : public QTableWidget {
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;

    /// Moves row `from` so that it becomes row `to`, selects it and emits OnRowMoved.
    void RowMoved(int from, int to);
    /// Lets the user drag rows (default: no). A drag only emits RowDragged; the owner decides whether the row moves.
    void SetRowDragging(bool allowed) { rowDragging_ = allowed; }

signals:
    void OnRowMoved(int from, int to);
    void RowDragged(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool rowDragging_ = false;
    int dragRow_ = -1;
};

/// Rearranges whole rows: new row n is the old row order[n]. The selection stays at its place.
void ReorderGridRows(QTableWidget& grid, const std::vector<int>& order);

} // namespace norvel
