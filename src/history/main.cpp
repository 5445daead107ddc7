#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/startup/Companions.h"
#include "history/ui/HistoryMain.h"
#include "history/ui/MemoStart.h"
#include "platform/Process.h"
#include "platform/ui/SessionEnd.h"

#include <QApplication>
#include <QTimer>

namespace norvel {
namespace {

int RunHistory(bool afterRecording) {
    const TSingleInstance instance("norvel_History_Mutex");
    if (!instance.IsFirst()) {
        SendTo(kHistoryProgram, WM_NORVEL_ACTIVATEHISTORY);
        return 0;
    }
    const TFolders folders = TFolders::Standard();
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyTheme(folders);
    const TClock clock;
    const std::optional<QDate> lastDate = OpenExpenseTable(folders, clock.Now());
    if (!lastDate)
        return 1;

    const TSessionEnd sessionEnd;
    const TMessageListener listener(kHistoryProgram.Channel);
    TNorvel90C971B8History window(folders, clock, afterRecording ? *lastDate : clock.Today());
    QObject::connect(&listener, &TMessageListener::Received, &window, &TNorvel90C971B8History::HandleMessage);
    QObject::connect(&sessionEnd, &TSessionEnd::Ending, &window, &TNorvel90C971B8History::EndSession);
    QObject::connect(&window, &TNorvel90C971B8History::Ended, [] { QCoreApplication::exit(0); });
    window.show();
    QTimer::singleShot(0, &window, [&folders] { TellUntoldFailures(folders, kHistoryProgram.FileName); });
    return QApplication::exec();
}

} // namespace
} // namespace norvel

int main(int argc, char** argv) {
    norvel::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    return norvel::RunHistory(QApplication::arguments().size() > 1);
}
