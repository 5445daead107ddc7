#pragma once

#include "foundation/settings/Proxy.h"
#include "timetables/station/TimetableFiles.h"

namespace norvel {

/// A board whose file has been written.
struct TBoardRequest {
    TTimetableOwner Owner;
    TTimetableQuery Query;
    TDayKind Day;
};

/// The ten digits of WM_NORVEL_SHOWBOARD: owner, station number (4), line number (3), direction, day kind.
/// Nothing when a code does not fit.
std::optional<qint64> BoardMessageNumber(const TBoardRequest& board);

/// Shows the board in the running ticker, or starts the ticker with it. False when neither could be done.
/// The proxy's user and password are not handed over: the ticker reads them from the settings.
bool ShowBoardInTicker(const TFolders& folders, const TBoardRequest& board, const TProxy& proxy);

} // namespace norvel
