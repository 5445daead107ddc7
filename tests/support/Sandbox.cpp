#include "support/Sandbox.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QDirIterator>

#include <unistd.h>

namespace norvel {

QString SourcePath(const QString& relative) {
    return NORVEL_SOURCE_DIR "/" + relative;
}

QString SuiteFolder() {
    return NORVEL_SUITE_DIR;
}

// Directly in /tmp, because the path of a local socket must be short.
TSandbox::TSandbox() : root_("/tmp/norvel-XXXXXX"), folders_{Path("suite"), Path("home/.local/share/norvel")} {
    for (const QString& folder :
         {folders_.Program, folders_.UserData, Path("home/.config"), Path("home/Desktop"), Path("run"), Path("bin")}) {
        if (!root_.isValid() || !MakePrivateFolder(folder))
            throw TError("cannot create " + folder);
    }
    SetVariable("HOME", Path("home"));
    SetVariable("XDG_DATA_HOME", Path("home/.local/share"));
    SetVariable("XDG_CONFIG_HOME", Path("home/.config"));
    SetVariable("XDG_CACHE_HOME", Path("home/.cache"));
    SetVariable("XDG_RUNTIME_DIR", Path("run"));
    // A bus that is not there fails at once; with none named, the D-Bus library would fork a launcher from a
    // thread of its own, which under the address sanitizer can hang the forked child and the program waiting on it.
    SetVariable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Path("run/no-bus"));
    SetVariable("PATH", CommandFolder() + ':' + qEnvironmentVariable("PATH"));
    InstallRecorder(CommandFolder() + "/xdg-open");
    InstallRecorder(CommandFolder() + "/xdg-email");
}

TSandbox::~TSandbox() {
    for (const QFileInfo& program : QDir(folders_.Program).entryInfoList(QDir::Files | QDir::Executable))
        TerminateProcessesByPath(program.filePath(), ::getpid());
    for (auto variable = savedVariables_.cbegin(); variable != savedVariables_.cend(); ++variable) {
        if (variable.value().isEmpty())
            qunsetenv(variable.key());
        else
            qputenv(variable.key(), variable.value());
    }
}

void TSandbox::SetVariable(const QByteArray& name, const QString& value) {
    savedVariables_.insert(name, qgetenv(name));
    qputenv(name, QFile::encodeName(value));
}

void TSandbox::InstallSuite() const {
    const QDir suite(SuiteFolder());
    for (QDirIterator files(suite.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QFileInfo source = files.nextFileInfo();
        const QString name = suite.relativeFilePath(source.filePath());
        // The marker, the overrides and the calendar that a run of the suite downloads are no part of what was built.
        if (name == "_riyo.dat" || name == "server.txt" || name.startsWith("norvelCalendar"))
            continue;
        const QString target = folders_.Program + '/' + name;
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        // Programs and pictures are large or many and never written to, so a link does for them.
        const bool linked = (source.isExecutable() || name.startsWith("bmp/")) &&
                            ::link(QFile::encodeName(source.filePath()), QFile::encodeName(target)) == 0;
        if (!linked && !QFile::copy(source.filePath(), target))
            throw TError("cannot copy " + name);
    }
}

void TSandbox::InstallRecorder(const QString& path, int exitCode) const {
    // One write per run: each argument ends with 0x1F and the run with 0x1E.
    const QString script = QString("#!/bin/sh\nrun=\nfor argument; do run=\"$run$argument\x1F\"; done\n"
                                   "printf '%s\x1E' \"$run\" >>'%1'\nexit %2\n")
                               .arg(Path(QFileInfo(path).fileName() + ".runs"), QString::number(exitCode));
    if (!WriteFileBytes(path, script.toUtf8()) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw TError("cannot write " + path);
}

QList<QStringList> TSandbox::RecordedRuns(const QString& name) const {
    const auto split = [](const QString& text, QChar end) {
        QStringList parts = text.split(end);
        parts.removeLast();
        return parts;
    };
    QList<QStringList> runs;
    for (const QString& run : split(QString::fromUtf8(ReadFileBytes(Path(name + ".runs")).value_or("")), u'\x1E'))
        runs.append(split(run, u'\x1F'));
    return runs;
}

} // namespace norvel
