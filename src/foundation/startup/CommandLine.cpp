#include "foundation/startup/CommandLine.h"

#include "foundation/settings/SettingsFile.h"

#include <QDir>

namespace norvel {
namespace {

constexpr char kParamMark[] = "Param=";
constexpr char kExitFunction[] = "99";

} // namespace

TStartRequest ParseCommandLine(const QStringList& arguments, const QString& startFolder) {
    TStartRequest request;
    const QString argument = arguments.value(0);
    if (argument == "-b") {
        request.BackgroundStart = true;
    } else if (argument.contains(kParamMark)) {
        request.ParamRequest = true;
        request.ParamText = QString(argument).remove(kParamMark, Qt::CaseInsensitive);
    } else if (!argument.isEmpty()) {
        request.LaunchFilePath = QDir::cleanPath(QDir(startFolder).absoluteFilePath(argument));
    }
    return request;
}

bool AsksToExit(const TStartRequest& request) {
    return !request.LaunchFilePath.isEmpty() &&
           ReadIniSectionValue(kLaunchSection, request.LaunchFilePath, "Function") == kExitFunction;
}

bool IsExitConditionFile(const TStartRequest& request, bool startupDone) {
    return !request.LaunchFilePath.isEmpty() && (!startupDone || AsksToExit(request));
}

} // namespace norvel
