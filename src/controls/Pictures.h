#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <optional>

#include "controls/Theme.h"

namespace norvel {

/// Names the program folder, in which all pictures are looked for. ApplyTheme does this.
void SetPictureRoot(const QString& programFolder);

/// The picture `name` of the folder "bmp" ("walk.bmp", "noon/100.bmp"), magnified to `percent`, transparent around
/// its shape and as sharp as the screen allows. A missing or unreadable file gives a null pixmap. Pictures are cached,
/// so this may be called while painting. They are drawn by the build from the tables in resources/pictures/.
QPixmap LoadPicture(const QString& name, int percent = 100);

/// The same for a picture anywhere: an absolute path, or one relative to the program folder ("bus_bmp/1.bmp").
QPixmap LoadPictureFile(const QString& path, int percent = 100);

/// Starts reading these pictures of the folder "bmp" on two other threads, in this order, and returns; LoadPicture
/// then waits for the one that it needs instead of reading it once more.
void PrefetchPictures(const QStringList& names, int percent = 100);
/// Reads them side by side into the cache and returns when all are there.
void PreloadPictures(const QStringList& names, int percent = 100);

/// The size that a picture takes in a layout; QPixmap::size() counts the screen's own pixels instead.
QSize PictureSize(const QPixmap& picture);

/// The best image that there is of a picture file: its "@2x.png" twin (pixel ratio 2), else the file itself, a BMP
/// with the colour of its bottom-left pixel made transparent.
QImage ReadPictureImage(const QString& path);

/// A tray or window icon of the folder "ICON" ("taskbar.ico", "green16.ico"); null when it is missing.
QIcon LoadIcon(const QString& name);

/// A symbol of the Material Icons font by its name ("train", "play_arrow"), for ordinary buttons, tabs and menus.
QIcon GlyphIcon(const QString& name, const QColor& color = kDeepAccentColor);

/// The pixels of `bitmap` that differ from `transparent`, which defaults to the colour of the bottom-left pixel.
QRegion BitmapToRegion(const QImage& bitmap, std::optional<QColor> transparent = std::nullopt);

/// The area that a picture covers, in layout pixels: by its transparency when it has any, else as BitmapToRegion.
QRegion PictureRegion(const QPixmap& picture);

} // namespace norvel
