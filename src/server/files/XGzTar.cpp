#include "server/files/XGzTar.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"
#include "platform/Files.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace norvel {
namespace {

constexpr qint64 kBlockSize = 512;
constexpr qint64 kCopySize = 128 * kBlockSize;
constexpr int kNameLength = 100;
constexpr int kSizeOffset = 124;
constexpr int kSizeLength = 12;

/// The field without its NUL bytes and blanks.
QByteArray ReadHeaderField(const QByteArray& block, int offset, int length) {
    return block.mid(offset, length).removeIf([](char byte) { return byte == '\0' || byte == ' '; });
}

/// Cut after decoding, because the byte of "\" can be half of a character.
QString EntryName(const QByteArray& header) {
    static const QRegularExpression separator(R"([/\\:])");
    const QString path = DecodeCp932(ReadHeaderField(header, 0, kNameLength));
    return path.mid(path.lastIndexOf(separator) + 1);
}

/// The size field, in octal digits.
std::optional<qint64> EntrySize(const QByteArray& header) {
    qint64 size = 0;
    for (const char digit : ReadHeaderField(header, kSizeOffset, kSizeLength)) {
        if (digit < '0' || digit > '7')
            return std::nullopt;
        size = size * 8 + (digit - '0');
    }
    return size;
}

} // namespace

TXGzTar::TXGzTar(const TFolders& folders, const QString& tempFolderName)
    : tempFolderPath_(folders.InUserData(tempFolderName)) {}

bool TXGzTar::Gunzip(const QString& path) {
    return ZOZ01065(kGuardGunzip, QFile::encodeName(path).constData()) == 0;
}

bool TXGzTar::CopyContent(QIODevice& tar, qint64 size, const QString& path) const {
    // Each cause is taken from the call that failed, before any other call can change it.
    const auto refused = [&](int error) {
        failure_ = TWriteFailure{path, error};
        return false;
    };
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return refused(errno);
    auto closing = qScopeGuard([file] { ::close(file); });
    for (qint64 left = size; left > 0;) {
        const QByteArray bytes = tar.read(std::min(left, kCopySize));
        if (bytes.isEmpty())
            return false;
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t now = ::write(file, bytes.constData() + written, size_t(bytes.size() - written));
            if (now < 0 && errno != EINTR)
                return refused(errno);
            written += std::max<ssize_t>(now, 0);
        }
        left -= bytes.size();
    }
    tar.skip((kBlockSize - size % kBlockSize) % kBlockSize);
    closing.dismiss();
    return ::close(file) == 0 || refused(errno);
}

bool TXGzTar::ExtractTar(const QString& path) const {
    failure_.reset();
    QFile tar(path);
    if (!tar.open(QIODevice::ReadOnly))
        return false;
    if (const TWriteResult prepared = PrepareTempFolder(); !prepared) {
        failure_ = prepared.Failure();
        return false;
    }
    if (!ExtractEntries(tar))
        return false;
    tar.remove();
    return true;
}

bool TXGzTar::ExtractEntries(QIODevice& tar) const {
    for (QByteArray header; (header = tar.read(kBlockSize)).size() == kBlockSize;) {
        const std::optional<qint64> size = EntrySize(header);
        if (!size || (*size > 0 && !CopyContent(tar, *size, tempFolderPath_ + "/" + EntryName(header))))
            return false;
    }
    return true;
}

TWriteResult TXGzTar::PrepareTempFolder() const {
    if (TWriteResult cleared = ClearTempFolder(); !cleared)
        return cleared;
    return MakeFolders(tempFolderPath_);
}

TWriteResult TXGzTar::ClearTempFolder() const {
    const QDir folder(tempFolderPath_);
    TWriteResult cleared;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        const int error = ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
        if (error != 0 && error != ENOENT && cleared)
            cleared = TWriteFailure{path, error};
    }
    return cleared;
}

} // namespace norvel
