#pragma once

#include <QStringList>

namespace norvel {

inline constexpr char kLaunchSection[] = "norvelTarvo Online";

/// What the route finder's first argument asks for.
struct TStartRequest {
    bool BackgroundStart = false; ///< "-b"
    QString LaunchFilePath;       ///< absolute; empty unless the argument names a launch file
    bool ParamRequest = false;    ///< the argument carried "Param="
    QString ParamText;            ///< that argument without any "Param="

    bool HasStartRequest() const { return ParamRequest || !LaunchFilePath.isEmpty(); }
};

/// `arguments` are without the program name; `startFolder` was the current folder when the process started.
TStartRequest ParseCommandLine(const QStringList& arguments, const QString& startFolder);

/// Whether the request's `Function` is "99": close the companions and end.
bool AsksToExit(const TStartRequest& request);

/// Whether "kick.txt" must be left alone: the request is a launch file that asks to exit, or any launch file
/// before the start-up is done.
bool IsExitConditionFile(const TStartRequest& request, bool startupDone);

} // namespace norvel
