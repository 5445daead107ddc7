#include "server/files/XGzTar.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"
#include "platform/Files.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <optional>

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

std::optional<qint64> EntrySize(const QByteArray& header) {
    qint64 size = 0;
    for (const char digit : ReadHeaderField(header, kSizeOffset, kSizeLength)) {
        if (digit < '0' || digit > '9')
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
    const auto refused = [&] {
        failure_ = TWriteFailure{path, errno};
        return false;
    };
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return refused();
    for (qint64 left = size; left > 0;) {
        const QByteArray bytes = tar.read(std::min(left, kCopySize));
        if (bytes.isEmpty())
            return false;
        if (file.write(bytes) != bytes.size())
            return refused();
        left -= bytes.size();
    }
    tar.skip((kBlockSize - size % kBlockSize) % kBlockSize);
    return file.flush() || refused();
}

bool TXGzTar::ExtractTar(const QString& path) const {
    failure_.reset();
    QFile tar(path);
    if (!tar.open(QIODevice::ReadOnly))
        return false;
    if (!PrepareTempFolder()) {
        failure_ = TWriteFailure{tempFolderPath_, errno};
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

bool TXGzTar::PrepareTempFolder() const {
    return ClearTempFolder() && QDir().mkpath(tempFolderPath_);
}

bool TXGzTar::ClearTempFolder() const {
    QDir folder(tempFolderPath_);
    bool allDeleted = true;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        allDeleted &= folder.remove(name);
    return allDeleted;
}

} // namespace norvel
