#include "native/Krn40004.h"
#include "native/RomajiTable.h"

#include <algorithm>
#include <iconv.h>

using namespace norvel;

namespace {

// No key is longer, so letters beyond this many can never complete one.
constexpr size_t kMaxPending = 7;

// Every output character takes two bytes in code page 932 and three in UTF-8.
constexpr size_t kMaxUtf8Bytes = (kKanaAreaSize - 1) / 2 * 3;

/// Turns letters into kana, one at a time.
class TRomajiConverter {
public:
    void Feed(char letter) {
        if (pendingSize_ == kMaxPending)
            return;
        pending_[pendingSize_++] = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
        const std::string_view pending(pending_, pendingSize_);

        // A key left pending whole after "n" (the "1" of "n1a") is written with the next letter, which it eats.
        for (const TRomajiRow& row : kRomajiTable) {
            if (pending.starts_with(row.Key)) {
                // In "namba" the "b" belongs to the next syllable.
                const bool keepsLast = row.Key == "mb" || row.Key == "mp" || row.Key == "mm";
                return Emit(row.Kana, keepsLast);
            }
        }
        if (pendingSize_ != 2)
            return;
        const auto continues = [&](const TRomajiRow& row) { return row.Key.starts_with(pending); };
        if (pending[0] == 'n' && std::none_of(std::begin(kRomajiTable), std::end(kRomajiTable), continues))
            Emit("ん", true);
        else if (pending[0] == pending[1])
            Emit("っ", true);
    }

    void Finish() {
        if (std::string_view(pending_, pendingSize_) == "n")
            Emit("ん", false);
    }

    bool WriteCp932(char* area) {
        *area = '\0';
        const iconv_t codec = iconv_open("CP932", "UTF-8");
        if (codec == reinterpret_cast<iconv_t>(-1))
            return false;
        char* in = kana_;
        size_t room = kKanaAreaSize - 1;
        iconv(codec, &in, &kanaSize_, &area, &room);
        iconv_close(codec);
        *area = '\0';
        return true;
    }

private:
    void Emit(std::string_view kana, bool keepsLastLetter) {
        kanaSize_ += kana.copy(kana_ + kanaSize_, kMaxUtf8Bytes - kanaSize_);
        pending_[0] = pending_[pendingSize_ - 1];
        pendingSize_ = keepsLastLetter ? 1 : 0;
    }

    char pending_[kMaxPending] = {};
    size_t pendingSize_ = 0;
    char kana_[kMaxUtf8Bytes] = {};
    size_t kanaSize_ = 0;
};

} // namespace

int32_t PXJ23980(int32_t guard, const char* romaji, char* kana) {
    if (guard != kGuardRomaji)
        return kNativeFailure;
    TRomajiConverter converter;
    for (const char letter : std::string_view(romaji))
        converter.Feed(letter);
    converter.Finish();
    return converter.WriteCp932(kana) ? 0 : kNativeFailure;
}
