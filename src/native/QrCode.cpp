#include "native/CFile.h"
#include "native/Krn40004.h"
#include "native/QrSymbol.h"

#include <cstring>

using namespace norvel;

namespace {

constexpr int kQuietZone = 4;

} // namespace

int32_t IYR21853(int32_t guard, const char* text, const char* path) {
    if (guard != kGuardQrCode || std::strlen(text) > kMaxQrCodeBytes)
        return kNativeFailure;
    const TQrModules modules = EncodeQrSymbol(text);
    TCFile file(std::fopen(path, "wbe"));
    if (!file)
        return kNativeFailure;
    const auto inside = [](int at) { return at >= 0 && at < kQrSize; };
    for (int row = -kQuietZone; row < kQrSize + kQuietZone; ++row) {
        for (int column = -kQuietZone; column < kQrSize + kQuietZone; ++column)
            std::fputc(inside(row) && inside(column) && modules[row][column] ? '1' : '0', file.get());
        std::fputs("\r\n", file.get());
    }
    return !std::ferror(file.get()) && Close(file) ? 0 : kNativeFailure;
}
