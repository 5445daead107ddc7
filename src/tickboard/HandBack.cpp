#include "tickboard/HandBack.h"

#include "foundation/startup/CommandLine.h"
#include "foundation/startup/Companions.h"
#include "platform/IniFile.h"

#include <QRegularExpression>

namespace norvel {

TWriteResult HandBackToRouteFinder(const TFolders& folders, const THandBack& request) {
    const TIniFile file(folders.InProgram(kTickerLaunchFile));
    const TWriteResult written = file.Update([&](TIniDocument& document) {
        document.RemoveSection(kLaunchSection);
        document.SetValue(kLaunchSection, "Function", "0");
        document.SetValue(kLaunchSection, "Action", request.ToStation.isEmpty() ? "0" : "1");
        document.SetValue(kLaunchSection, "StationFrom", request.FromStation);
        if (!request.ToStation.isEmpty())
            document.SetValue(kLaunchSection, "StationTo", request.ToStation);
        if (!request.Time.isEmpty())
            document.SetValue(kLaunchSection, "Time", request.Time);
        document.SetValue(kLaunchSection, "Arrival", "0");
    });
    if (written)
        StartSuiteProgram(folders, kRouteFinderProgram, {file.Path()});
    return written;
}

QString LaunchTime(const QString& hhnn) {
    static const QRegularExpression kTime(QRegularExpression::anchoredPattern("([0-9]{2}):([0-9]{2})"));
    const QRegularExpressionMatch time = kTime.match(hhnn);
    return time.hasMatch() ? time.captured(1) + time.captured(2) : QString();
}

} // namespace norvel
