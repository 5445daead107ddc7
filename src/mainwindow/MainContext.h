#pragma once

#include "foundation/calendar/CalendarStore.h"
#include "foundation/settings/SettingsStore.h"
#include "mainwindow/Commands.h"
#include "maps/images/PrintMap.h"
#include "maps/outside/OutsideMaps.h"
#include "platform/Clock.h"
#include "platform/Opener.h"
#include "server/feeds/Osirase.h"
#include "server/net/ServerSession.h"
#include "server/run/OnlineMode.h"
#include "server/run/RequestRunner.h"
#include "stations/StationData.h"

namespace norvel {

/// The services that all parts of the route finder share. The start-up makes it, and it outlives every window.
struct TMainContext {
    TMainContext(const TFolders& folders, const TClock& clock, const TOpener& opener);

    const TFolders Folders;
    const TClock& Clock;
    const TOpener& Opener;

    TSettingsStore Settings;
    TCalendarStore Calendar;
    TStationData Stations;

    TServerSession Session;
    TRequestRunner Runner;
    TOnlineMode Online;

    /// The notice line of the header, and the fetch that renews it.
    TOsirase Notices;
    TOsiraseGet NoticeFetch;

    TOutsideMaps OutsideMaps;
    /// Of the route that the transfer page shows.
    TPrintMap PrintMap;

    /// The commands that do not depend on the page.
    TCommandSet Commands;

    /// A reply has brought a system notice that the user has not seen.
    bool NewNoticePending = false;
};

} // namespace norvel
