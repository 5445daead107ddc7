#pragma once

#include <array>
#include <string_view>

namespace norvel {

constexpr int kQrSize = 41;

/// The modules of a symbol by row and column; true is dark.
using TQrModules = std::array<std::array<bool, kQrSize>, kQrSize>;

/// Encodes at most kMaxQrCodeBytes bytes as version 6, level M, byte mode (ISO/IEC 18004).
TQrModules EncodeQrSymbol(std::string_view text);

} // namespace norvel
