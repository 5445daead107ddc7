#pragma once

#include <QStringList>

// Other processes. They are always started with an argument list and never through a shell.

namespace norvel {

// The results of RunProcessAndWait that are no exit code.
constexpr int kProcessCrashed = -97;
constexpr int kProcessTimedOut = -98;
constexpr int kProcessNotStarted = -99;

/// The path of a program in a folder; ".exe" at the end of the name is dropped.
QString ProgramPath(const QString& folder, const QString& name);

/// Starts a program without waiting. A bare name is looked up in PATH.
bool StartProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});

/// Splits a line at blanks, minding double quotes, and starts it without waiting.
bool RunCommandLine(const QString& commandLine);

/// Runs a program while events go on being handled; a negative time-out means none. The result is the exit code or,
/// because that has only eight bits, the number that the program gave to ReportExitCode.
int RunProcessAndWait(const QString& workingFolder, const QString& program, const QStringList& arguments,
                      int timeoutMs);

/// The first call of every program of the suite: a write past the limit on a file's size (ulimit -f) then fails with
/// EFBIG, which the save tells with its file and cause and which leaves the file as it was, instead of ending the
/// process by SIGXFSZ halfway through a save. Programs that the suite starts inherit it.
void IgnoreFileSizeSignal();

/// Prints a 32-bit result for RunProcessAndWait and returns the value for `main` to return.
int ReportExitCode(int code);

constexpr int kProcessListUnreadable = -1;
constexpr int kProcessNotTerminated = -2;

/// Ends the user's processes that run this program file, except one. The number ended, or one of the two codes above.
int TerminateProcessesByPath(const QString& programPath, qint64 sparedProcessId);

} // namespace norvel
