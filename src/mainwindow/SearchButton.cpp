#include "mainwindow/SearchButton.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace norvel {
namespace {

constexpr int kHeight = 28;
constexpr int kGlyphSize = 18;
constexpr int kGlyphGap = 4;
constexpr QColor kCancelColor{196, 64, 52};

} // namespace

TSearchButton::TSearchButton(QWidget* parent) : QPushButton(parent) {
    setFont(UiFont(14, true));
    setFixedHeight(kHeight);
    setAutoDefault(true);
    SetCancelling(false);
}

void TSearchButton::SetCancelling(bool cancelling) {
    cancelling_ = cancelling;
    setText(cancelling ? "中断" : "検索");
}

void TSearchButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled()) {
        const QColor face = cancelling_ ? kCancelColor : kAccentColor;
        painter.setBrush(face.darker(isDown() ? 140 : underMouse() ? 122 : 108));
        painter.setPen(hasFocus() ? QPen(kFocusColor, 2) : QPen(painter.brush(), 2));
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
    } else {
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
    }

    const QColor ink = isEnabled() ? QColor(Qt::white) : kDisabledTextColor;
    const int left = (width() - kGlyphSize - kGlyphGap - fontMetrics().horizontalAdvance(text())) / 2;
    GlyphIcon(cancelling_ ? "close" : "search", ink)
        .paint(&painter, QRect(left, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize));
    painter.setPen(ink);
    painter.drawText(rect().adjusted(left + kGlyphSize + kGlyphGap, 0, 0, 0), Qt::AlignVCenter, text());
}

} // namespace norvel
