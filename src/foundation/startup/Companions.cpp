#include "foundation/startup/Companions.h"

#include "platform/Process.h"

#include <QFileInfo>

namespace norvel {

bool StartSuiteProgram(const TFolders& folders, const TSuiteProgram& program, const QStringList& arguments) {
    const QString path = ProgramPath(folders.Program, program.FileName);
    return QFileInfo(path).isFile() && StartProgram(path, arguments, folders.Program);
}

bool IsRunning(const TSuiteProgram& program) {
    return IsProgramListening(program.Channel);
}

bool SendTo(const TSuiteProgram& program, quint32 number, qint64 wParam, const QByteArray& data) {
    return SendProgramMessage(program.Channel, {number, wParam, 0, data});
}

void CloseCompanions(const TFolders& folders) {
    SendTo(kLinestatusProgram, WM_NORVEL_CLOSELINESTATUS);
    SendTo(kTickboardProgram, WM_NORVEL_CLOSETICKBOARD);
    SendTo(kHistoryProgram, WM_NORVEL_CLOSEHISTORY);
    StartSuiteProgram(folders, kDatafetchProgram, {"-KILL"});
}

} // namespace norvel
