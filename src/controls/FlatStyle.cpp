#include "controls/FlatStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>

#include "controls/Theme.h"

namespace norvel {
namespace {

constexpr qreal kRadius = 3.5;
constexpr int kButtonHeight = 24;
constexpr int kInputHeight = 22;
constexpr int kRowHeight = 18;

void DrawRoundBox(QPainter* painter, const QRectF& rect, const QColor& face, const QColor& edge) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(edge);
    painter->setBrush(face);
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->restore();
}

void DrawButtonPanel(const QStyleOption& option, QPainter* painter) {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    const bool isDefault = button && button->features.testFlag(QStyleOptionButton::DefaultButton);
    QColor face = option.palette.button().color();
    QColor edge = kBorderColor;
    if (!(option.state & QStyle::State_Enabled)) {
        edge = kBorderColor.lighter(110);
    } else if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        face = kPaleAccentColor.darker(110);
        edge = kAccentColor;
    } else if (isDefault || (option.state & QStyle::State_MouseOver)) {
        face = kPaleAccentColor;
        edge = kAccentColor;
    } else if (option.state & QStyle::State_HasFocus) {
        edge = kAccentColor;
    }
    DrawRoundBox(painter, option.rect, face, edge);
}

/// The frame begins below the title.
void DrawGroupFrame(const QStyleOption& option, QPainter* painter, const QWidget* widget) {
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    const int top =
        group && (group->isCheckable() || !group->title().isEmpty()) ? group->fontMetrics().height() + 6 : 0;
    DrawRoundBox(painter, option.rect.adjusted(0, top, 0, 0), QColor(255, 255, 255, 110), kBorderColor);
}

void DrawHeaderSection(const QStyleOption& option, QPainter* painter) {
    const QRect& rect = option.rect;
    painter->fillRect(rect, QColor(226, 233, 244));
    painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, kBorderColor);
    painter->fillRect(rect.right(), rect.top() + 3, 1, rect.height() - 7, kBorderColor);
}

void DrawTab(const QStyleOptionTab& tab, QPainter* painter) {
    const bool selected = tab.state & QStyle::State_Selected;
    const QColor idle = tab.state & QStyle::State_MouseOver ? kPaleAccentColor : QColor(222, 229, 240);
    painter->save();
    painter->setClipRect(tab.rect.adjusted(0, 0, 0, selected ? 0 : -2));
    DrawRoundBox(painter, tab.rect.adjusted(0, selected ? 0 : 2, -1, 8), selected ? Qt::white : idle, kBorderColor);
    if (selected) {
        const QColor mark = tab.state & QStyle::State_Enabled ? kAccentColor : kBorderColor;
        painter->setClipRect(tab.rect.left(), tab.rect.top(), tab.rect.width(), 2);
        DrawRoundBox(painter, tab.rect.adjusted(0, 0, -1, 0), mark, mark);
    }
    painter->restore();
}

void DrawScrollArrow(QPainter* painter, const QRectF& rect, qreal degrees) {
    painter->save();
    painter->translate(rect.center());
    painter->rotate(degrees);
    painter->setPen(QPen(kMutedTextColor, 1.2));
    painter->drawPolyline(QPolygonF({{-3, 1.5}, {0, -1.5}, {3, 1.5}}));
    painter->restore();
}

void DrawScrollBar(const QStyle& style, const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) {
    const auto part = [&](QStyle::SubControl control) {
        return QRectF(style.subControlRect(QStyle::CC_ScrollBar, &bar, control, widget));
    };
    painter->save();
    painter->fillRect(bar.rect, QColor(245, 247, 250));
    painter->setRenderHint(QPainter::Antialiasing);
    if (bar.minimum < bar.maximum) {
        const qreal turn = bar.orientation == Qt::Horizontal ? -90 : 0;
        DrawScrollArrow(painter, part(QStyle::SC_ScrollBarSubLine), turn);
        DrawScrollArrow(painter, part(QStyle::SC_ScrollBarAddLine), turn + 180);
        painter->setPen(Qt::NoPen);
        painter->setBrush(bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken) ? kHeaderColor : kBorderColor);
        painter->drawRoundedRect(part(QStyle::SC_ScrollBarSlider).adjusted(3, 3, -3, -3), 4, 4);
    }
    painter->restore();
}

} // namespace

TFlatStyle::TFlatStyle() : QProxyStyle("Fusion") {}

// A list, grid or page that has the focus says so by its frame, as the buttons do by their ring.
bool TFlatStyle::ShowsFocusFrame(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    return area && area->hasFocus() && area->focusPolicy() != Qt::NoFocus && area->frameWidth() > 0;
}

void TFlatStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (qobject_cast<QAbstractScrollArea*>(widget))
        widget->installEventFilter(this);
}

void TFlatStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QAbstractScrollArea*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool TFlatStyle::eventFilter(QObject* watched, QEvent* event) {
    // The frame is painted by the area itself, which repaints only its contents when the focus comes or goes.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched))
            area->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

void TFlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    switch (element) {
    case PE_PanelButtonCommand:
        return DrawButtonPanel(*option, painter);
    case PE_FrameGroupBox:
        return DrawGroupFrame(*option, painter, widget);
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TFlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == CE_ShapedFrame && ShowsFocusFrame(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->save();
        painter->setPen(QPen(kFocusColor, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
        return;
    }
    if (element == CE_HeaderSection || element == CE_HeaderEmptyArea)
        return DrawHeaderSection(*option, painter);
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element == CE_TabBarTabShape && tab && tab->shape == QTabBar::RoundedNorth)
        return DrawTab(*tab, painter);
    // A list narrower than its choice shows it shortened with an ellipsis, not cut through a character.
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element == CE_ComboBoxLabel && box && !box->editable) {
        QStyleOptionComboBox shortened = *box;
        int room = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).width() - 2;
        if (!box->currentIcon.isNull())
            room -= box->iconSize.width() + 4;
        shortened.currentText = box->fontMetrics.elidedText(box->currentText, Qt::ElideRight, std::max(room, 0));
        return QProxyStyle::drawControl(element, &shortened, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TFlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar)
        return DrawScrollBar(*this, *bar, painter, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The suite's face has no leading, so controls that are sized by their text alone would be cramped.
QSize TFlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    const QSize natural = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
    case CT_PushButton:
        return (natural + QSize(8, 0)).expandedTo({0, kButtonHeight});
    case CT_TabBarTab:
        return natural.expandedTo({0, kButtonHeight + 2});
    case CT_LineEdit:
    case CT_ComboBox:
    case CT_SpinBox:
    case CT_MenuBarItem:
    case CT_HeaderSection:
        return natural.expandedTo({0, kInputHeight});
    case CT_ItemViewItem:
        return natural.expandedTo({0, kRowHeight});
    case CT_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const bool separator = item && item->menuItemType == QStyleOptionMenuItem::Separator;
        // Qt elides a menu item's text at the first pixel that its rounded width lacks, so give it room.
        return separator ? natural : (natural + QSize(8, 0)).expandedTo({0, kButtonHeight});
    }
    default:
        return natural;
    }
}

int TFlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* result) const {
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_ComboBox_Popup:
        return 0;
    case SH_Table_GridLineColor:
        return static_cast<int>(qRgb(219, 225, 235));
    default:
        return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

} // namespace norvel
