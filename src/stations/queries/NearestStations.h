#pragma once

#include "stations/db/Database.h"

#include <functional>

// The stations around a place that an outside map program has put on the clipboard.

namespace norvel {

/// The position in a map program's clipboard text ("ZENRIN,住所,…"): the longitude and the latitude as a comma text
/// of two quoted "degrees,minutes,seconds" items. Empty when the text is no such position.
QString ConvertZenrinText(const QString& text);

/// How far the search reaches on either side of the place, in 1/100 arc-second.
struct TSearchBox {
    int LongitudeHalf = 0;
    int LatitudeHalf = 0;
};

/// The boxes of the range list "１ｋｍ以内", "３ｋｍ以内", "５ｋｍ以内", "１０ｋｍ以内".
TSearchBox RangeBox(int rangeIndex);
/// The range list's entry for a distance in km; nothing for a distance that it does not offer.
std::optional<int> RangeIndexOfKm(int km);

enum class TNearestStatus { Hit, Nothing, Error };

struct TNearestStations {
    TNearestStatus Status = TNearestStatus::Error;
    QStringList Names; ///< nearest first
};

/// `positionText` is a result of ConvertZenrinText. `coordinateSet` (1 to 5) chooses the columns of the position
/// table; a set other than the first that finds nothing is tried again with the first. Stations without a name
/// (`stationName`) are left out.
TNearestStations FindNearestStations(const TDatabase& database, const QString& positionText, TSearchBox box,
                                     int coordinateSet, const std::function<QString(const QString&)>& stationName);

} // namespace norvel
