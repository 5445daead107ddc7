#pragma once

#include "platform/Folders.h"

namespace norvel {

class TStationData;

/// What presenting a result needs besides the result itself.
struct TResultContext {
    const TStationData& Stations;
    TFolders Folders;
};

/// The installation's distribution codes, which links to outside pages carry.
struct TDistribution {
    QString Oem = "none";
    QString Media = "none";
};

} // namespace norvel
