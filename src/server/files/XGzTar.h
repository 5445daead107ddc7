#pragma once

#include "platform/Folders.h"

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
    bool PrepareTempFolder() const;
    /// False when a file could not be deleted.
    bool ClearTempFolder() const;

private:
    bool ExtractEntries(QIODevice& tar) const;

    QString tempFolderPath_;
};

} // namespace norvel
