#pragma once

#include "maps/images/MapFiles.h"
#include "results/pane/StationInfo.h"

namespace norvel {

/// Where the maps of a station (three sizes) or a place (one) are kept, whether or not they have been fetched.
struct TStationMapFiles {
    QStringList Images;
    QStringList Extents;

    /// Whether a request is worth making.
    bool NeedsFetching() const;
    /// Whether the first map can be shown.
    bool IsReady() const;
};

/// No files at all when a code or coordinate, which come from the reply, is anything but digits.
TStationMapFiles StationMapFiles(const TFolders& folders, const TStationInfo& station);

/// Deletes the station maps and all but the 100 newest print maps; for when the route finder closes.
void PurgeMapCache(const TFolders& folders);

} // namespace norvel
