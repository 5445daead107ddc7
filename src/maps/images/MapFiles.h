#pragma once

#include "platform/Folders.h"
#include "stations/queries/StationQueries.h"

#include <QPointF>
#include <QSize>

#include <optional>

namespace norvel {

/// Stations and positions have maps of a small, a middle and a large area: sizes 0 to 2.
inline constexpr int kMapSizeCount = 3;

enum class TRouteEnd { Start, Goal };

/// A start or goal of a route that is no station.
struct TMapPlace {
    QString StationCode; ///< the station next to it
    QString Latitude;
    QString Longitude;
    TRouteEnd End = TRouteEnd::Start;

    /// "s" or "g", as in requests and file names.
    QString Dir() const { return End == TRouteEnd::Start ? "s" : "g"; }
};

/// Where a map image and its extent file are kept, whether or not they have been fetched.
struct TMapFile {
    QString Image;
    QString Extent;

    bool IsNull() const { return Image.isEmpty(); }
};

QString MapCacheFolder(const TFolders& folders);
QString PrintMapFolder(const TFolders& folders);

// Codes and coordinates come from replies, so each of these is null unless they are all decimal digits.
TMapFile StationMapFile(const TFolders& folders, const QString& code, int size);
TMapFile PositionMapFile(const TFolders& folders, const QString& latitude, const QString& longitude, int size);
TMapFile PlaceMapFile(const TFolders& folders, const TMapPlace& place);
TMapFile StationPrintMapFile(const TFolders& folders, const QString& code);
TMapFile PlacePrintMapFile(const TFolders& folders, const TMapPlace& place);

/// Whether the image is the map of a route's start or goal place.
bool IsPlaceMap(const QString& imagePath);

/// The part of the earth that a map image shows, in 1/100 arc-second. Both spans are positive.
struct TMapExtent {
    int North = 0;
    int West = 0;
    int South = 0;
    int East = 0;

    QPointF ToPixel(TLatLong position, QSize image) const;
    TLatLong ToPosition(QPoint pixel, QSize image) const;
    TLatLong Middle() const;
};

/// Nothing when the file is missing or unfinished, or does not describe an area.
std::optional<TMapExtent> ReadMapExtent(const QString& path);

/// The server's HTML text about a place; nothing when the file is missing or unfinished.
std::optional<QString> ReadPlaceText(const QString& path);

} // namespace norvel
