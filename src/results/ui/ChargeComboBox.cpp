#include "results/ui/ChargeComboBox.h"

#include "controls/Theme.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace norvel {
namespace {

void DrawOption(QPainter& painter, const QRect& rect, const TChargeOption& option) {
    painter.fillRect(rect, QColor(option.BrushColor));
    painter.setPen(QColor(option.FontColor));
    painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, option.Text);
}

/// Keeps the seat colours in the open list, and only frames the row under the cursor.
class TChargeDelegate : public QStyledItemDelegate {
public:
    TChargeDelegate(std::vector<TChargeOption> options, QObject* parent)
        : QStyledItemDelegate(parent), options_(std::move(options)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& style, const QModelIndex& index) const override {
        painter->save();
        painter->setFont(style.font);
        DrawOption(*painter, style.rect, options_.at(index.row()));
        if (style.state & QStyle::State_Selected) {
            painter->setPen(kFocusColor);
            painter->drawRect(style.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& style, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(style, index).width(), style.fontMetrics.height() + 6};
    }

private:
    std::vector<TChargeOption> options_;
};

} // namespace

TChargeComboBox::TChargeComboBox(const TChargeChooser& chooser, int pixelSize) : options_(chooser.Options) {
    setObjectName("ChargeComboBox");
    setAccessibleName("料金");
    setFont(FixedFont(pixelSize));
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new TChargeDelegate(options_, this));
    for (const TChargeOption& option : options_)
        addItem(option.Text, option.ChargeIndex);
    setCurrentIndex(findData(chooser.Selected));
    view()->window()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int row) { emit OnSelect(itemData(row).toInt()); });
}

void TChargeComboBox::CloseDropDown() {
    hidePopup();
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->focusPolicy() != Qt::NoFocus)
            return ancestor->setFocus();
    }
}

bool TChargeComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QComboBox::eventFilter(watched, event);
    CloseDropDown();
    return true;
}

void TChargeComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Backspace)
        QComboBox::keyPressEvent(event);
}

void TChargeComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    if (currentIndex() < 0)
        return;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxArrow, this);
    DrawOption(painter, QRect(2, 2, arrow.left() - 2, height() - 4), options_.at(currentIndex()));
}

/// The wheel scrolls the pane; it must not change the fare on the way.
void TChargeComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace norvel
