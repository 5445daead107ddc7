#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

// The ticker hands work back to the route finder through a launch file beside the programs.

namespace norvel {

inline constexpr char kTickerLaunchFile[] = "tickboard.nto";

/// What the route finder is to do.
struct THandBack {
    QString FromStation; ///< station code of the board
    QString ToStation;   ///< station or landmark code; empty to show the station only
    QString Time;        ///< "hhmm"; empty for none
};

/// The text that tells a launch file that could not be written, before its path and cause.
inline constexpr char kHandBackFailed[] = "ファイルの作成に失敗しました。";

/// Writes the launch file and, once it is written, starts the route finder with its absolute path. The result is
/// that of the file.
TWriteResult HandBackToRouteFinder(const TFolders& folders, const THandBack& request);

/// "hhmm" of a board row's time "hh:nn"; empty for a text that is no time.
QString LaunchTime(const QString& hhnn);

} // namespace norvel
