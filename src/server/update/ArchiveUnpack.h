#pragma once

#include "server/files/XGzTar.h"

#include <QStringList>

namespace norvel {

/// The CRC of a file as four upper-case hexadecimal digits; empty when it cannot be read.
QString ArchiveCrc(const QString& path);

/// Checks a downloaded data archive and unpacks it into the extractor's temporary folder, with at most three tries.
/// A try fails when the file cannot be read or is not gzip, when `expectedCrc` is given and differs (in any letter
/// case), when it does not unpack, or when it yields no file. The result is the names of the unpacked files; empty when
/// every try failed or when any name is not that of a shipped table. A try that the disk refused leaves the file and
/// the cause in `refused`.
QStringList UnpackDataArchive(const QString& archivePath, const QString& expectedCrc, const TXGzTar& tar,
                              std::optional<TWriteFailure>* refused = nullptr);

/// The archive's name without its last extension: the tar file that gunzip leaves.
QString UnpackedArchivePath(const QString& archivePath);

} // namespace norvel
