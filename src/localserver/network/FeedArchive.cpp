#include "localserver/network/FeedArchive.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>
#include <zlib.h>

#include "platform/Error.h"

namespace norvel::localserver {
namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kDirectoryEnd = 0x06054b50;
constexpr size_t kDirectoryEndSize = 22;
constexpr size_t kLongestComment = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr size_t kChunk = size_t(1) << 20;
// Text of a feed packs to a tenth or a thirtieth of its size. What would unpack to far more than that is a damaged or
// hostile archive, which is refused before anything is written, not let fill the disk.
constexpr uint64_t kMostPackingRatio = 200;
constexpr uint64_t kSmallFeedBytes = uint64_t(16) << 20;

// A file of the archive, as its central directory tells it.
struct TEntry {
    QString Name;
    uint16_t Method = 0;
    uint32_t Crc = 0;
    uint64_t PackedSize = 0;
    uint64_t Size = 0;
    uint64_t Offset = 0; ///< of its local header
};

class TArchiveBytes {
public:
    TArchiveBytes(const QString& path, const uchar* bytes, size_t size) : path_(path), bytes_(bytes), size_(size) {}

    uint16_t Short(size_t at) const {
        Need(at, 2);
        return uint16_t(bytes_[at] | bytes_[at + 1] << 8);
    }
    uint32_t Long(size_t at) const {
        Need(at, 4);
        return uint32_t(bytes_[at]) | uint32_t(bytes_[at + 1]) << 8 | uint32_t(bytes_[at + 2]) << 16 |
               uint32_t(bytes_[at + 3]) << 24;
    }
    const uchar* At(size_t at, size_t count) const {
        Need(at, count);
        return bytes_ + at;
    }
    size_t Size() const { return size_; }
    [[noreturn]] void Fail(const QString& reason) const { throw TError(path_ + ": " + reason); }

private:
    void Need(size_t at, size_t count) const {
        if (at > size_ || count > size_ - at)
            Fail("the archive is cut short");
    }

    QString path_;
    const uchar* bytes_;
    size_t size_;
};

std::vector<TEntry> ReadDirectory(const TArchiveBytes& archive) {
    if (archive.Size() < kDirectoryEndSize)
        archive.Fail("is no zip archive");
    size_t end = archive.Size() - kDirectoryEndSize;
    const size_t least = end > kLongestComment ? end - kLongestComment : 0;
    while (archive.Long(end) != kDirectoryEnd) {
        if (end == least)
            archive.Fail("is no zip archive");
        --end;
    }
    const uint16_t count = archive.Short(end + 10);
    const uint32_t offset = archive.Long(end + 16);
    if (count == 0xFFFF || offset == 0xFFFFFFFF)
        archive.Fail("holds files of over 4 GB, which cannot be read");
    std::vector<TEntry> entries;
    for (size_t at = offset, left = count; left > 0; --left) {
        if (archive.Long(at) != kCentralHeader)
            archive.Fail("its list of files is damaged");
        TEntry entry;
        entry.Method = archive.Short(at + 10);
        entry.Crc = archive.Long(at + 16);
        entry.PackedSize = archive.Long(at + 20);
        entry.Size = archive.Long(at + 24);
        const uint16_t nameSize = archive.Short(at + 28);
        entry.Offset = archive.Long(at + 42);
        entry.Name = QString::fromUtf8(reinterpret_cast<const char*>(archive.At(at + 46, nameSize)), nameSize);
        entries.push_back(entry);
        at += 46 + nameSize + archive.Short(at + 30) + archive.Short(at + 32);
    }
    return entries;
}

void Unpack(const TArchiveBytes& archive, const TEntry& entry, const QString& target) {
    if (archive.Long(entry.Offset) != kLocalHeader)
        archive.Fail(entry.Name + " is damaged");
    const size_t data = entry.Offset + 30 + archive.Short(entry.Offset + 26) + archive.Short(entry.Offset + 28);
    const uchar* packed = archive.At(data, entry.PackedSize);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw TError(target + ": " + file.errorString());
    uLong crc = crc32(0, nullptr, 0);
    uint64_t written = 0;
    const auto write = [&](const uchar* bytes, size_t count) {
        crc = crc32_z(crc, bytes, count);
        written += count;
        if (written > entry.Size)
            archive.Fail(entry.Name + " holds more than it says");
        if (file.write(reinterpret_cast<const char*>(bytes), qint64(count)) != qint64(count))
            throw TError(target + ": " + file.errorString());
    };
    if (entry.Method == kStored) {
        write(packed, entry.PackedSize);
    } else if (entry.Method == kDeflated) {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            archive.Fail("cannot be unpacked");
        std::vector<uchar> chunk(kChunk);
        stream.next_in = const_cast<uchar*>(packed);
        stream.avail_in = uInt(entry.PackedSize);
        int status = Z_OK;
        while (status == Z_OK) {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_OK || status == Z_STREAM_END) {
                try {
                    write(chunk.data(), chunk.size() - stream.avail_out);
                } catch (...) {
                    inflateEnd(&stream);
                    throw;
                }
            }
            if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
                status = Z_DATA_ERROR;
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END)
            archive.Fail(entry.Name + " is damaged");
    } else {
        archive.Fail(entry.Name + " is packed in a way that cannot be read");
    }
    if (written != entry.Size || crc != entry.Crc)
        archive.Fail(entry.Name + " is damaged");
}

// The folder of the archive that holds the feed: the one nearest the top with a stops.txt, where operators put it
// at the top or in a folder of the feed's name.
QString FeedFolderOf(const std::vector<TEntry>& entries) {
    std::optional<QString> best;
    for (const TEntry& entry : entries) {
        const qsizetype slash = entry.Name.lastIndexOf('/');
        if (entry.Name.mid(slash + 1) != "stops.txt" || entry.Name.startsWith("__MACOSX/"))
            continue;
        const QString folder = entry.Name.left(slash + 1);
        if (!best || folder.count('/') < best->count('/'))
            best = folder;
    }
    return best.value_or(QString());
}

} // namespace

bool TFeedArchive::IsArchive(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

TFeedArchive::TFeedArchive(const QString& path) {
    if (!folder_.isValid())
        throw TError("a temporary folder cannot be made: " + folder_.errorString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(path + ": " + file.errorString());
    const qint64 size = file.size();
    uchar* bytes = size > 0 ? file.map(0, size) : nullptr;
    if (bytes == nullptr)
        throw TError(path + ": is no zip archive");
    const TArchiveBytes archive(path, bytes, size_t(size));
    const std::vector<TEntry> entries = ReadDirectory(archive);
    const QString folder = FeedFolderOf(entries);
    // Only the files of the feed's own folder are unpacked, each by its own name there.
    std::vector<std::pair<const TEntry*, QString>> unpacked;
    uint64_t unpackedBytes = 0;
    for (const TEntry& entry : entries) {
        if (!entry.Name.startsWith(folder) || entry.Name.size() == folder.size())
            continue;
        const QString name = entry.Name.mid(folder.size());
        if (name.contains('/') || name.contains('\\') || name.startsWith('.') || !name.endsWith(".txt"))
            continue;
        unpacked.emplace_back(&entry, name);
        unpackedBytes += entry.Size;
    }
    if (unpacked.empty())
        archive.Fail("holds no feed");
    if (unpackedBytes > kSmallFeedBytes && unpackedBytes / kMostPackingRatio > uint64_t(size))
        archive.Fail(QString("would unpack to %1 MB from %2 MB, which no feed does")
                         .arg(unpackedBytes >> 20)
                         .arg(std::max<qint64>(1, size >> 20)));
    for (const auto& [entry, name] : unpacked)
        Unpack(archive, *entry, QDir(folder_.path()).filePath(name));
}

} // namespace norvel::localserver
