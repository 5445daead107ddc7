#pragma once

#include "maps/launch/LaunchFile.h"
#include "platform/Clock.h"
#include "stations/db/Database.h"

namespace norvel {

/// What the import of a launch file's landmarks did.
struct TLandmarkImport {
    TImportedLandmarks Imported;
    /// The landmark table changed, or the file asks that the lists be read again.
    bool ReloadLandmarks = false;
};

/// Registers, updates or deletes the file's landmarks as its `LandAction` says. Every failure is silent: that side
/// is simply not imported.
TLandmarkImport ImportLaunchLandmarks(const TDatabase& database, const TLaunchFile& file, const TClock& clock);

} // namespace norvel
