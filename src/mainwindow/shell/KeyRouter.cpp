#include "mainwindow/shell/KeyRouter.h"

#include "mainwindow/shell/PageHost.h"
#include "server/run/RequestRunner.h"

#include <QApplication>
#include <QKeyEvent>

namespace norvel {

TKeyRouter::TKeyRouter(TPageHost& pages, TRequestRunner& runner) : pages_(pages), runner_(runner) {
    qApp->installEventFilter(this);
}

bool TKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key that a control ignores comes by again for each of its parents. Whether the desktop has called the
    // window active does not matter: without a window manager it may never do so, and the keys still arrive.
    const QWidget* window = pages_.window();
    const QWidget* focused = window->focusWidget();
    if (watched != (focused && focused->isEnabled() ? focused : window))
        return false;
    return FormKeyDwn(*static_cast<QKeyEvent*>(event));
}

bool TKeyRouter::FormKeyDwn(const QKeyEvent& event) {
    const int key = event.key();
    if (runner_.IsRequestRunning()) {
        if (key == Qt::Key_Escape)
            runner_.CancelSearch();
        return key == Qt::Key_Escape;
    }

    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers == Qt::ControlModifier || ctrlShift))
        CycleFocusZone(ctrlShift ? -1 : 1);
    else if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && ctrlShift)
        pages_.CycleMainPage(key == Qt::Key_PageUp ? -1 : 1);
    else if (key == Qt::Key_E && modifiers == Qt::AltModifier)
        pages_.window()->close();
    else if (key == Qt::Key_F5 || (key == Qt::Key_R && modifiers == Qt::ControlModifier))
        pages_.ActivePage().Commands().Run(TCommand::SearchExec);
    else
        return pages_.ActivePage().HandleKey(event);
    return true;
}

void TKeyRouter::CycleFocusZone(int direction) {
    constexpr int kZones = 3;
    const QWidget* before = QApplication::focusWidget();
    int zone = static_cast<int>(FocusZoneOf(before));
    if (zone == static_cast<int>(TFocusZone::None))
        return;
    // A zone that has nothing to focus is passed over.
    for (int step = 1; step < kZones && QApplication::focusWidget() == before; ++step) {
        zone = (zone - 1 + direction + kZones) % kZones + 1;
        pages_.ActivePage().FocusZone(static_cast<TFocusZone>(zone));
    }
}

} // namespace norvel
