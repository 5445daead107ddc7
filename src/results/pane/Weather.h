#pragma once

#include "results/pane/StationInfo.h"

#include <vector>

namespace norvel {

class TTenki;

/// One day of the weather strip.
struct TWeatherCell {
    QString Picture; ///< within the folder "bmp"
    QString Hint;
    QDate LabelDay; ///< the day to name above the picture; invalid for none
};

/// The day on which the route reaches the station and the two after it; empty when the forecast has none of them.
std::vector<TWeatherCell> BuildWeatherCells(const TFolders& folders, const TStationInfo& station,
                                            const TTenki& forecast);

} // namespace norvel
