#include "platform/Process.h"

#include "platform/Folders.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace norvel {
namespace {

constexpr int kExitStatusMask = 0xFF;

int ResultOf(QProcess& process) {
    if (process.exitStatus() != QProcess::NormalExit)
        return kProcessCrashed;
    bool isNumber = false;
    const int printed = process.readAllStandardOutput().trimmed().split('\n').last().toInt(&isNumber);
    return isNumber && (printed & kExitStatusMask) == process.exitCode() ? printed : process.exitCode();
}

} // namespace

QString ProgramPath(const QString& folder, const QString& name) {
    return ResolvePath(folder, name.endsWith(".exe", Qt::CaseInsensitive) ? name.chopped(4) : name);
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool RunCommandLine(const QString& commandLine) {
    const QStringList words = QProcess::splitCommand(commandLine);
    return !words.isEmpty() && StartProgram(words.first(), words.mid(1));
}

int RunProcessAndWait(const QString& workingFolder, const QString& program, const QStringList& arguments,
                      int timeoutMs) {
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return kProcessNotStarted;

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (timeoutMs >= 0)
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (process.state() == QProcess::NotRunning)
        return ResultOf(process);
    process.kill();
    process.waitForFinished();
    return kProcessTimedOut;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

int ReportExitCode(int code) {
    std::printf("%d\n", code);
    std::fflush(stdout);
    return code & kExitStatusMask;
}

int TerminateProcessesByPath(const QString& programPath, qint64 sparedProcessId) {
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return kProcessListUnreadable;

    const QString wanted = QFileInfo(programPath).canonicalFilePath();
    int ended = 0;
    bool refused = false;
    for (const QString& entry : entries) {
        const pid_t id = entry.toInt();
        if (id <= 0 || id == sparedProcessId || QFileInfo("/proc/" + entry).ownerId() != ::geteuid())
            continue;
        if (wanted.isEmpty() || QFileInfo("/proc/" + entry + "/exe").symLinkTarget() != wanted)
            continue;
        if (::kill(id, SIGTERM) == 0)
            ++ended;
        else if (errno != ESRCH)
            refused = true;
    }
    return refused ? kProcessNotTerminated : ended;
}

} // namespace norvel
