#pragma once

#include "localserver/network/Network.h"

#include <mutex>

namespace norvel::localserver {

/// The files of one kind of data as a gzipped tar file.
struct TArchive {
    QByteArray Bytes;
    QString Crc;
};

/// The update archives of a network, exported and packed when they are first asked for.
class TArchiveStore {
public:
    TArchiveStore(const TNetwork& network, QString origin) : network_(network), origin_(std::move(origin)) {}

    /// By kind code. A kind without files has none; "Z0" holds the files of all kinds.
    const std::map<QString, TArchive>& Archives();

private:
    const TNetwork& network_;
    const QString origin_;
    std::mutex mutex_;
    std::map<QString, TArchive> archives_;
};

QByteArray Gzip(const QByteArray& bytes);

} // namespace norvel::localserver
