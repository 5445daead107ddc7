#pragma once

#include "platform/Folders.h"
#include "platform/ProgramMessages.h"

#include <QStringList>

namespace norvel {

/// A program of the suite as the others know it.
struct TSuiteProgram {
    const char* FileName; ///< in the program folder
    const char* Channel;  ///< the name of its TMessageListener; empty when it has none
};

inline constexpr TSuiteProgram kRouteFinderProgram{"norvel", "TNorvel90C971B8Main"};
inline constexpr TSuiteProgram kTickboardProgram{"tickboard", "TNorvel90C971B8Tickboard"};
inline constexpr TSuiteProgram kLinestatusProgram{"linestatus", "TNorvel90C971B8Linestatus"};
inline constexpr TSuiteProgram kHistoryProgram{"History", "TNorvel90C971B8History"};
inline constexpr TSuiteProgram kDatafetchProgram{"datafetch", ""};

/// Message numbers, by receiver. To the route finder:
inline constexpr quint32 WM_COPYDATA = 0x4A; ///< `Data` is a second start's argument
inline constexpr quint32 WM_NORVEL_RESTORE = 0x465;
inline constexpr quint32 WM_NORVEL_DATAREADY = 0x46F;
inline constexpr quint32 WM_NORVEL_QUIT = 0x476;
/// To the ticker:
inline constexpr quint32 WM_NORVEL_SHOWBOARD = 0x464;
inline constexpr quint32 WM_NORVEL_CLOSETICKBOARD = 0x468;
inline constexpr quint32 WM_NORVEL_ACTIVATETICKBOARD = 0x469; ///< from a second start
/// To the service-status program:
inline constexpr quint32 WM_NORVEL_CLOSELINESTATUS = 0x467;
inline constexpr quint32 WM_NORVEL_SHOWLINESTATUS = 0x471;
/// To the expense memo:
inline constexpr quint32 WM_NORVEL_RELOADHISTORY = 0x464;
inline constexpr quint32 WM_NORVEL_ACTIVATEHISTORY = 0x46A;
inline constexpr quint32 WM_NORVEL_CLOSEHISTORY = 0x46D;

/// Starts the program without waiting; false when it cannot be started.
bool StartSuiteProgram(const TFolders& folders, const TSuiteProgram& program, const QStringList& arguments = {});
bool IsRunning(const TSuiteProgram& program);
/// Waits until the program has the message; false when it does not run.
bool SendTo(const TSuiteProgram& program, quint32 number, qint64 wParam = 0, const QByteArray& data = {});

/// Asks the service-status program, the ticker and the expense memo to close, and the downloader to stop.
void CloseCompanions(const TFolders& folders);

} // namespace norvel
