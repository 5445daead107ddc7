#include "controls/WindowMemory.h"

#include "foundation/settings/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>

namespace norvel {

TWindowMemory::TWindowMemory(QWidget& window, const TFolders& folders, QString prefix, QString stateKey,
                             QSize defaultSize)
    : window_(window), prefix_(std::move(prefix)), stateKey_(std::move(stateKey)) {
    // The place is that of the frame, whose caption the window's size leaves out.
    const int caption = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const TWindowPlacement placement = ReadPlacement(folders, prefix_, stateKey_, defaultSize,
                                                     window.screen()->availableGeometry().adjusted(0, 0, 0, -caption));
    window.resize(placement.Bounds.size());
    window.move(placement.Bounds.topLeft());
    bounds_ = {placement.Bounds.topLeft(), window.size()};
    if (placement.Maximized)
        window.setWindowState(Qt::WindowMaximized);
    window.installEventFilter(this);
}

TSettingValues TWindowMemory::Values() const {
    const char* state = window_.isMinimized() ? "1" : window_.isMaximized() ? "2" : "0";
    return {{prefix_ + "Left", QString::number(bounds_.left())},
            {prefix_ + "Top", QString::number(bounds_.top())},
            {prefix_ + "Width", QString::number(bounds_.width())},
            {prefix_ + "Height", QString::number(bounds_.height())},
            {stateKey_, state}};
}

bool TWindowMemory::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // The desktop may report the new size before it reports that the window is maximised.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (window_.isVisible() && !window_.isMinimized() && !window_.isMaximized())
                    bounds_ = {window_.pos(), window_.size()};
            },
            Qt::QueuedConnection);
    }
    return false;
}

void BringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void PlaceBesideOwner(QWidget& window, const QWidget& owner) {
    // The desktop frames the new window as it framed its owner; without a window manager neither has a frame.
    const QRect outer = owner.frameGeometry();
    const QRect inner = owner.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect placed =
        PlaceBeside(outer, frame, window.size(), window.minimumSize().expandedTo(window.minimumSizeHint()),
                    owner.screen()->availableGeometry());
    window.resize(placed.size().shrunkBy(frame));
    window.move(placed.topLeft());
}

} // namespace norvel
