#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Numbers.h"
#include "platform/Process.h"
#include "platform/UntoldFailures.h"
#include "platform/ui/SessionEnd.h"
#include "platform/ui/media/Media.h"
#include "stations/db/Schema.h"
#include "stations/db/TableGuard.h"
#include "tickboard/ui/Tickboard.h"

#include <QApplication>

namespace norvel {
namespace {

constexpr int kDefaultBackgroundDelayMs = 2000;

/// A start at log-on lets the desktop come up first.
void WaitBeforeBackgroundStart(const TFolders& folders) {
    QEventLoop loop;
    QTimer::singleShot(std::max(ParseIntOr(ReadSetting(folders, "K_sleep"), kDefaultBackgroundDelayMs), 0), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

int RunTickboard(const QStringList& arguments) {
    const TFolders folders = TFolders::Standard();
    const bool inBackground = arguments.value(0) == "-b";
    if (inBackground)
        WaitBeforeBackgroundStart(folders);
    const TSingleInstance instance("norvel_tickboard_Mutex");
    if (!instance.IsFirst()) {
        SendTo(kTickboardProgram, WM_NORVEL_ACTIVATETICKBOARD);
        return 0;
    }
    ApplyTheme(folders);
    const std::optional<TTickerStart> start = ParseTickerCommandLine(arguments);
    if (!start) {
        ShowMessageDlg(kTickerStartError, TMsgType::Error);
        return 0;
    }
    const TSessionEnd sessionEnd;
    const TMessageListener listener(kTickboardProgram.Channel);
    QApplication::setQuitOnLastWindowClosed(false);

    const TSettings settings = ReadSettings(folders);
    TServerSession session(folders, settings);
    if (start->ProxyGiven)
        session.SetProxy(CommandLineProxy(*start, settings));
    const TClock clock;
    // The ticker may start before the route finder has looked at the board stations: a damaged table is repaired
    // here, and the word of it kept until the user has answered it.
    QStringList unnoted;
    RepairDamagedTable(TDatabase(folders.UserData), kBoardEntryTable, clock.Now(), [&](const TDamageReport& report) {
        const QString text = DamageMessage({report});
        if (!KeepUntoldFailure(folders, kTickboardProgram.FileName, text, TNoteKind::Repair))
            unnoted << text;
    });
    TStationData stations(folders.UserData);
    stations.StartStationLoader();
    TMedia media(folders.Program);
    TTickerServer server(session);
    TNorvel90C971B8Tickboard window({folders, stations, server, media, clock}, *start);
    QObject::connect(&listener, &TMessageListener::Received, &window, &TNorvel90C971B8Tickboard::HandleMessage);
    QObject::connect(&sessionEnd, &TSessionEnd::Ending, &window, &TNorvel90C971B8Tickboard::EndSession);
    QObject::connect(&window, &TNorvel90C971B8Tickboard::Ended, [](int code) { QCoreApplication::exit(code); });
    QTimer::singleShot(0, &window, &TNorvel90C971B8Tickboard::Start);
    QTimer::singleShot(0, &window, [&folders, &unnoted] {
        TellUntoldRepairs(folders, kTickboardProgram.FileName, std::exchange(unnoted, {}));
        TellUntoldFailures(folders, kTickboardProgram.FileName);
    });
    return QApplication::exec();
}

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return norvel::RunTickboard(QApplication::arguments().mid(1));
}
