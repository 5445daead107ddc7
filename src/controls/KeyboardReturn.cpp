#include "controls/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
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
        const QEvent::Type type = event->type();
        if ((type != QEvent::Hide && type != QEvent::WindowActivate) || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        if (type == QEvent::WindowActivate) {
            Remember(window);
            return false;
        }
        // A window that the desktop hides, as when it is minimised, leaves the keyboard where the desktop puts it.
        if (event->spontaneous())
            return false;
        // Hiding has already made no window active, but the desktop still has the keyboard on this one. Or the
        // owner counts as active already while this window's own activation is still on its way.
        const bool hadKeyboard = window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
        QWidget* owner = OwnerWindow(*window);
        // A window that belongs to no other gives the keyboard to the one that had it before.
        if (!owner && hadKeyboard)
            owner = Previous(*window);
        if (owner && (hadKeyboard || QApplication::activeWindow() == owner) && owner->isVisible() &&
            !owner->isMinimized())
            owner->activateWindow();
        return false;
    }

private:
    void Remember(QWidget* window) {
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return;
        recent_.removeIf([window](const QPointer<QWidget>& each) { return each.isNull() || each == window; });
        recent_.append(window);
    }

    /// The window that had the keyboard last before `window` and can take it.
    QWidget* Previous(const QWidget& window) const {
        for (auto each = recent_.crbegin(); each != recent_.crend(); ++each) {
            QWidget* candidate = *each;
            if (candidate && candidate != &window && candidate->isVisible() && !candidate->isMinimized())
                return candidate;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> recent_;
};

} // namespace

void ReturnKeyboardOnClose() {
    if (qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TKeyboardReturn(qApp));
}

} // namespace norvel
