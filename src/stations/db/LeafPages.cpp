#include "stations/db/LeafPages.h"

#include <bit>
#include <cstring>
#include <optional>
#include <set>

namespace norvel {
namespace {

constexpr char kFileHeader[] = "SQLite format 3";
constexpr int kFileHeaderSize = 100;
constexpr qint64 kDefaultPageSize = 4096;
constexpr unsigned char kTableLeafPage = 0x0D;
constexpr int kLeafHeaderSize = 8;

/// The page layout that the file's header gives, or the engine's default where the header is damaged.
struct TLayout {
    qint64 PageSize = kDefaultPageSize;
    qint64 Usable = kDefaultPageSize;
    qint64 Pages = 0;
};

/// Bounds-checked big-endian reads from the file.
class TBytes {
public:
    explicit TBytes(const QByteArray& bytes) : bytes_(bytes) {}

    qint64 Size() const { return bytes_.size(); }
    bool Has(qint64 offset, qint64 count) const {
        return offset >= 0 && count >= 0 && offset <= Size() && count <= Size() - offset;
    }
    unsigned Byte(qint64 offset) const { return static_cast<unsigned char>(bytes_[offset]); }
    std::optional<quint64> Unsigned(qint64 offset, int count) const {
        if (!Has(offset, count))
            return std::nullopt;
        quint64 value = 0;
        for (int index = 0; index < count; ++index)
            value = value << 8 | Byte(offset + index);
        return value;
    }
    /// A variable-length integer; its length goes to `length`.
    std::optional<quint64> Varint(qint64 offset, qint64 end, int& length) const {
        quint64 value = 0;
        for (length = 1; length <= 9; ++length) {
            const qint64 at = offset + length - 1;
            if (at >= end || !Has(at, 1))
                return std::nullopt;
            if (length == 9)
                return value << 8 | Byte(at);
            value = value << 7 | (Byte(at) & 0x7F);
            if ((Byte(at) & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    }
    QByteArray Slice(qint64 offset, qint64 count) const { return bytes_.mid(offset, count); }

private:
    const QByteArray& bytes_;
};

TLayout LayoutOf(const TBytes& file) {
    TLayout layout;
    if (file.Has(0, kFileHeaderSize) &&
        file.Slice(0, sizeof kFileHeader) == QByteArray(kFileHeader, sizeof kFileHeader)) {
        const quint64 size = *file.Unsigned(16, 2);
        const qint64 pageSize = size == 1 ? 65536 : static_cast<qint64>(size);
        const qint64 reserved = file.Byte(20);
        if (pageSize >= 512 && std::has_single_bit(static_cast<quint64>(pageSize)) && pageSize - reserved >= 480) {
            layout.PageSize = pageSize;
            layout.Usable = pageSize - reserved;
        }
    }
    layout.Pages = file.Size() / layout.PageSize;
    return layout;
}

/// The pages that the free list names; an unreadable list names none.
std::set<qint64> FreePages(const TBytes& file, const TLayout& layout) {
    std::set<qint64> pages;
    if (layout.Pages == 0)
        return pages;
    qint64 trunk = static_cast<qint64>(file.Unsigned(32, 4).value_or(0));
    while (trunk >= 2 && trunk <= layout.Pages && !pages.contains(trunk)) {
        pages.insert(trunk);
        const qint64 start = (trunk - 1) * layout.PageSize;
        const quint64 leaves = file.Unsigned(start + 4, 4).value_or(0);
        if (leaves > static_cast<quint64>(layout.Usable / 4 - 2))
            break;
        for (quint64 leaf = 0; leaf < leaves; ++leaf)
            pages.insert(static_cast<qint64>(*file.Unsigned(start + 8 + 4 * static_cast<qint64>(leaf), 4)));
        trunk = static_cast<qint64>(*file.Unsigned(start, 4));
    }
    return pages;
}

/// The whole payload of a cell, its overflow pages included; nothing when the chain leaves the file.
std::optional<QByteArray> Payload(const TBytes& file, const TLayout& layout, qint64 offset, qint64 pageEnd,
                                  quint64 size) {
    const qint64 usable = layout.Usable;
    const qint64 maxLocal = usable - 35;
    qint64 local = static_cast<qint64>(size);
    if (size > static_cast<quint64>(maxLocal)) {
        const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
        const qint64 spread = minLocal + static_cast<qint64>((size - minLocal) % static_cast<quint64>(usable - 4));
        local = spread <= maxLocal ? spread : minLocal;
    }
    if (offset + local > pageEnd)
        return std::nullopt;
    QByteArray payload = file.Slice(offset, local);
    if (local == static_cast<qint64>(size))
        return payload;

    qint64 next = static_cast<qint64>(file.Unsigned(offset + local, 4).value_or(0));
    std::set<qint64> seen;
    while (payload.size() < static_cast<qint64>(size)) {
        if (next < 2 || next > layout.Pages || !seen.insert(next).second)
            return std::nullopt;
        const qint64 start = (next - 1) * layout.PageSize;
        const qint64 take = std::min<qint64>(usable - 4, static_cast<qint64>(size) - payload.size());
        payload += file.Slice(start + 4, take);
        next = static_cast<qint64>(*file.Unsigned(start, 4));
    }
    return payload;
}

/// The values of a record, or nothing unless it decodes as exactly `columnCount` values that fill it.
std::optional<TSqlValues> Record(const QByteArray& payload, int columnCount) {
    const TBytes bytes(payload);
    int length = 0;
    const std::optional<quint64> headerSize = bytes.Varint(0, bytes.Size(), length);
    if (!headerSize || *headerSize > static_cast<quint64>(bytes.Size()))
        return std::nullopt;
    std::vector<quint64> types;
    for (qint64 at = length; at < static_cast<qint64>(*headerSize); at += length) {
        const std::optional<quint64> type = bytes.Varint(at, static_cast<qint64>(*headerSize), length);
        if (!type)
            return std::nullopt;
        types.push_back(*type);
    }
    if (std::ssize(types) != columnCount)
        return std::nullopt;

    TSqlValues values;
    qint64 at = static_cast<qint64>(*headerSize);
    for (const quint64 type : types) {
        static constexpr int kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        if (type == 0) {
            values.emplace_back();
        } else if (type <= 6) {
            const int size = kIntegerSizes[type];
            const std::optional<quint64> raw = bytes.Unsigned(at, size);
            if (!raw)
                return std::nullopt;
            const int unused = 64 - 8 * size;
            values.emplace_back(static_cast<qint64>(*raw << unused) >> unused);
            at += size;
        } else if (type == 7) {
            const std::optional<quint64> raw = bytes.Unsigned(at, 8);
            if (!raw)
                return std::nullopt;
            values.emplace_back(std::bit_cast<double>(*raw));
            at += 8;
        } else if (type == 8 || type == 9) {
            values.emplace_back(qint64{type == 9});
        } else if (type >= 13 && type % 2 == 1) {
            const qint64 size = static_cast<qint64>((type - 13) / 2);
            if (!bytes.Has(at, size))
                return std::nullopt;
            values.emplace_back(QString::fromUtf8(bytes.Slice(at, size)));
            at += size;
        } else {
            return std::nullopt; // no user table holds blobs
        }
    }
    if (at != bytes.Size())
        return std::nullopt;
    return values;
}

} // namespace

std::map<qint64, TSqlValues> ReadLeafPages(const QByteArray& bytes, int columnCount) {
    const TBytes file(bytes);
    const TLayout layout = LayoutOf(file);
    const std::set<qint64> free = FreePages(file, layout);
    std::map<qint64, TSqlValues> rows;
    // Page 1 holds the schema.
    for (qint64 page = 2; page <= layout.Pages; ++page) {
        const qint64 start = (page - 1) * layout.PageSize;
        const qint64 end = start + layout.Usable;
        if (free.contains(page) || file.Byte(start) != kTableLeafPage)
            continue;
        const qint64 cells = static_cast<qint64>(*file.Unsigned(start + 3, 2));
        const qint64 pointers = start + kLeafHeaderSize;
        if (pointers + 2 * cells > end)
            continue;
        for (qint64 cell = 0; cell < cells; ++cell) {
            const qint64 offset = start + static_cast<qint64>(*file.Unsigned(pointers + 2 * cell, 2));
            if (offset < pointers + 2 * cells || offset >= end)
                continue;
            int sizeLength = 0;
            int rowidLength = 0;
            const std::optional<quint64> size = file.Varint(offset, end, sizeLength);
            const std::optional<quint64> rowid =
                size ? file.Varint(offset + sizeLength, end, rowidLength) : std::nullopt;
            if (!rowid || *size > static_cast<quint64>(layout.Pages * layout.PageSize))
                continue;
            const std::optional<QByteArray> payload =
                Payload(file, layout, offset + sizeLength + rowidLength, end, *size);
            if (!payload)
                continue;
            if (std::optional<TSqlValues> values = Record(*payload, columnCount))
                rows.emplace(static_cast<qint64>(*rowid), std::move(*values));
        }
    }
    return rows;
}

} // namespace norvel
