#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPixmap>
#include <optional>
#include <vector>

namespace norvel {

/// One row of a TResultScrollList.
struct TResultDetail {
    int Data = 0; ///< the owner's value
    QStringList Lines;
    QString Key; ///< the owner's text
    QPixmap BadgeBitmap;
    int TextIndent = 0; ///< the room for the badge; with 0 no badge is shown
    QList<QColor> LineColors;
    std::optional<QColor> BandColor; ///< behind the first line
};

/// The font that draws a line of a row within `width`: `font` itself, or the same condensed where the line is wider,
/// down to three quarters of its width; a line that is wider still is cut with an ellipsis.
QFont FittedLineFont(const QFont& font, const QString& line, int width);

/// A vertical list of framed rows of several lines: the found routes, the saved timetables. Rows count from 1.
class TResultScrollList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TResultScrollList(QWidget* parent = nullptr);

    /// Set this before adding rows.
    int RowHeight = 70;
    /// The band of the rows added from now on.
    std::optional<QColor> BandColor;
    /// The colours of the lines of the next row only; a missing or invalid one is black.
    QList<QColor> PendingLineColors;

    void Clear();
    void AddRow(int value, const QStringList& lines, const QString& key, const QPixmap& badge = {}, int indent = 0);
    /// The row keeps its data and colours. Nothing happens when there is no such row.
    void UpdateRow(int index, const QStringList& lines, const QString& key, const QPixmap& badge = {}, int indent = 0);
    /// Highlights a row and scrolls it into view, without any signal. Nothing happens when there is no such row.
    void SelectRow(int index);

    const std::vector<TResultDetail>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    /// 0 when no row is highlighted.
    int SelectedIndex() const { return selected_; }
    int GetSelectedData() const;
    QString GetRowKey(int index) const;
    /// Where a row lies in the viewport, and the row at a point of the viewport (0 for none).
    QRect RowRect(int index) const;
    int RowAt(const QPoint& position) const;

signals:
    /// The user chose a row, by a click or by the Up or Down key.
    void OnSelect(int index);
    /// The user double-clicked a row. It comes from the event loop, so the receiver may refill the list.
    void OnDblClick(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool HasRow(int index) const { return index >= 1 && index <= RowCount(); }
    void Choose(int index);
    void LayoutRows();
    void PaintRow(QPainter& painter, int index) const;

    std::vector<TResultDetail> rows_;
    int selected_ = 0;
    int pressed_ = 0;
    int wheelRest_ = 0;
};

} // namespace norvel
