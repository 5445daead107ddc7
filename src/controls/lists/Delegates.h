#pragma once

#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;

namespace norvel {

/// The item data of a candidate list: the entry's code (text), and whether that is no station's code (bool).
inline constexpr int kCodeRole = Qt::UserRole;
inline constexpr int kLandmarkRole = Qt::UserRole + 1;

/// A row of a list: white and grey in turn, highlighted when selected, with grey text when the list is disabled.
void DrawStripedListItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);

/// The same for a cell of a grid, where the whole current row is highlighted.
void DrawStripedGridCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);

/// A row of a candidate list: the text stands right of the place for `landmarkIcon`, which only landmarks show.
void DrawStationListItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         const QPixmap& landmarkIcon);

/// "landmark.bmp" at 13 by 13; null when it is missing.
QPixmap LoadLandmarkIcon();

/// Appends a candidate to a list that is drawn by a TStationListDelegate.
QListWidgetItem* AddStationListItem(QListWidget& list, const QString& text, const QString& code, bool isLandmark);

/// Stripes a list or a grid: view->setItemDelegate(new TStripedDelegate(view)).
class TStripedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Draws a candidate list with DrawStationListItem.
class TStationListDelegate : public QStyledItemDelegate {
public:
    explicit TStationListDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap landmarkIcon_;
};

} // namespace norvel
