#include "platform/ExportMoves.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace norvel {
namespace {

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

/// The error number of a failed rename, else 0.
int Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

/// Puts back what the export had moved, by its plan. Once the draft's list has left the draft for the folder, that
/// export was complete, and nothing is put back. Every file that can be put back is; the first that cannot is the
/// failure, and what it needs stays where it is.
TWriteResult RollBack(const QString& folder, const QString& kept, const QString& draft) {
    if (!Exists(draft + '/' + kExportListFile))
        return {};
    TWriteResult result;
    for (const QString& line : ReadTextLines(kept + '/' + kExportPlanFile).value_or(QStringList())) {
        const QString name = line.mid(2);
        if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
            continue;
        const QString placed = folder + '/' + name;
        const QString fresh = draft + '/' + name;
        const QString old = kept + '/' + name;
        // A new file in place goes back into the draft rather than away, so that a settle that has to try again
        // still tells it from an old one that was already put back.
        int error = 0;
        if (line.startsWith(kExportNewPlan) && Exists(placed) && !Exists(fresh))
            error = Rename(placed, fresh);
        if (error == 0 && Exists(old))
            error = Rename(old, placed);
        if (error != 0 && result)
            result = TWriteFailure{folder + '/' + name, error};
    }
    return result;
}

QStringList Leftovers(const QString& folder) {
    return QDir(folder).entryList({QString(kExportDraftPrefix) + '*'}, QDir::Dirs | QDir::Hidden);
}

} // namespace

TWriteResult SettleExportFolderLocked(const QString& folder) {
    const QDir dir(folder);
    const qsizetype suffix = qsizetype(std::strlen(kExportKeptSuffix));
    TWriteResult result;
    QStringList unsettled;
    for (const QString& name : Leftovers(folder)) {
        if (!name.endsWith(kExportKeptSuffix) || !Exists(dir.filePath(name) + '/' + kExportPlanFile))
            continue;
        const TWriteResult rolledBack = RollBack(folder, dir.filePath(name), dir.filePath(name.chopped(suffix)));
        if (!rolledBack) {
            // The plan, the files not yet back and the draft that says to put them back are what the next try needs.
            unsettled << name << name.chopped(suffix);
            if (result)
                result = rolledBack;
        }
    }
    for (const QString& name : Leftovers(folder)) {
        // The kept files go first: a draft without them is never rolled back.
        if (name.endsWith(kExportKeptSuffix) && !unsettled.contains(name))
            QDir(dir.filePath(name)).removeRecursively();
    }
    for (const QString& name : Leftovers(folder))
        if (!unsettled.contains(name))
            QDir(dir.filePath(name)).removeRecursively();
    return result;
}

QString SettleFailureText(const TWriteFailure& failure) {
    return SaveFailureText("途中で止まった書き出しを元に戻せませんでした。", failure);
}

TWriteResult SettleExportFolder(const QString& folder) {
    if (folder.isEmpty() || Leftovers(folder).isEmpty())
        return {};
    const TFileLock lock(folder, TFileLock::TWait::No);
    return lock.IsHeld() ? SettleExportFolderLocked(folder) : TWriteResult();
}

} // namespace norvel
