#include "controls/lists/Delegates.h"

#include <QListWidget>
#include <QPainter>
#include <QTableView>

#include "controls/Pictures.h"

namespace norvel {
namespace {

constexpr int kIconSide = 13;
constexpr int kPadding = 3;

// Fills the row and writes its text `indent` pixels further in than usual.
void DrawRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool highlighted,
             const QColor& back, int indent = 0) {
    const bool enabled = option.state & QStyle::State_Enabled;
    painter.save();
    painter.fillRect(option.rect, !highlighted ? back : enabled ? kAccentColor : kPaleAccentColor);
    painter.setFont(option.font);
    painter.setPen(!enabled ? kDisabledTextColor : highlighted ? QColor(Qt::white) : QColor(Qt::black));
    const QRect box = option.rect.adjusted(kPadding + indent, 0, -kPadding, 0);
    const QString text = option.fontMetrics.elidedText(index.data().toString(), option.textElideMode, box.width());
    const Qt::Alignment alignment = (option.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    painter.drawText(box, static_cast<int>(alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

QColor StripeOf(const QModelIndex& index) {
    return index.row() % 2 == 1 ? kStripeColor : QColor(Qt::white);
}

} // namespace

void DrawStripedListItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    DrawRow(painter, option, index, option.state & QStyle::State_Selected, StripeOf(index));
}

void DrawStripedGridCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto* grid = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool selected = (option.state & QStyle::State_Selected) ||
                          (grid && grid->selectionModel()->rowIntersectsSelection(index.row()));
    DrawRow(painter, option, index, selected, StripeOf(index));
}

void DrawStationListItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         const QPixmap& landmarkIcon) {
    DrawRow(painter, option, index, option.state & QStyle::State_Selected, Qt::white, kIconSide);
    if (landmarkIcon.isNull() || !index.data(kLandmarkRole).toBool())
        return;
    const int top = option.rect.top() + (option.rect.height() - kIconSide) / 2;
    painter.drawPixmap(QRect(option.rect.left() + 1, top, kIconSide, kIconSide), landmarkIcon);
}

QPixmap LoadLandmarkIcon() {
    const QPixmap icon = LoadPicture("landmark.bmp");
    if (icon.isNull())
        return icon;
    return icon.scaled(QSize(kIconSide, kIconSide) * icon.devicePixelRatio(), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

QListWidgetItem* AddStationListItem(QListWidget& list, const QString& text, const QString& code, bool isLandmark) {
    auto* item = new QListWidgetItem(text);
    item->setData(kCodeRole, code);
    item->setData(kLandmarkRole, isLandmark);
    list.addItem(item);
    return item;
}

void TStripedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (qobject_cast<const QTableView*>(option.widget))
        DrawStripedGridCell(*painter, item, index);
    else
        DrawStripedListItem(*painter, item, index);
}

TStationListDelegate::TStationListDelegate(QObject* parent)
    : QStyledItemDelegate(parent), landmarkIcon_(LoadLandmarkIcon()) {}

void TStationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    DrawStationListItem(*painter, option, index, landmarkIcon_);
}

QSize TStationListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(kIconSide, 0);
}

} // namespace norvel
