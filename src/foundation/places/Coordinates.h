#pragma once

#include <QString>

namespace norvel {

/// Positions are whole numbers of 1/100 arc-second.
bool IsWithinJapanBounds(qint64 latitude, qint64 longitude);

enum class TCoordinateForm {
    Degrees, ///< "35/40/48.05"
    Seconds, ///< "128448.05"
};

QString FormatCoordinate(TCoordinateForm form, qint64 value);
/// "first,second" in the degree form, but "second,first" in the seconds form.
QString FormatCoordinatePair(TCoordinateForm form, qint64 first, qint64 second);

} // namespace norvel
