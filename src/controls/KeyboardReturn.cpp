#include "controls/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace norvel {
namespace {

constexpr char kName[] = "KeyboardReturn";

/// The window that `window` stands over, else that of its parent; none for a main window.
QWidget* OwnerWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (const QWindow* below = handle ? handle->transientParent() : nullptr) {
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate->windowHandle() == below)
                return candidate;
    }
    return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

class TKeyboardReturn : public QObject {
public:
    explicit TKeyboardReturn(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window that the desktop hides, as when it is minimised, leaves the keyboard where the desktop puts it.
        if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType())
            return false;
        const auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        // Hiding has already made no window active, but the desktop still has the keyboard on this one. Or the
        // owner counts as active already while this window's own activation is still on its way.
        QWidget* owner = OwnerWindow(*window);
        const bool hadKeyboard = window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
        if (owner && (hadKeyboard || QApplication::activeWindow() == owner) && owner->isVisible() &&
            !owner->isMinimized())
            owner->activateWindow();
        return false;
    }
};

} // namespace

void ReturnKeyboardOnClose() {
    if (qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TKeyboardReturn(qApp));
}

} // namespace norvel
