#include "mainwindow/route/ui/RouteInputControls.h"

#include <QKeyEvent>
#include <QPainter>

namespace norvel {
namespace {

constexpr QColor kFrameColor{127, 157, 185};
constexpr QColor kFocusedFrameColor{247, 150, 70};
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

} // namespace

void TRouteStationEdit::paintEvent(QPaintEvent* event) {
    TStationEdit::paintEvent(event);
    if (!isEnabled())
        return;
    const qreal width = hasFocus() ? 2 : 1;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? kFocusedFrameColor : kFrameColor, width));
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 2, 2);
}

TCarryingTimeEdit::TCarryingTimeEdit(QWidget* parent) : QTimeEdit(parent) {
    setDisplayFormat("HH:mm");
}

void TCarryingTimeEdit::stepBy(int steps) {
    const Section section = currentSection() == MinuteSection ? MinuteSection : HourSection;
    interpretText();
    setTime(time().addSecs(steps * (section == MinuteSection ? kSecondsPerMinute : kSecondsPerHour)));
    setSelectedSection(section);
}

void TCarryingTimeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        stepBy(event->key() == Qt::Key_Plus ? 1 : -1);
    else
        QTimeEdit::keyPressEvent(event);
}

} // namespace norvel
