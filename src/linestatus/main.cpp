#include "controls/Theme.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Numbers.h"
#include "linestatus/ui/StatusMonitor.h"
#include "platform/Process.h"
#include "platform/ui/SessionEnd.h"

#include <QApplication>
#include <QTimer>

namespace norvel {
namespace {

/// A start at log-on lets the desktop come up first.
void WaitBeforeBackgroundStart(const TFolders& folders) {
    QEventLoop loop;
    QTimer::singleShot(std::max(ParseIntOr(ReadSetting(folders, "U_sleep"), 0), 0), &loop, &QEventLoop::quit);
    loop.exec();
}

int RunLinestatus(bool inBackground) {
    const TFolders folders = TFolders::Standard();
    if (inBackground)
        WaitBeforeBackgroundStart(folders);
    const TSingleInstance instance("norvel_linestatus_Mutex");
    if (!instance.IsFirst()) {
        PostProgramMessage(kLinestatusProgram.Channel, {WM_NORVEL_SHOWLINESTATUS, 0, 0, {}});
        return 0;
    }
    const TSessionEnd sessionEnd;
    const TMessageListener listener(kLinestatusProgram.Channel);
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyTheme(folders);

    const TOpener opener;
    TStatusMonitor monitor(folders, opener);
    QObject::connect(&listener, &TMessageListener::Received, &monitor, &TStatusMonitor::HandleMessage);
    QObject::connect(&sessionEnd, &TSessionEnd::Ending, &monitor, &TStatusMonitor::EndSession);
    QObject::connect(&monitor, &TStatusMonitor::Ended, [] { QCoreApplication::exit(0); });
    if (!inBackground)
        monitor.Window().Open();
    QTimer::singleShot(0, &monitor, [&folders] { TellUntoldFailures(folders, kLinestatusProgram.FileName); });
    return QApplication::exec();
}

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return norvel::RunLinestatus(QApplication::arguments().value(1) == "-b");
}
