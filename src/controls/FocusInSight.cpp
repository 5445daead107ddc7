#include "controls/FocusInSight.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>

namespace norvel {
namespace {

/// Focus that the user or the program moves on purpose, as opposed to focus that comes back on its own.
bool MovesOnPurpose(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

TFocusInSight::TFocusInSight(QScrollArea& area, TBringOther bringOther)
    : QObject(&area), area_(area), bringOther_(std::move(bringOther)) {
    qApp->installEventFilter(this);
}

bool TFocusInSight::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    if (!area_.isAncestorOf(control) || !MovesOnPurpose(static_cast<QFocusEvent*>(event)->reason()))
        return false;
    if (area_.widget() && area_.widget()->isAncestorOf(control))
        area_.ensureWidgetVisible(control);
    else if (bringOther_)
        bringOther_(*control);
    return false;
}

} // namespace norvel
