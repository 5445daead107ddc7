#pragma once

#include "platform/Files.h"

#include <QDate>
#include <QString>

#include <deque>
#include <mutex>

namespace norvel::localserver {

/// The routes that were put behind a short address. They last until they expire; with a file they outlive the server,
/// which adds each to the file's end, one to a line, and reads them again at its next start. The file is written
/// anew, with only the routes that are kept, when it is read and whenever it holds twice as many lines as it keeps.
class TLinkStore {
public:
    /// Without a file the routes live as long as the server. A file that cannot be read whole keeps what it can:
    /// the lines that fail are added to a copy beside it ("….damaged"), and the rest is served. Where that copy
    /// cannot be written, they stay in the file and the standard error tells the copy and the cause.
    explicit TLinkStore(QString file = {}, QDate today = QDate::currentDate());

    /// Returns the new identifier. Expired routes are dropped first; a save that fails is told on the standard error,
    /// and the route is served all the same.
    QString Add(const QString& html, QDate expiry, QDate today);

    /// The page of the identifier, while it has not expired; empty when there is none.
    QString Find(const QString& id, QDate today) const;

private:
    struct TLink {
        QString Id;
        QString Html;
        QDate Expiry;
    };

    void Load(QDate today);
    /// Adds the lines to those that the copy beside the file already keeps.
    TWriteResult KeepDamagedLines(const QByteArrayList& damaged) const;
    void Compact();
    void Append(const TLink& link);

    static constexpr size_t kCapacity = 1000;

    const QString file_;
    mutable std::mutex mutex_;
    std::deque<TLink> links_;
    size_t linesInFile_ = 0;
};

} // namespace norvel::localserver
