#include "localserver/export/ExportFolder.h"

#include "platform/Error.h"
#include "platform/ExportMoves.h"
#include "platform/WriteFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvel::localserver {
namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

int Rename(const QString& from, const QString& to) {
    return std::rename(Native(from).constData(), Native(to).constData()) == 0 ? 0 : errno;
}

// A file to move out of the way and back, and whether it was there.
struct TMove {
    QString Name;
    bool HadOld = false;
    bool Placed = false;
};

} // namespace

TExportFolder::TExportFolder(const QString& folder) : folder_(QDir(folder).absolutePath()) {
    if (!QDir().mkpath(folder_)) {
        const int error = errno;
        throw TError(WriteFailureText(folder_, error));
    }
    lock_ = std::make_unique<TFileLock>(folder_, TFileLock::TWait::No);
    if (!lock_->IsHeld())
        throw TError(QDir::toNativeSeparators(folder_) + " には別の書き出しが書き込んでいます");
    // What a dead export left: only one export writes into a folder at a time, so none of it is in use.
    if (const TWriteResult settled = SettleExportFolderLocked(folder_); !settled)
        throw TError(SettleFailureLine(*settled.Failure()));
    draft_ = folder_ + '/' + kExportDraftPrefix + QString::number(QCoreApplication::applicationPid());
    kept_ = draft_ + kExportKeptSuffix;
    if (::mkdir(Native(draft_).constData(), 0755) != 0) {
        const int error = errno;
        throw TError(WriteFailureText(folder_, error));
    }
}

TExportFolder::~TExportFolder() {
    if (unsettled_)
        return;
    // The kept files go first, so that a draft is never rolled back without them.
    QDir(kept_).removeRecursively();
    QDir(draft_).removeRecursively();
}

QStringList ExportedFiles(const QString& folder) {
    const std::optional<QStringList> lines = ReadTextLines(folder + '/' + kExportListFile);
    QStringList names;
    for (const QString& name : lines.value_or(QStringList())) {
        // The list comes from disk: only plain names of this folder count.
        if (!name.isEmpty() && !name.contains(u'/') && name != "." && name != ".." && !name.startsWith(u'.'))
            names << name;
    }
    return names;
}

QString SettleFailureLine(const TWriteFailure& failure) {
    return "途中で止まった書き出しを元に戻せませんでした: " + WriteFailureText(failure.Path, failure.ErrorNumber);
}

QString ExportedPath(const QString& draftPath) {
    const QFileInfo file(draftPath);
    return QFileInfo(file.dir().absolutePath()).dir().absolutePath() + '/' + file.fileName();
}

void WriteDraftFile(const QString& path, const QByteArray& bytes) {
    const int descriptor = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        const int error = errno;
        throw TError(WriteFailureText(ExportedPath(path), error));
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            error = errno;
        else if (written > 0)
            done += written;
    }
    if (error == 0 && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(Native(path).constData());
        throw TError(WriteFailureText(ExportedPath(path), error));
    }
}

void TExportFolder::Commit() {
    QStringList names = ListFiles(draft_);
    names.removeAll(kExportListFile);
    QStringList list = names;
    list.sort();
    QByteArray listBytes;
    for (const QString& name : list)
        listBytes += QFile::encodeName(name) + "\r\n";
    WriteDraftFile(draft_ + '/' + kExportListFile, listBytes);

    std::vector<TMove> moves;
    QStringList stale = ExportedFiles(folder_);
    for (const QString& name : retired_)
        if (!stale.contains(name, Qt::CaseInsensitive))
            stale << name;
    for (const QString& name : stale) {
        if (!names.contains(name, Qt::CaseInsensitive) && Exists(folder_ + '/' + name))
            moves.push_back({name, true, false}); // stale: moved out, nothing put in
    }
    const qsizetype staleCount = qsizetype(moves.size());
    for (const QString& name : names)
        moves.push_back({name, Exists(folder_ + '/' + name), false});
    // The list goes last, so that the earlier one stays until everything else is in place.
    moves.push_back({kExportListFile, Exists(folder_ + '/' + kExportListFile), false});
    if (::mkdir(Native(kept_).constData(), 0755) != 0) {
        const int error = errno;
        throw TError(WriteFailureText(folder_, error));
    }
    // The plan lets the next export put everything back if this one dies halfway.
    QByteArray plan;
    for (qsizetype index = 0; index < qsizetype(moves.size()); ++index)
        plan += (index < staleCount ? kExportStalePlan : kExportNewPlan) +
                QFile::encodeName(moves[size_t(index)].Name) + "\r\n";
    WriteDraftFile(kept_ + '/' + kExportPlanFile, plan);

    // Puts back what was moved; the first file that cannot go back is the failure.
    const auto undo = [&](qsizetype upTo) {
        TWriteResult undone;
        for (qsizetype index = upTo - 1; index >= 0; --index) {
            TMove& move = moves[size_t(index)];
            const QString placed = folder_ + '/' + move.Name;
            int error = move.Placed ? Rename(placed, draft_ + '/' + move.Name) : 0;
            if (error == 0 && move.HadOld)
                error = Rename(kept_ + '/' + move.Name, placed);
            if (error != 0 && undone)
                undone = TWriteFailure{placed, error};
        }
        return undone;
    };
    for (qsizetype index = 0; index < qsizetype(moves.size()); ++index) {
        TMove& move = moves[size_t(index)];
        const QString target = folder_ + '/' + move.Name;
        int error = move.HadOld ? Rename(target, kept_ + '/' + move.Name) : 0;
        if (error == 0 && index >= staleCount) {
            error = Rename(draft_ + '/' + move.Name, target);
            move.Placed = error == 0;
        }
        if (error != 0) {
            if (!move.Placed && move.HadOld && !Exists(kept_ + '/' + move.Name))
                move.HadOld = false; // it was never moved
            const TWriteResult undone = undo(index + 1);
            if (!undone) {
                // The plan, the draft and the old files that did not go back are what a later settle needs.
                unsettled_ = true;
                throw TError(WriteFailureText(target, error) + "。" + SettleFailureLine(*undone.Failure()));
            }
            throw TError(WriteFailureText(target, error));
        }
    }
    committed_ = true;
}

} // namespace norvel::localserver
