#pragma once

#include <cstdint>

// The exports of libKRN40004.so. Texts are code page 932 and paths are file-system bytes, both ended by NUL.
// Every export returns -1 on failure, and for a wrong guard number before it touches anything. All are re-entrant.

namespace norvel {

constexpr const char* kNativeLibraryName = "libKRN40004.so";

constexpr int32_t kGuardDigest = 0x1D5A6C31;
constexpr int32_t kGuardEncipher = 0x2B7E1905;
constexpr int32_t kGuardDecipher = 0x3C48F2A7;
constexpr int32_t kGuardFileCrc = 0x4A09D36B;
constexpr int32_t kGuardCopyWithCrc = 0x58E27B4D;
constexpr int32_t kGuardGunzip = 0x6713A8C9;
constexpr int32_t kGuardGzip = 0x75B64E13;
constexpr int32_t kGuardRomaji = 0x0F9C35E7;
constexpr int32_t kGuardQrCode = kGuardEncipher;

// The sizes of the output areas, with their NUL.
constexpr int kDigestAreaSize = 33;
constexpr int kCrcAreaSize = 5;
constexpr int kKanaAreaSize = 101;

constexpr int kMaxQrCodeBytes = 106;
constexpr int32_t kNativeFailure = -1;

} // namespace norvel

#pragma GCC visibility push(default)
extern "C" {

/// The MD5 digest of a text as 32 lower-case hexadecimal digits.
int32_t FXG49741(int32_t guard, const char* text, char* digest);

/// The byte transform: bytes to hexadecimal text. `capacity` does not count the NUL. Returns the characters written.
int32_t IUP29482(int32_t guard, const char* bytes, int32_t count, char* text, int32_t capacity);

/// The inverse of IUP29482; writes no NUL. Returns the bytes written.
int32_t KJI21390(int32_t guard, const char* text, int32_t length, char* bytes, int32_t capacity);

/// CRC-16/CCITT-FALSE of the first 16,388,608 bytes of a file as four upper-case hexadecimal digits.
int32_t RPR10577(int32_t guard, const char* path, char* crc);

/// Copies a file of at most 16,388,608 bytes and appends its CRC. The CRC text replaces the destination path.
int32_t CXR00263(int32_t guard, const char* source, char* destinationThenCrc);

/// CRC-16/ARC of a file as four upper-case hexadecimal digits.
int32_t calcrc(const char* path, char* crc);

/// Replaces "name.gz" by "name", given either path; the given file must exist. On failure errno is that of the call
/// that failed, or 0 where the data was at fault, and no part of "name" stays.
int32_t ZOZ01065(int32_t guard, const char* path);

/// Replaces "name" by "name.gz"; a failure as that of ZOZ01065.
int32_t MSJ02232(int32_t guard, const char* path);

/// Romaji to hiragana: at most 100 bytes of whole characters and the NUL.
int32_t PXJ23980(int32_t guard, const char* romaji, char* kana);

/// Writes the QR code (version 6, level M) of a text as 49 lines of 49 characters "0" and "1".
int32_t IYR21853(int32_t guard, const char* text, const char* path);
}
#pragma GCC visibility pop
