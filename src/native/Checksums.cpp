#include "native/CFile.h"
#include "native/Krn40004.h"

#include <array>
#include <cstring>
#include <md5.h>
#include <new>
#include <sys/stat.h>

using namespace norvel;

namespace {

constexpr size_t kMaxCrcBytes = 16'388'608;
constexpr size_t kArcChunkBytes = 32'766;

constexpr auto kCcittTable = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned value = byte << 8;
        for (int bit = 0; bit < 8; ++bit)
            value = (value << 1) ^ (value & 0x8000 ? 0x1021 : 0);
        table[byte] = static_cast<uint16_t>(value);
    }
    return table;
}();

/// The beginning of a file: one byte more than a CRC covers, so that a longer file shows.
struct TFileHead {
    std::unique_ptr<uint8_t[]> Bytes{new (std::nothrow) uint8_t[kMaxCrcBytes + 1]};
    size_t Size = 0;

    bool Read(const char* path) {
        const TCFile file(std::fopen(path, "rbe"));
        if (!file || !Bytes)
            return false;
        Size = std::fread(Bytes.get(), 1, kMaxCrcBytes + 1, file.get());
        return !std::ferror(file.get());
    }

    uint16_t Crc() const {
        uint16_t crc = 0xFFFF;
        for (size_t i = 0; i < Size && i < kMaxCrcBytes; ++i)
            crc = static_cast<uint16_t>(kCcittTable[(crc >> 8) ^ Bytes[i]] ^ (crc << 8));
        return crc;
    }
};

void FormatCrc(uint16_t crc, char* area) {
    std::snprintf(area, kCrcAreaSize, "%04X", crc);
}

} // namespace

int32_t FXG49741(int32_t guard, const char* text, char* digest) {
    if (guard != kGuardDigest)
        return kNativeFailure;
    MD5Data(reinterpret_cast<const uint8_t*>(text), std::strlen(text), digest);
    return 0;
}

int32_t RPR10577(int32_t guard, const char* path, char* crc) {
    if (guard != kGuardFileCrc)
        return kNativeFailure;
    TFileHead head;
    if (!head.Read(path))
        return kNativeFailure;
    FormatCrc(head.Crc(), crc);
    return 0;
}

int32_t CXR00263(int32_t guard, const char* source, char* destinationThenCrc) {
    if (guard != kGuardCopyWithCrc)
        return kNativeFailure;
    TFileHead head;
    if (!head.Read(source) || head.Size > kMaxCrcBytes)
        return kNativeFailure;

    TCFile file(std::fopen(destinationThenCrc, "wbe"));
    const uint16_t crc = head.Crc();
    FormatCrc(crc, destinationThenCrc);
    const uint8_t tail[] = {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    if (!file || std::fwrite(head.Bytes.get(), 1, head.Size, file.get()) != head.Size ||
        std::fwrite(tail, 1, sizeof tail, file.get()) != sizeof tail)
        return kNativeFailure;
    if (struct stat status{}; ::fstat(fileno(file.get()), &status) == 0)
        ::fchmod(fileno(file.get()), status.st_mode | S_IRUSR | S_IWUSR);
    return Close(file) ? 0 : kNativeFailure;
}

int32_t calcrc(const char* path, char* crc) {
    const TCFile file(std::fopen(path, "rbe"));
    if (!file)
        return kNativeFailure;
    uint16_t value = 0;
    uint8_t chunk[kArcChunkBytes];
    while (const size_t size = std::fread(chunk, 1, sizeof chunk, file.get())) {
        for (size_t i = 0; i < size; ++i) {
            value ^= chunk[i];
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ (value & 1 ? 0xA001 : 0);
        }
    }
    if (std::ferror(file.get()))
        return kNativeFailure;
    FormatCrc(value, crc);
    return 0;
}
