#include "foundation/startup/StartupFiles.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/TextLines.h"
#include "platform/Process.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace norvel {
namespace {

Q_LOGGING_CATEGORY(StartupLog, "norvel.startup", QtWarningMsg)

} // namespace

bool RunKickFile(const TFolders& folders) {
    const QString path = folders.InProgram("kick.txt");
    const QStringList lines = ReadLinesOrNone(path);
    return !lines.isEmpty() && QFile::remove(path) && RunCommandLine(lines.first());
}

TWriteResult IsFolderWritable(const QString& folder) {
    QByteArray name = QFile::encodeName(folder + "/.write-check-XXXXXX");
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return TWriteFailure{folder, errno};
    close(descriptor);
    unlink(name.constData());
    return {};
}

bool CopyFileTo(const QString& source, const QString& target) {
    const std::optional<QByteArray> bytes = ReadFileBytes(source);
    return bytes && WriteFileBytes(target, *bytes);
}

bool MigrateDataIni(const TFolders& folders) {
    const QString path = GetDataVersionsPath(folders);
    if (QFileInfo::exists(path))
        return true;
    const TIniDocument shipped = TIniFile(folders.InProgram(kDataVersionsFileName)).Load();
    TIniDocument versions;
    for (const QString& code : DataKindCodes()) {
        const QString version = shipped.Value(kSettingsSection, code);
        if (!version.isEmpty())
            versions.SetValue(kSettingsSection, code, version);
    }
    return versions.Sections().isEmpty() || WriteFileBytes(path, versions.ToBytes());
}

TWriteResult CopyAreaDataFiles(const TFolders& folders) {
    TWriteResult copied;
    for (const QString& name : ListFiles(folders.Program, "D*")) {
        if (!DataKindCodes().contains(name.mid(1, 2), Qt::CaseInsensitive))
            continue;
        const QString target = folders.InUserData(name);
        if (QFileInfo::exists(target)) {
            qCDebug(StartupLog).noquote() << "Already exist:" + name;
            continue;
        }
        qCDebug(StartupLog).noquote() << "Copy File !:" + name;
        const std::optional<QByteArray> bytes = ReadFileBytes(folders.InProgram(name));
        if (!bytes) {
            qCWarning(StartupLog) << "Copy ERROR" << name;
            continue;
        }
        TWriteResult written = WriteFileBytes(target, *bytes);
        if (!written) {
            qCWarning(StartupLog) << "Copy ERROR" << name;
            if (copied)
                copied = std::move(written);
        }
    }
    return copied;
}

} // namespace norvel
