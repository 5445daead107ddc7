// sidebarinst [-NOTDELETE] [-LOGOUT] [FOLDER] [-KILL]: installs a gadget folder and then deletes it.

#include "launchers/sidebarinst/GadgetCopy.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/ProgramMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

using namespace norvel;

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    const QCoreApplication application(argc, argv);
    TGadgetCopy gadget{.Source = QFileInfo(RunningProgramPath()).path() + "/norvelLinestatus.gadget"};
    bool keepSource = false;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        const QString option = argument.toUpper();
        const QFileInfo folder(QString::fromUtf8(argument.toUtf8().trimmed()));
        if (option == "-KILL") {
            gadget.filedelete();
            TerminateProcessesByPath(RunningProgramPath(), QCoreApplication::applicationPid());
            return 0;
        }
        if (option == "-NOTDELETE")
            keepSource = true;
        else if (option == "-LOGOUT")
            gadget.LogOut.LogMode = true;
        else if (folder.isDir())
            gadget.Source = folder.canonicalFilePath();
    }

    const TLogOut& log = gadget.LogOut;
    log.Log({});
    log.Log("☆ログモード起動なので以下、ログ対象になります" +
            QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss") + "☆");
    const TSingleInstance instance("norvelGagetcopy");
    if (!instance.IsFirst()) {
        log.Log("●複数起動チェック。「CloseHandle(hMutex);」を行う");
    } else if (gadget.filecopy() && !keepSource) {
        log.Log("●-NOTDELETE指定が無いので削除を行います。（コピー処理後）");
        gadget.filedelete();
    }
    return 0;
}
