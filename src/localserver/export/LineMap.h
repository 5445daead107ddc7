#pragma once

#include "localserver/network/Network.h"

namespace norvel::localserver {

/// One sheet of the line map: the stations of one region.
struct TMapArea {
    int Key = 0; ///< from 1, the largest area first
    QString Name;
    std::vector<int> Stations;
};

std::vector<TMapArea> MapAreasOf(const TNetwork& network);
/// The plain lines of an area's data file.
QStringList LineMapRecords(const TNetwork& network, const std::vector<TMapArea>& areas, const TMapArea& area);
/// The plain lines of the kind file, which is the same for all areas.
QStringList LineMapKinds();

} // namespace norvel::localserver
