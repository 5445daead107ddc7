#pragma once

#include "localserver/network/Geography.h"

#include <QRect>

#include <vector>

namespace norvel::localserver {

/// A station's box on the line map, before it has a place.
struct TMapLabel {
    TPosition Position;
    QSize Size;
    int Rank = 0; ///< where two want the same place, the higher gets it
};

/// Places the boxes so that none overlap, north stays up, crowded parts grow and empty ones shrink,
/// and lines (the `edges`, pairs of labels) keep clear of boxes where they can. No coordinate is negative.
std::vector<QRect> LayOutLabels(const std::vector<TMapLabel>& labels, const std::vector<std::pair<int, int>>& edges);

} // namespace norvel::localserver
