// datafetch date [ignored]: downloads newer local data into the waiting folder and tells the route finder.
// datafetch -KILL: ends every other run of this program.

#include "datafetch/DataFetch.h"
#include "platform/Process.h"
#include "platform/ProgramMessages.h"

#include <QCoreApplication>

using namespace norvel;

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QCoreApplication application(argc, argv);
    QString date;
    switch (ParseFetchArguments(QCoreApplication::arguments().mid(1), date)) {
    case TFetchCommand::Quit:
        return 0;
    case TFetchCommand::Kill:
        TerminateProcessesByPath(RunningProgramPath(), QCoreApplication::applicationPid());
        return 0;
    case TFetchCommand::Fetch:
        break;
    }
    const TSingleInstance instance("norveldatafetch");
    if (!instance.IsFirst())
        return 0;
    TDataFetch(TFolders::Standard(), date).FetchDataMain();
    return 0;
}
