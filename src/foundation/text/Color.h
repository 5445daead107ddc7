#pragma once

#include <QString>

#include <optional>

namespace norvel {

/// A colour as files and tables hold it: 0x00BBGGRR. Paint with QColor(ColorToRgb(color)).
using TColor = int;

/// 0xFFRRGGBB, which is a QRgb.
constexpr unsigned ColorToRgb(TColor color) {
    const auto bgr = static_cast<unsigned>(color);
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

/// The colour of 0xRRGGBB (an alpha byte is ignored).
constexpr TColor RgbToColor(unsigned rgb) {
    return static_cast<TColor>(ColorToRgb(static_cast<TColor>(rgb)) & 0xFFFFFF);
}

/// "#RRGGBB" in upper case.
QString ColorToHtml(TColor color);
/// A colour name ("clNavy", any letter case), a decimal number, or "$" and hexadecimal digits.
std::optional<TColor> ParseColor(const QString& text);

} // namespace norvel
