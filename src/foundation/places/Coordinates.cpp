#include "foundation/places/Coordinates.h"

#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

constexpr qint64 kSouth = 7353100;
constexpr qint64 kNorth = 16387411;
constexpr qint64 kWest = 44256764;
constexpr qint64 kEast = 55435100;

} // namespace

bool IsWithinJapanBounds(qint64 latitude, qint64 longitude) {
    return latitude >= kSouth && latitude <= kNorth && longitude >= kWest && longitude <= kEast;
}

QString FormatCoordinate(TCoordinateForm form, qint64 value) {
    const QString sign = value < 0 ? "-" : "";
    const qint64 seconds = qAbs(value / 100);
    const QString hundredths = "." + PadLeftWithZeros(qAbs(value % 100), 2);
    if (form == TCoordinateForm::Seconds)
        return sign + QString::number(seconds) + hundredths;
    return sign + QString("%1/%2/%3").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60) + hundredths;
}

QString FormatCoordinatePair(TCoordinateForm form, qint64 first, qint64 second) {
    if (form == TCoordinateForm::Seconds)
        std::swap(first, second);
    return FormatCoordinate(form, first) + "," + FormatCoordinate(form, second);
}

} // namespace norvel
