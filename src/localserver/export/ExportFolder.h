#pragma once

#include "platform/ExportMoves.h"
#include "platform/Files.h"

#include <QStringList>

#include <memory>

namespace norvel::localserver {

/// Where one export writes its files: a draft folder beside the earlier export, whose files take their places only
/// when every one has been written, so that a failure leaves the earlier export whole. The list "ExportedFiles.txt"
/// remembers what an export wrote; the next one removes what it no longer writes, and never any other file.
class TExportFolder {
public:
    /// Creates the folder when missing, and its draft. Throws TError naming the folder and the cause.
    explicit TExportFolder(const QString& folder);
    /// Removes the draft of an export that was not committed.
    ~TExportFolder();
    Q_DISABLE_COPY_MOVE(TExportFolder)

    /// The draft folder, ending with "/".
    QString Draft() const { return draft_ + '/'; }

    /// Puts every file of the draft in its place and removes what the earlier export wrote and this one did not. On a
    /// failure every file is put back as it was, and TError names the file and the cause; one that cannot be put back
    /// is named too, and the draft and the earlier files stay for the next settle.
    void Commit();
    /// Has a file of the folder that no earlier list names removed with what the earlier export wrote.
    void Retire(const QString& name) { retired_ << name; }

private:
    QString folder_;
    QString draft_;
    QString kept_;
    std::unique_ptr<TFileLock> lock_;
    QStringList retired_;
    bool committed_ = false;
    /// A failed commit could not put everything back, and leaves what the next settle needs.
    bool unsettled_ = false;
};

/// The names in a folder's list of exported files; none when there is no list.
QStringList ExportedFiles(const QString& folder);

/// The line that an export or a settle that finds an earlier export it cannot roll back fails with: the file and the
/// cause.
QString SettleFailureLine(const TWriteFailure& failure);

/// Where a file of the draft will lie once the export is committed; messages name that.
QString ExportedPath(const QString& draftPath);

/// Writes a new file of the draft. Throws TError naming the file and the cause.
void WriteDraftFile(const QString& path, const QByteArray& bytes);

} // namespace norvel::localserver
