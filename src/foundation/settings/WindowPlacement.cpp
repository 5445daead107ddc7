#include "foundation/settings/WindowPlacement.h"

#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Numbers.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr QSize kMainWindowSize(800, 600);
constexpr QSize kLineTimetableSize(640, 480);
constexpr char kMaximized[] = "2";

// A place kept from a larger screen or a larger scale would leave the window hanging over an edge: it moves in as
// far as it fits. A window larger than the area keeps its place.
int KeepAlong(int position, int length, int areaStart, int areaLength) {
    return length > areaLength ? position : std::clamp(position, areaStart, areaStart + areaLength - length);
}

int PlaceAlong(const QString& stored, int length, int areaStart, int areaLength) {
    const std::optional<int> position = ParseInt(stored);
    if (!position)
        return (areaLength - length) / 2;
    return KeepAlong(*position > areaStart + areaLength ? areaLength / 2 : *position, length, areaStart, areaLength);
}

} // namespace

TWindowPlacement ReadPlacement(const TFolders& folders, const QString& prefix, const QString& stateKey, QSize size,
                               const QRect& workArea) {
    size = {ParseIntOr(ReadSetting(folders, prefix + "Width"), size.width()),
            ParseIntOr(ReadSetting(folders, prefix + "Height"), size.height())};
    const QPoint position =
        PlaceWindow(ReadSetting(folders, prefix + "Left"), ReadSetting(folders, prefix + "Top"), size, workArea);
    return {QRect(position, size), ReadSetting(folders, stateKey) == kMaximized};
}

QRect KeepInWorkArea(const QRect& bounds, const QRect& workArea) {
    return {QPoint(KeepAlong(bounds.left(), bounds.width(), workArea.left(), workArea.width()),
                   KeepAlong(bounds.top(), bounds.height(), workArea.top(), workArea.height())),
            bounds.size()};
}

QRect PlaceBeside(const QRect& owner, const QMargins& frame, QSize size, QSize minimum, const QRect& workArea) {
    const QSize least = minimum.grownBy(frame);
    const QSize wanted = size.grownBy(frame).boundedTo(workArea.size()).expandedTo(least);
    QRect bounds(QPoint(owner.right() + 1, owner.top()), wanted);
    if (bounds.right() > workArea.right())
        bounds.moveCenter(owner.center());
    // Along an axis that even the least size overfills, the window begins where the area does: its caption and its
    // first inputs stay within reach.
    return {
        QPoint(
            KeepAlong(bounds.left(), std::min(wanted.width(), workArea.width()), workArea.left(), workArea.width()),
            KeepAlong(bounds.top(), std::min(wanted.height(), workArea.height()), workArea.top(), workArea.height())),
        wanted};
}

QPoint PlaceWindow(const QString& storedLeft, const QString& storedTop, QSize size, const QRect& workArea) {
    return {PlaceAlong(storedLeft, size.width(), workArea.left(), workArea.width()),
            PlaceAlong(storedTop, size.height(), workArea.top(), workArea.height())};
}

TMainWindowLayout ReadMainWindowLayout(const TFolders& folders, const QRect& workArea, QSize screen,
                                       int captionHeight) {
    TMainWindowLayout layout;
    layout.SplitterTop = ReadSetting(folders, "SplitterTop");
    if (layout.SplitterTop.isEmpty()) {
        const QPoint centred = PlaceWindow({}, {}, kMainWindowSize, workArea);
        layout.Window.Bounds = QRect(QPoint(std::max(centred.x(), 0), std::max(centred.y(), 0)), kMainWindowSize);
        return layout;
    }
    layout.Window = ReadPlacement(folders, {}, "WindowState", kMainWindowSize, workArea);
    QRect& bounds = layout.Window.Bounds;
    if (screen.width() < kMainWindowSize.width())
        bounds.moveLeft(std::max(bounds.left(), 0));
    if (screen.height() < kMainWindowSize.height())
        bounds.moveTop(std::max(bounds.top(), -captionHeight));
    layout.SpaLeft = std::max(ParseIntOr(ReadSetting(folders, "SpaLeft"), 0), layout.SpaLeft);
    layout.AreaMatchHeight = ParseIntOr(ReadSetting(folders, "AreaMatchHeight"), layout.AreaMatchHeight);
    return layout;
}

TWindowPlacement ReadLineTimetablePlacement(const TFolders& folders, const QRect& workArea) {
    return ReadPlacement(folders, "LineTt", "LineTtWState", kLineTimetableSize, workArea);
}

bool WriteLineTimetablePlacement(const TFolders& folders, const TWindowPlacement& placement) {
    return WriteSettings(folders, {
                                      {"LineTtLeft", QString::number(placement.Bounds.left())},
                                      {"LineTtTop", QString::number(placement.Bounds.top())},
                                      {"LineTtWidth", QString::number(placement.Bounds.width())},
                                      {"LineTtHeight", QString::number(placement.Bounds.height())},
                                      {"LineTtWState", placement.Maximized ? kMaximized : "0"},
                                  });
}

} // namespace norvel
