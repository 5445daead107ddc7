#include "maplaunchers/geobridge/Datum.h"

#include <cmath>
#include <numbers>

namespace norvel {
namespace {

struct TEllipsoid {
    double SemiMajorAxis; ///< metres
    double Flattening;
};

constexpr TEllipsoid kWgs84{6378137.0, 0.0033528106647478};
constexpr TEllipsoid kBessel{6377397.155, 0.00334277318};

/// Radians.
struct TGeodetic {
    double Longitude;
    double Latitude;
};

/// Metres from the centre of the earth.
struct TEcef {
    double X;
    double Y;
    double Z;
};

TEcef geodetic_to_ecef(TGeodetic point, TEllipsoid ellipsoid) {
    const double e2 = (2 - ellipsoid.Flattening) * ellipsoid.Flattening;
    const double sine = std::sin(point.Latitude);
    const double n = ellipsoid.SemiMajorAxis / std::sqrt(1 - e2 * sine * sine);
    const double radius = n * std::cos(point.Latitude);
    return {radius * std::cos(point.Longitude), radius * std::sin(point.Longitude), n * (1 - e2) * sine};
}

TEcef datum_shift(TEcef point) {
    return {point.X + 146.43, point.Y - 507.89, point.Z - 681.46};
}

/// Bowring's formula.
TGeodetic ecef_to_geodetic(TEcef point, TEllipsoid ellipsoid) {
    const double a = ellipsoid.SemiMajorAxis;
    const double b = a * (1 - ellipsoid.Flattening);
    const double p = std::hypot(point.X, point.Y);
    const double theta = std::atan(a * point.Z / (p * b));
    const double e2 = (a * a - b * b) / (a * a);
    const double secondE2 = (a * a - b * b) / (b * b);
    return {std::atan(point.Y / point.X) + std::numbers::pi,
            std::atan((point.Z + secondE2 * b * std::pow(std::sin(theta), 3)) /
                      (p - e2 * a * std::pow(std::cos(theta), 3)))};
}

double ToRadians(int milliseconds) {
    return milliseconds * 2.7777777777777776e-07 * 0.017453292519943295;
}

int ToMilliseconds(double radians) {
    return static_cast<int>(radians * 57.29577951308232 * 3600000);
}

} // namespace

TArcPosition wgs84_to_tokyo_ms(TArcPosition position) {
    if (!position.IsGiven())
        return position;
    const TGeodetic wgs84{ToRadians(position.Longitude), ToRadians(position.Latitude)};
    const TGeodetic tokyo = ecef_to_geodetic(datum_shift(geodetic_to_ecef(wgs84, kWgs84)), kBessel);
    return {ToMilliseconds(tokyo.Longitude), ToMilliseconds(tokyo.Latitude)};
}

} // namespace norvel
