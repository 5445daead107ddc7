// The other process of the platform tests.

#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/ProgramMessages.h"
#include "platform/UntoldFailures.h"

#include <QCoreApplication>

using namespace norvel;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    const QString subject = arguments.value(2);

    if (command == "exit")
        return ReportExitCode(subject.toInt());
    if (command == "write-keys") {
        for (int i = 0; i < 40; ++i) {
            if (!TIniFile(subject).WriteString("keys", arguments.value(3) + QString::number(i), "1"))
                return 1;
        }
        return 0;
    }
    if (command == "keep-notes") {
        for (int i = 0; i < 40; ++i) {
            if (!KeepUntoldFailure(TFolders{{}, subject}, "peer", arguments.value(3) + QString::number(i),
                                   TNoteKind::Repair))
                return 1;
        }
        return 0;
    }
    const TSingleInstance instance(subject);
    if (!instance.IsFirst())
        return SendProgramMessage(subject, {0x465, 4'000'000'000, -1, QByteArray(300'000, 'x')}) ? 0 : 1;
    const TMessageListener listener(subject);
    return QCoreApplication::exec();
}
