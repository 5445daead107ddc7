#include "controls/WindowPlaces.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace norvel {
namespace {

constexpr char kName[] = "WindowPlaces";
constexpr char kPlaceProperty[] = "norvelHiddenAt";

class TWindowPlaces : public QObject {
public:
    explicit TWindowPlaces(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Hide && type != QEvent::Show) || event->spontaneous())
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() ||
            (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) ||
            (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return false;
        if (type == QEvent::Hide) {
            window->setProperty(kPlaceProperty, window->geometry());
        } else if (const QVariant place = window->property(kPlaceProperty); place.isValid()) {
            // The same rectangle again: what the window manager is told now is the inside, every time.
            if (window->geometry() == place.toRect())
                window->setGeometry(place.toRect());
        }
        return false;
    }
};

} // namespace

void KeepWindowPlaces() {
    if (qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TWindowPlaces(qApp));
}

} // namespace norvel
