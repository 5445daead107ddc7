#pragma once

#include <QString>
#include <QTemporaryDir>

namespace norvel::localserver {

/// A feed as operators publish it, a .zip of its files, also where they lie in a folder of their own within it. The
/// files of the feed are unpacked into a temporary folder, which lasts as long as this; nothing else of the archive is
/// written, so that no name within it can reach another folder.
class TFeedArchive {
public:
    /// Throws a TError that names the archive and what is wrong with it.
    explicit TFeedArchive(const QString& path);

    /// The folder that holds the feed's files.
    QString Folder() const { return folder_.path(); }

    /// Whether the file is a zip archive, by its first bytes.
    static bool IsArchive(const QString& path);

private:
    QTemporaryDir folder_;
};

} // namespace norvel::localserver
