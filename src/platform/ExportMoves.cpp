#include "platform/ExportMoves.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace norvel {
namespace {

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

void Rename(const QString& from, const QString& to) {
    std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

/// Puts back what the export had moved, by its plan. Once the draft's list has left the draft for the folder, that
/// export was complete, and nothing is put back.
void RollBack(const QString& folder, const QString& kept, const QString& draft) {
    if (!Exists(draft + '/' + kExportListFile))
        return;
    for (const QString& line : ReadTextLines(kept + '/' + kExportPlanFile).value_or(QStringList())) {
        const QString name = line.mid(2);
        if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
            continue;
        if (Exists(kept + '/' + name))
            Rename(kept + '/' + name, folder + '/' + name);
        else if (line.startsWith(kExportNewPlan) && !Exists(draft + '/' + name))
            ::unlink(QFile::encodeName(folder + '/' + name).constData());
    }
}

QStringList Leftovers(const QString& folder) {
    return QDir(folder).entryList({QString(kExportDraftPrefix) + '*'}, QDir::Dirs | QDir::Hidden);
}

} // namespace

void SettleExportFolderLocked(const QString& folder) {
    const QDir dir(folder);
    const qsizetype suffix = qsizetype(std::strlen(kExportKeptSuffix));
    for (const QString& name : Leftovers(folder)) {
        if (name.endsWith(kExportKeptSuffix) && Exists(dir.filePath(name) + '/' + kExportPlanFile))
            RollBack(folder, dir.filePath(name), dir.filePath(name.chopped(suffix)));
    }
    for (const QString& name : Leftovers(folder)) {
        // The kept files go first: a draft without them is never rolled back.
        if (name.endsWith(kExportKeptSuffix))
            QDir(dir.filePath(name)).removeRecursively();
    }
    for (const QString& name : Leftovers(folder))
        QDir(dir.filePath(name)).removeRecursively();
}

void SettleExportFolder(const QString& folder) {
    if (folder.isEmpty() || Leftovers(folder).isEmpty())
        return;
    const TFileLock lock(folder, TFileLock::TWait::No);
    if (lock.IsHeld())
        SettleExportFolderLocked(folder);
}

} // namespace norvel
