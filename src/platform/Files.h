#pragma once

#include "platform/WriteFailure.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <optional>
#include <utility>

namespace norvel {

/// Who may read a written file.
enum class TFileAccess { Default, OwnerOnly };

/// Why a file could not be written: its path and the system's error number (0 when none is known). Without a path
/// the failure was not the disk's, and only the caller's message tells it.
struct TWriteFailure {
    QString Path;
    int ErrorNumber = 0;

    /// The cause as the user can act on it (WriteFailureCause).
    QString Cause() const;
};

/// `message`, then the file and the cause of the failure on lines of their own.
QString SaveFailureText(const QString& message, const TWriteFailure& failure);

/// The outcome of a save: success, or the failure with its file and cause. It reads as true on success, so that a
/// caller that only needs to know whether the file was written can take it as a bool.
class [[nodiscard]] TWriteResult {
public:
    TWriteResult() = default;
    TWriteResult(TWriteFailure failure) : failure_(std::move(failure)) {}
    /// A failure of `path` with the error number that the last system call left.
    static TWriteResult FromErrno(const QString& path);

    operator bool() const { return !failure_; } // NOLINT(google-explicit-constructor)
    const std::optional<TWriteFailure>& Failure() const { return failure_; }
    /// `message` with the file and the cause; `message` alone after a success.
    QString Told(const QString& message) const;

private:
    std::optional<TWriteFailure> failure_;
};

/// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

/// Replaces the file atomically. On failure the old file is untouched.
TWriteResult WriteFileBytes(const QString& path, const QByteArray& bytes, TFileAccess access = TFileAccess::Default);

/// Makes the folder and any folders above it that are missing. A failure names the folder and the cause of the call
/// that failed.
TWriteResult MakeFolders(const QString& path);

/// Removes the files that replacements of `path` left beside it when they were cut short, as by a kill. Only for a
/// file whose every writer holds one lock while it writes, so that none of them is still being written.
void RemoveScratchFiles(const QString& path);

/// Splits at CR LF, LF or CR; a break at the very end starts no further line.
QByteArrayList SplitLines(const QByteArray& bytes);

/// Whether a text file that a user may edit begins with the UTF-8 byte order mark, which editors add. Only editors
/// that save UTF-8 put it there: a file with the mark is UTF-8, one without it code page 932.
enum class TByteOrderMark { Without, With };

/// The bytes without a leading UTF-8 byte order mark, and whether they had one.
std::pair<QByteArray, TByteOrderMark> SplitByteOrderMark(QByteArray bytes);
/// The bytes with the mark put back when `mark` says so.
QByteArray WithByteOrderMark(const QByteArray& bytes, TByteOrderMark mark);

/// Text in the encoding that the mark tells, and back.
QString DecodeText(QByteArrayView bytes, TByteOrderMark mark);
QByteArray EncodeText(const QString& text, TByteOrderMark mark);

/// The lines of a text file, or nothing when it cannot be read. A leading byte order mark is not text.
std::optional<QStringList> ReadTextLines(const QString& path);

/// Replaces the file atomically by the lines, each ended by CR LF, in the encoding that the mark tells.
TWriteResult WriteTextLines(const QString& path, const QStringList& lines,
                            TByteOrderMark mark = TByteOrderMark::Without);
/// The same, keeping the byte order mark, and with it the encoding, of the file that is there.
TWriteResult RewriteTextLines(const QString& path, const QStringList& lines);

/// Case-blind match against a mask with "*" and "?"; a trailing ".*" also matches a name without a dot.
bool MatchesMask(const QString& name, const QString& mask);

/// The sorted names of the folder's files (hidden ones too, no subfolders) that match the mask.
QStringList ListFiles(const QString& folder, const QString& mask = "*.*");

/// An exclusive advisory lock, held until destruction or the death of the process.
class TFileLock {
public:
    enum class TWait { Yes, No };

    /// Locks a folder, or a file that is created when missing.
    TFileLock(const QString& path, TWait wait);
    ~TFileLock();
    Q_DISABLE_COPY_MOVE(TFileLock)

    bool IsHeld() const { return held_; }

private:
    int descriptor_ = -1;
    bool held_ = false;
};

} // namespace norvel
