#include "foundation/startup/FolderUpkeep.h"

#include "platform/Files.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace norvel {
namespace {

bool IsMapData(const QString& name) {
    return name.endsWith(kMapImageExtension, Qt::CaseInsensitive) ||
           std::ranges::any_of(kOfflineIndexes, [&](const TOfflineIndex& index) {
               return name.compare(index.FileName, Qt::CaseInsensitive) == 0 ||
                      name.endsWith(index.Extension, Qt::CaseInsensitive);
           });
}

} // namespace

QString GetOfflineDir(const TFolders& folders) {
    return folders.InUserData("Offline");
}

QString OfflineFilePath(const TFolders& folders, const QString& name) {
    return GetOfflineDir(folders) + "/" + QFileInfo(name).fileName();
}

bool PurgeOfflineFolder(const TFolders& folders, const std::optional<QStringList>& historyFileNames) {
    if (!historyFileNames)
        return false;
    for (const QString& name : ListFiles(GetOfflineDir(folders))) {
        if (!IsMapData(name) && !historyFileNames->contains(name, Qt::CaseInsensitive)) {
            QFile::remove(OfflineFilePath(folders, name));
        }
    }
    return true;
}

int SetAsideOfflineFiles(const TFolders& folders, const QStringList& historyFileNames, const QString& folder) {
    int moved = 0;
    for (const QString& name : ListFiles(GetOfflineDir(folders))) {
        if (IsMapData(name) || historyFileNames.contains(name, Qt::CaseInsensitive))
            continue;
        if (moved == 0 && !QDir().mkpath(folder))
            return 0;
        if (QFile::rename(OfflineFilePath(folders, name), folder + '/' + name))
            ++moved;
    }
    return moved;
}

void DeleteOfflineFiles(const TFolders& folders, const QString& names) {
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts))
        QFile::remove(OfflineFilePath(folders, name));
}

QString MakeUniqueTimestampName(const QString& folder) {
    for (QDateTime time = QDateTime::currentDateTime();; time = time.addMSecs(1)) {
        const QString name = time.toString("yyyyMMddHHmmsszzz");
        if (!QDir(folder).exists(name))
            return name;
    }
}

bool ClearOutputFolder(const QString& folder) {
    QDir directory(folder);
    if (!directory.exists())
        return directory.mkpath(".");
    bool allDeleted = true;
    for (const QString& name : ListFiles(folder)) {
        const QFileInfo file(directory.filePath(name));
        const bool isProtected = file.isHidden() || !file.permission(QFile::WriteOwner);
        if (name.endsWith(".html") || (name.endsWith(".csv") && !isProtected))
            allDeleted &= directory.remove(name);
    }
    return allDeleted;
}

QStringList ListFolderFilesMatching(const QString& folder, const QString& mask, TReadOnlyFiles readOnly) {
    const QStringList names = ListFiles(folder, mask);
    if (readOnly == TReadOnlyFiles::MakeWritable) {
        for (const QString& name : names) {
            QFile file(QDir(folder).filePath(name));
            file.setPermissions(file.permissions() | QFile::WriteOwner);
        }
    }
    return names;
}

QStringList ListFolderFiles(const QString& folder, TReadOnlyFiles readOnly) {
    return ListFolderFilesMatching(folder, "*.*", readOnly);
}

} // namespace norvel
