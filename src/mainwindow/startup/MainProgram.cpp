#include "mainwindow/startup/MainProgram.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/StartupFiles.h"
#include "mainwindow/startup/RouteFinder.h"
#include "mainwindow/startup/TermsDialog.h"
#include "platform/ProgramMessages.h"
#include "platform/ui/SessionEnd.h"

#include <QApplication>
#include <QDir>

namespace norvel {
namespace {

constexpr char kMutexName[] = "norvel_Main_Mutex";
constexpr int kDefaultBackgroundDelayMs = 5000;

/// A start at log-on lets the desktop come up first.
void WaitBeforeBackgroundStart(const TFolders& folders) {
    bool isNumber = false;
    const int delay = ReadSetting(folders, "E_sleep").toInt(&isNumber);
    QEventLoop loop;
    QTimer::singleShot(isNumber ? std::max(delay, 0) : kDefaultBackgroundDelayMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void HandOverToFirstInstance(const TStartRequest& request, const QStringList& arguments) {
    if (!request.HasStartRequest())
        SendTo(kRouteFinderProgram, WM_NORVEL_RESTORE, -1);
    else
        SendTo(kRouteFinderProgram, WM_COPYDATA, 0,
               (request.ParamRequest ? arguments.first() : request.LaunchFilePath).toUtf8());
}

bool CheckProgramFolder(const TFolders& folders) {
    const TWriteResult writable = IsFolderWritable(folders.Program);
    if (!writable)
        ShowMessageDlg(writable.Told("ファイルを作成することができませんでした。"), TMsgType::Error);
    return writable;
}

bool ObtainAgreement(const TFolders& folders) {
    return !Tf_riyo::MustShow(folders) || Tf_riyo(folders).exec() == QDialog::Accepted;
}

} // namespace

int RunMainProgram(const QStringList& arguments) {
    const TFolders folders = TFolders::Standard();
    const TStartRequest request = ParseCommandLine(arguments, QDir::currentPath());
    if (request.BackgroundStart)
        WaitBeforeBackgroundStart(folders);

    const TSingleInstance instance(kMutexName);
    if (!instance.IsFirst()) {
        HandOverToFirstInstance(request, arguments);
        return 0;
    }
    if (!IsExitConditionFile(request, false) && RunKickFile(folders))
        return 0;
    if (AsksToExit(request)) {
        CloseCompanions(folders);
        return 0;
    }

    const TMessageListener listener(kRouteFinderProgram.Channel);
    QDir::setCurrent(folders.Program);
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyTheme(folders);
    if (!CheckProgramFolder(folders) || !ObtainAgreement(folders))
        return 0;

    const TClock clock;
    const TOpener opener;
    const TSessionEnd sessionEnd;
    TRouteFinder routeFinder(folders, clock, opener);
    QObject::connect(&listener, &TMessageListener::Received, &routeFinder, &TRouteFinder::HandleMessage);
    QObject::connect(&sessionEnd, &TSessionEnd::Ending, &routeFinder.Window(), &TNorvel90C971B8Main::EndSession);
    QObject::connect(&routeFinder, &TRouteFinder::Ended, [] { QCoreApplication::exit(0); });
    routeFinder.Start(request);
    return QApplication::exec();
}

} // namespace norvel
