#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

#include <optional>

class QIODevice;

namespace norvel {

/// Unpacks a gzip-compressed tar archive, flat, into a temporary folder of the user data folder.
class TXGzTar {
public:
    TXGzTar(const TFolders& folders, const QString& tempFolderName);

    const QString& TempFolderPath() const { return tempFolderPath_; }

    /// Replaces "name.gz" by "name".
    static bool Gunzip(const QString& path);
    /// Empties the temporary folder, writes every entry that has content into it, and then deletes the tar file.
    /// On failure the tar file stays.
    bool ExtractTar(const QString& path) const;

    /// Makes the temporary folder exist and hold no file.
    TWriteResult PrepareTempFolder() const;
    /// Deletes every file of the temporary folder; a failure names the first that stayed.
    TWriteResult ClearTempFolder() const;

    /// The file and the cause of the last write of ExtractTar that the system refused.
    const std::optional<TWriteFailure>& WriteFailure() const { return failure_; }

private:
    bool ExtractEntries(QIODevice& tar) const;
    bool CopyContent(QIODevice& tar, qint64 size, const QString& path) const;

    QString tempFolderPath_;
    mutable std::optional<TWriteFailure> failure_;
};

} // namespace norvel
