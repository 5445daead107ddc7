#include "controls/WindowPlaces.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace norvel {
namespace {

constexpr char kName[] = "WindowPlaces";
constexpr char kPlaceProperty[] = "norvelHiddenAt";
constexpr char kFitProperty[] = "norvelFitUntilFramed";

bool IsPlaced(const QWidget& window) {
    return window.isWindow() && (window.windowType() == Qt::Window || window.windowType() == Qt::Dialog) &&
           !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

/// Along one axis: where a frame of `length` begins so that it lies within the area, or begins where the area does
/// when it is the longer, so that its caption and first controls stay within reach.
int FitAlong(int start, int length, int areaStart, int areaLength) {
    return length >= areaLength ? areaStart : std::clamp(start, areaStart, areaStart + areaLength - length);
}

/// A window whose frame does not fit the work area of its screen becomes smaller, down to its least size, and moves in
/// so that the whole frame, its caption first, is on the screen.
void FitOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen || !IsPlaced(window))
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QSize size = inside.size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window.minimumSize());
    const QSize outer = size.grownBy(margins);
    const QPoint at(FitAlong(frame.left(), outer.width(), area.left(), area.width()),
                    FitAlong(frame.top(), outer.height(), area.top(), area.height()));
    if (size != inside.size())
        window.resize(size);
    if (at != frame.topLeft())
        window.move(at);
}

class TWindowPlaces : public QObject {
public:
    explicit TWindowPlaces(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The window manager frames a window some time after it is shown: the frame is known when it has moved it.
        if ((type == QEvent::Move || type == QEvent::Resize) && event->spontaneous()) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && window->property(kFitProperty).toBool()) {
                if (window->frameGeometry() != window->geometry())
                    window->setProperty(kFitProperty, false);
                FitLater(*window);
            }
            return false;
        }
        if ((type != QEvent::Hide && type != QEvent::Show) || event->spontaneous())
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() ||
            (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) ||
            (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return false;
        if (type == QEvent::Hide) {
            window->setProperty(kPlaceProperty, window->geometry());
        } else {
            if (const QVariant place = window->property(kPlaceProperty); place.isValid()) {
                // The same rectangle again: what the window manager is told now is the inside, every time.
                if (window->geometry() == place.toRect())
                    window->setGeometry(place.toRect());
            }
            // A place kept from a larger screen, or a size that the screen cannot hold with the frame around it.
            window->setProperty(kFitProperty, true);
            FitLater(*window);
        }
        return false;
    }

private:
    static void FitLater(QWidget& window) {
        QTimer::singleShot(0, &window, [window = QPointer<QWidget>(&window)] {
            if (window && window->isVisible())
                FitOnScreen(*window);
        });
    }
};

} // namespace

void KeepWindowPlaces() {
    if (qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TWindowPlaces(qApp));
}

} // namespace norvel
