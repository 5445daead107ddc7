#pragma once

#include "platform/Folders.h"

#include <QMargins>
#include <QRect>
#include <QString>

namespace norvel {

/// Where and how a window opens.
struct TWindowPlacement {
    QRect Bounds;
    bool Maximized = false;
};

/// The position for a stored one: centred when the text is no number, mid-screen when it lies beyond the work area,
/// and moved in so far as the window fits where it would hang over an edge (`KeepInWorkArea`).
QPoint PlaceWindow(const QString& storedLeft, const QString& storedTop, QSize size, const QRect& workArea);

/// `bounds` moved so that the window lies within `workArea`, along each axis where it fits.
QRect KeepInWorkArea(const QRect& bounds, const QRect& workArea);

/// The frame of a window of `size` (`minimum` at least) that belongs to the window whose frame is `owner`: to the
/// right of it where the work area has room, otherwise centred over it. The desktop draws `frame` around the window,
/// as it does around its owner. A window larger than the work area becomes as small as the area, though not below
/// `minimum`; the frame lies wholly within the area, or, when even the least size cannot, begins at its top left.
QRect PlaceBeside(const QRect& owner, const QMargins& frame, QSize size, QSize minimum, const QRect& workArea);

/// Reads the keys `prefix` + "Left", "Top", "Width" and "Height"; `size` is the default.
TWindowPlacement ReadPlacement(const TFolders& folders, const QString& prefix, const QString& stateKey, QSize size,
                               const QRect& workArea);

/// What the route finder remembers of its main window.
struct TMainWindowLayout {
    TWindowPlacement Window;
    QString SplitterTop; ///< empty until the window has been closed once
    int SpaLeft = 200;   ///< width of the search panel
    int AreaMatchHeight = 90;
};

/// `screen` and `captionHeight` matter only on screens smaller than 800 x 600.
TMainWindowLayout ReadMainWindowLayout(const TFolders& folders, const QRect& workArea, QSize screen, int captionHeight);

/// The window that lists the stops of one train.
TWindowPlacement ReadLineTimetablePlacement(const TFolders& folders, const QRect& workArea);
bool WriteLineTimetablePlacement(const TFolders& folders, const TWindowPlacement& placement);

} // namespace norvel
