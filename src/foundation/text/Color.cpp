#include "foundation/text/Color.h"

#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

struct TNamedColor {
    const char* Name;
    unsigned Rgb;
};

constexpr TNamedColor kNamedColors[] = {
    {"clBlack", 0x000000},    {"clMaroon", 0x800000},    {"clGreen", 0x008000},         {"clOlive", 0x808000},
    {"clNavy", 0x000080},     {"clPurple", 0x800080},    {"clTeal", 0x008080},          {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},   {"clRed", 0xFF0000},       {"clLime", 0x00FF00},          {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},     {"clFuchsia", 0xFF00FF},   {"clAqua", 0x00FFFF},          {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},   {"clDkGray", 0x808080},    {"clMoneyGreen", 0xC0DCC0},    {"clSkyBlue", 0xA6CAF0},
    {"clCream", 0xFFFBF0},    {"clMedGray", 0xA0A0A4},   {"clWindow", 0xFFFFFF},        {"clWindowText", 0x000000},
    {"clBtnFace", 0xF0F0F0},  {"clBtnText", 0x000000},   {"clBtnShadow", 0xA0A0A0},     {"clBtnHighlight", 0xFFFFFF},
    {"clGrayText", 0x6D6D6D}, {"clHighlight", 0x3399FF}, {"clHighlightText", 0xFFFFFF}, {"clHotLight", 0x0066CC},
    {"clInfoBk", 0xFFFFE1},   {"clInfoText", 0x000000},  {"clMenu", 0xF0F0F0},          {"clMenuText", 0x000000},
};

} // namespace

QString ColorToHtml(TColor color) {
    return "#" + FormatHex(ColorToRgb(color) & 0xFFFFFF, 6);
}

std::optional<TColor> ParseColor(const QString& text) {
    for (const TNamedColor& named : kNamedColors) {
        if (text.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0)
            return RgbToColor(named.Rgb);
    }
    if (!text.startsWith(u'$'))
        return ParseInt(text);
    const std::optional<unsigned> value = ParseHex(text.mid(1));
    return value ? std::optional(static_cast<TColor>(*value)) : std::nullopt;
}

} // namespace norvel
