#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

#include <optional>

namespace norvel {

/// Who may read a written file.
enum class TFileAccess { Default, OwnerOnly };

/// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

/// Replaces the file atomically. On failure the old file is untouched.
[[nodiscard]] bool WriteFileBytes(const QString& path, const QByteArray& bytes,
                                  TFileAccess access = TFileAccess::Default);

/// Splits at CR LF, LF or CR; a break at the very end starts no further line.
QByteArrayList SplitLines(const QByteArray& bytes);

/// The lines of a code page 932 file, or nothing when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);

/// Replaces the file atomically by the lines in code page 932, each ended by CR LF.
[[nodiscard]] bool WriteTextLines(const QString& path, const QStringList& lines);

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
