#pragma once

#include <QString>

namespace norvel {

/// What a route request sends as "SF" and "ST" when it starts or ends at a point instead of a station.
inline constexpr char kBoardPointCode[] = "10900";
inline constexpr char kAlightPointCode[] = "10901";

/// Such a point, as the parameters "VNN1" and "VNN2" describe it.
struct TRoutePoint {
    QString Name;
    QString Code;
    QString Latitude;
    QString Longitude;
};

/// Reads the percent-encoded text "name;code,latitude,longitude".
TRoutePoint ParseRoutePoint(const QString& parameter);

} // namespace norvel
