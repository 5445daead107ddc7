#pragma once

#include <QString>
#include <span>

namespace norvel::localserver {

/// A place on the earth, in degrees.
struct TPosition {
    double Latitude = 0;
    double Longitude = 0;
};

/// The suite counts coordinates in 1/100 arc-second.
inline constexpr double kUnitsPerDegree = 360000;
inline constexpr double kKmPerDegree = 111.2;
inline constexpr double kHighestLatitude = 85;

int ToUnits(double degrees);
double KmPerDegreeOfLongitude(double latitude);
/// Straight-line distance; exact enough within one country.
double DistanceKm(TPosition from, TPosition to);
/// "約450m" or "約1.2km".
QString DistanceText(double km);
/// "北東": one of eight.
QString CompassDirection(TPosition from, TPosition to);

/// One of Japan's prefectures.
struct TPrefecture {
    int Number;
    const char* Name;
    int Region;
    TPosition Capital;
};

std::span<const TPrefecture> Prefectures();
/// The number of the prefecture whose capital is nearest.
int NearestPrefecture(TPosition position);
int RegionOfPrefecture(int number);
/// The short name under which the line map knows a region.
QString RegionName(int region);
QString RegionTitle(int region);

} // namespace norvel::localserver
