#include "controls/WindowPlaces.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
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
constexpr char kAskedProperty[] = "norvelAskedFor";

bool IsPlaced(const QWidget& window) {
    return window.isWindow() && (window.windowType() == Qt::Window || window.windowType() == Qt::Dialog) &&
           !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

/// Along one axis: where a frame of `length` begins so that it lies within the area, or begins where the area does
/// when it is the longer, so that its caption and first controls stay within reach.
int FitAlong(int start, int length, int areaStart, int areaLength) {
    return length >= areaLength ? areaStart : std::clamp(start, areaStart, areaStart + areaLength - length);
}

/// A window whose frame, around the place that the program asked for, does not fit the work area of its screen becomes
/// smaller, down to its least size, and moves in so that the whole frame, its caption first, is on the screen. Where
/// the window system has since reported the window is not used: on its way into the frame a window manager may report
/// it where it stood before, at the screen's corner, and only then where it puts it.
void FitOnScreen(QWidget& window, const QRect& asked) {
    const QScreen* screen = QGuiApplication::screenAt(asked.center());
    if (!screen)
        screen = window.screen();
    if (!screen || !IsPlaced(window))
        return;
    const QRect area = screen->availableGeometry();
    // The frame is as wide wherever the window stands.
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QSize size = asked.size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window.minimumSize());
    const QSize outer = size.grownBy(margins);
    const QPoint askedFrame = asked.topLeft() - QPoint(margins.left(), margins.top());
    const QPoint at(FitAlong(askedFrame.x(), outer.width(), area.left(), area.width()),
                    FitAlong(askedFrame.y(), outer.height(), area.top(), area.height()));
    if (size != asked.size())
        window.resize(size);
    if (at != askedFrame)
        window.move(at);
}

class TWindowPlaces : public QObject {
public:
    explicit TWindowPlaces(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (!window || !window->isWindow() || !window->property(kFitProperty).toBool())
                return false;
            if (!event->spontaneous()) {
                // The program itself has moved or resized the window: that is the place it asks for.
                QRect asked = window->property(kAskedProperty).toRect();
                if (type == QEvent::Move)
                    asked.moveTopLeft(window->geometry().topLeft());
                else
                    asked.setSize(window->size());
                window->setProperty(kAskedProperty, asked);
                return false;
            }
            // The window manager frames a window some time after it is shown: the frame is known when it has moved it.
            if (window->frameGeometry() != window->geometry())
                window->setProperty(kFitProperty, false);
            FitLater(*window);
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
            window->setProperty(kFitProperty, false);
        } else {
            if (const QVariant place = window->property(kPlaceProperty); place.isValid()) {
                // The same rectangle again: what the window manager is told now is the inside, every time. Qt tells
                // the window system nothing where the place has not changed in its own eyes, but a window manager
                // may have given the withdrawn window back elsewhere, at the screen's corner: it hears the place by
                // way of a rectangle beside it.
                if (const QRect rect = place.toRect(); window->geometry() == rect) {
                    window->setGeometry(rect.translated(1, 0));
                    window->setGeometry(rect);
                }
            }
            // A place kept from a larger screen, or a size that the screen cannot hold with the frame around it.
            window->setProperty(kAskedProperty, window->geometry());
            window->setProperty(kFitProperty, true);
            FitLater(*window);
        }
        return false;
    }

private:
    static void FitLater(QWidget& window) {
        QTimer::singleShot(0, &window, [window = QPointer<QWidget>(&window)] {
            if (window && window->isVisible())
                FitOnScreen(*window, window->property(kAskedProperty).toRect());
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
