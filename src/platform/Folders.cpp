#include "platform/Folders.h"

#include "platform/ExportMoves.h"
#include "platform/UntoldFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>

namespace norvel {
namespace {

QString FolderFromEnvironment(const char* variable, const QString& fallback) {
    const QString folder = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : fallback;
}

QString MatchEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + '/' + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

TFolders TFolders::Standard() {
    TFolders folders{QFileInfo(RunningProgramPath()).absolutePath(), XdgDataHome() + "/norvel"};
    MakePrivateFolder(folders.UserData);
    // Both may hold an export of the local server's tables, which is read whole or not at all. One that cannot be put
    // back as it was is told at this start and tried again at the next, until the user has read it.
    const QString program = QFileInfo(RunningProgramPath()).fileName();
    for (const QString& folder : {folders.Program, folders.UserData}) {
        const TWriteResult settled = SettleExportFolder(folder);
        if (settled)
            continue;
        const QString text = SettleFailureText(*settled.Failure());
        std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                     QString(text).replace("\r\n", " ").toLocal8Bit().constData());
        if (!ReadUntoldFailures(folders, program, TNoteKind::Repair).contains(text))
            (void)KeepUntoldFailure(folders, program, text, TNoteKind::Repair);
    }
    return folders;
}

QString TFolders::InProgram(const QString& name) const {
    return ResolvePath(Program, name);
}

QString TFolders::InUserData(const QString& name) const {
    return ResolvePath(UserData, name);
}

QString ResolvePath(const QString& folder, const QString& name) {
    QString path = folder.endsWith('/') ? folder.chopped(1) : folder;
    for (const QString& step : QString(name).replace('\\', '/').split('/', Qt::SkipEmptyParts))
        path += '/' + MatchEntry(path, step);
    return path;
}

bool MakePrivateFolder(const QString& path) {
    // A folder that is there keeps the permissions that its owner gave it.
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

QString RunningProgramPath() {
    return QFileInfo("/proc/self/exe").symLinkTarget();
}

QString XdgDataHome() {
    return FolderFromEnvironment("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
}

QString XdgConfigHome() {
    return FolderFromEnvironment("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
}

QString DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString RuntimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/norvel";
    MakePrivateFolder(folder);
    return folder;
}

} // namespace norvel
