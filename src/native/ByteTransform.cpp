#include "native/Krn40004.h"

#include <bit>
#include <charconv>

using namespace norvel;

namespace {

// Every shipped and stored file depends on this number: it can never change.
constexpr int kRotation = 3;

} // namespace

int32_t IUP29482(int32_t guard, const char* bytes, int32_t count, char* text, int32_t capacity) {
    if (guard != kGuardEncipher)
        return kNativeFailure;
    constexpr const char* kDigits = "0123456789ABCDEF";
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (written + 1 >= capacity)
            return kNativeFailure;
        const auto mapped = static_cast<uint8_t>(~std::rotl(static_cast<uint8_t>(bytes[i]), kRotation));
        text[written++] = kDigits[mapped >> 4];
        text[written++] = kDigits[mapped & 0xF];
        text[written] = '\0';
    }
    return written;
}

int32_t KJI21390(int32_t guard, const char* text, int32_t length, char* bytes, int32_t capacity) {
    if (guard != kGuardDecipher)
        return kNativeFailure;
    int32_t written = 0;
    for (; written < length / 2; ++written) {
        if (written >= capacity)
            return kNativeFailure;
        uint8_t mapped = 0;
        std::from_chars(text + 2 * written, text + 2 * written + 2, mapped, 16);
        bytes[written] = static_cast<char>(std::rotr(static_cast<uint8_t>(~mapped), kRotation));
    }
    return written;
}
