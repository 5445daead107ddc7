#pragma once

#include "foundation/settings/SettingsStore.h"
#include "server/run/OnlineMode.h"
#include "server/run/RequestRunner.h"
#include "stations/StationData.h"

namespace norvel {

/// What the timetable windows use of the program. All of it outlives them.
struct TTimetableServices {
    TSettingsStore& Settings;
    TStationData& Stations;
    TRequestRunner& Runner;
    TOnlineMode& Online;
};

} // namespace norvel
