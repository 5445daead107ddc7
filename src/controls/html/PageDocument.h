#pragma once

#include <QTextDocument>
#include <optional>

#include "platform/Folders.h"

namespace norvel {

/// The text of a Shift-JIS page file; none when it cannot be read.
std::optional<QString> ReadPageFile(const QString& path);

/// One of the suite's pages as rich text, for the screen and for paper. Whatever the page refers to outside the
/// program folder and the user data folder stays empty.
class TPageDocument : public QTextDocument {
public:
    explicit TPageDocument(TFolders folders, QObject* parent = nullptr);

    /// Relative references are looked for beside `path`, then in the program folder.
    void SetPage(const QString& html, const QString& path = {});

protected:
    QVariant loadResource(int type, const QUrl& url) override;

private:
    QString PermittedFile(const QUrl& url) const;
    QImage LoadImage(const QUrl& url) const;

    TFolders folders_;
    QString pageFolder_;
    QHash<QUrl, QVariant> loaded_;
};

} // namespace norvel
