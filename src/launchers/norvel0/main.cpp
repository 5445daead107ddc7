// norvel0 [start delay [pause]]: started at log-on, it starts the programs that the user has chosen, one by one.
// Both arguments are milliseconds.

#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "platform/Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <vector>

using namespace norvel;

namespace {

struct TStart {
    TSuiteProgram Program;
    QStringList Arguments;
};

std::vector<TStart> ChosenPrograms(const TFolders& folders, const TIniDocument& settings) {
    const auto isOn = [&](const char* key) { return settings.Value(kSettingsSection, key) == "1"; };
    const bool termsAccepted = !QFile::exists(folders.InProgram("_riyo.dat"));
    std::vector<TStart> starts;
    if (termsAccepted && isOn("STD"))
        starts.push_back({kLinestatusProgram, {"-b"}});
    if (termsAccepted && isOn("STT"))
        starts.push_back({kTickboardProgram, {"-b"}});
    if (isOn("STWE"))
        starts.push_back({kRouteFinderProgram, isOn("STE") ? QStringList{"-b"} : QStringList()});
    return starts;
}

void StartInTurn(const TFolders& folders, std::vector<TStart> starts, int pause) {
    if (starts.empty())
        return QCoreApplication::quit();
    QTimer::singleShot(pause, [=] {
        StartSuiteProgram(folders, starts.front().Program, starts.front().Arguments);
        StartInTurn(folders, {starts.begin() + 1, starts.end()}, pause);
    });
}

} // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QCoreApplication application(argc, argv);
    const TFolders folders = TFolders::Standard();
    const TIniDocument settings = UserSettingsFile(folders).Load();

    bool isNumber = false;
    const int storedPause = settings.Value(kSettingsSection, "U_sleep", "0").toInt(&isNumber);
    if (!isNumber)
        return 0;
    const int delay = QCoreApplication::arguments().value(1).toInt();
    const int givenPause = QCoreApplication::arguments().value(2).toInt();
    const int pause = givenPause > 0 ? givenPause : std::max(storedPause, 0);
    QTimer::singleShot(std::max(delay, 0), [&] { StartInTurn(folders, ChosenPrograms(folders, settings), pause); });
    return QCoreApplication::exec();
}
