#pragma once

#include "localserver/network/Network.h"

#include <QPointF>
#include <QSize>

namespace norvel::localserver {

/// What a picture shows: its bounds in 1/100 arc-second, between which it is linear.
struct TMapView {
    QSize Size;
    int North = 0;
    int West = 0;
    int South = 0;
    int East = 0;

    QPointF PixelOf(TPosition position) const;
    double KmPerPixel() const;
};

/// `scale` is 0 for the nearest view, 1 or 2 for wider ones.
TMapView ViewAround(TPosition centre, QSize size, int scale);
TMapView ViewOfBoth(TPosition first, TPosition second, QSize size);

/// A PNG of the lines and stations in the view, with a mark on `target` and a dashed way to it from `wayFrom`.
/// Needs a QGuiApplication, for the fonts.
QByteArray DrawMap(const TNetwork& network, const TMapView& view, std::optional<TPosition> target,
                   std::optional<TPosition> wayFrom);

} // namespace norvel::localserver
