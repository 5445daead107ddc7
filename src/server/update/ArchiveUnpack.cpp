#include "server/update/ArchiveUnpack.h"

#include "native/Krn40004.h"
#include "platform/Files.h"
#include "server/net/Gunzip.h"
#include "server/update/DataVersions.h"

#include <QFileInfo>

#include <array>
#include <cerrno>

namespace norvel {
namespace {

constexpr int kTries = 3;

/// Whether `error` is the disk's refusal of a write rather than a fault of the archive.
bool IsRefusal(int error) {
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES || error == EPERM || error == EIO;
}

bool UnpackOnce(const QString& archivePath, const QString& expectedCrc, const TXGzTar& tar,
                std::optional<TWriteFailure>& refused) {
    const QString tarPath = UnpackedArchivePath(archivePath);
    if (QFileInfo::exists(archivePath)) {
        const QString crc = ArchiveCrc(archivePath);
        if (crc.isEmpty() || (!expectedCrc.isEmpty() && crc.compare(expectedCrc, Qt::CaseInsensitive) != 0))
            return false;
        // The unpacker would pass anything else through unchanged.
        QFile file(archivePath);
        if (!file.open(QIODevice::ReadOnly) || !IsGzip(file.read(2)))
            return false;
        errno = 0;
        if (!TXGzTar::Gunzip(archivePath)) {
            if (const int error = errno; IsRefusal(error))
                refused = TWriteFailure{tarPath, error};
            return false;
        }
    }
    if (!tar.ExtractTar(tarPath)) {
        if (tar.WriteFailure() && IsRefusal(tar.WriteFailure()->ErrorNumber))
            refused = tar.WriteFailure();
        return false;
    }
    return !ListFiles(tar.TempFolderPath()).isEmpty();
}

} // namespace

QString ArchiveCrc(const QString& path) {
    std::array<char, kCrcAreaSize> crc{};
    if (RPR10577(kGuardFileCrc, QFile::encodeName(path).constData(), crc.data()) == kNativeFailure)
        return {};
    return QString::fromLatin1(crc.data());
}

QString UnpackedArchivePath(const QString& archivePath) {
    const qsizetype dot = archivePath.lastIndexOf(u'.');
    return dot > archivePath.lastIndexOf(u'/') ? archivePath.left(dot) : archivePath;
}

QStringList UnpackDataArchive(const QString& archivePath, const QString& expectedCrc, const TXGzTar& tar,
                              std::optional<TWriteFailure>* refused) {
    if (archivePath.isEmpty())
        return {};
    std::optional<TWriteFailure> failure;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!UnpackOnce(archivePath, expectedCrc, tar, failure)) {
            if (refused != nullptr && failure)
                *refused = failure;
            continue;
        }
        const QStringList names = ListFiles(tar.TempFolderPath());
        return std::ranges::all_of(names, IsDataKindFileName) ? names : QStringList();
    }
    return {};
}

} // namespace norvel
