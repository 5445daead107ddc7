#pragma once

#include "stations/db/Database.h"
#include "stations/queries/Choice.h"

#include <QRect>

#include <array>

// What the line palette offers: the areas of a map of Japan, their prefectures, the lines of a prefecture that have
// boards, and the stations of a line.

namespace norvel {

/// A clickable region of the area map, in the map's own pixels, and what it stands for.
struct TAreaMapRegion {
    QRect Bounds; ///< inclusive
    int Area;
    int Prefecture;
};

/// The 47 regions, one per prefecture; where two overlap, the first listed wins.
extern const std::array<TAreaMapRegion, 47> AreaMapRegions;
inline constexpr QSize kAreaMapSize{191, 129};

/// The first region that holds the point; null for none.
const TAreaMapRegion* FindAreaMapRegion(QPoint point);

/// Each of these throws TError with the message that the palette shows.
TChoices ListAreaPrefectures(const TDatabase& database, int area);
TChoices ListPrefectureBoardLines(const TDatabase& database, const QString& prefecture);
/// In line order, or in the kana order of their readings.
TChoices ListLineBoardStations(const TDatabase& database, const QString& line, bool kanaOrder);

} // namespace norvel
