#include "foundation/text/Tool.h"

#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <algorithm>
#include <utility>

namespace norvel {
namespace {

constexpr char16_t kWideSpace = u'\u3000';
constexpr char16_t kHalfKanaFirst = u'\uFF61';
constexpr char16_t kHalfKanaLast = u'\uFF9F';
constexpr char16_t kAsciiToFullWidth = 0xFEE0;
/// The full-width forms of kHalfKanaFirst to kHalfKanaLast.
constexpr char16_t kFullKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

/// Double-byte codes that JIS X 0208 leaves unassigned, as inclusive ranges.
constexpr std::pair<int, int> kUnassignedCodes[] = {
    {0x81AD, 0x81B7}, {0x81C0, 0x81C7}, {0x81CF, 0x81D9}, {0x81E9, 0x81EF}, {0x81F8, 0x81FB}, {0x8240, 0x824E},
    {0x8259, 0x825F}, {0x827A, 0x8280}, {0x829B, 0x829E}, {0x82F2, 0x82FC}, {0x8397, 0x839E}, {0x83B7, 0x83BE},
    {0x83D7, 0x83FC}, {0x8461, 0x846F}, {0x8492, 0x889E}, {0x9873, 0x989E}, {0xEAA5, 0xFFFF},
};

template <typename Predicate>
QString Strip(const QString& text, Predicate isBlank) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

/// `kana` with the voicing `mark` composed into it, or a null character when they do not compose.
QChar Voiced(QChar kana, QChar mark) {
    const bool isHaRow = QStringView(u"ハヒフヘホ").contains(kana);
    if (mark == u'ﾟ')
        return isHaRow ? QChar(kana.unicode() + 2) : QChar();
    if (mark != u'ﾞ')
        return {};
    if (kana == u'ウ')
        return u'ヴ';
    const bool takesMark = isHaRow || QStringView(u"カキクケコサシスセソタチツテト").contains(kana);
    return takesMark ? QChar(kana.unicode() + 1) : QChar();
}

} // namespace

QStringList TTool::SplitText(const QString& delimiter, const QString& text) {
    return delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
}

QString TTool::Trim(const QString& text) {
    return Strip(text, [](QChar c) { return c <= u' '; });
}

QString TTool::TrimWideSpaces(const QString& text) {
    return Strip(text, [](QChar c) { return c <= u' ' || c == kWideSpace; });
}

QString TTool::RemoveSpaces(const QString& text) {
    return QString(text).remove(u' ').remove(kWideSpace);
}

void TTool::MoveEmptyToEnd(QStringList& list) {
    std::stable_partition(list.begin(), list.end(), [](const QString& entry) { return !entry.isEmpty(); });
}

bool TTool::IsDigitChar(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool TTool::IsHexDigitChar(QChar c) {
    return IsDigitChar(c) || (UpCaseChar(c) >= u'A' && UpCaseChar(c) <= u'F');
}

QChar TTool::UpCaseChar(QChar c) {
    return QChar(c.unicode() & ~0x20);
}

bool TTool::IsDigitRange(const QString& text, int start, int count) {
    return start >= 1 && count >= 1 && IsNumeric(text.mid(start - 1, count));
}

bool TTool::IsNumeric(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigitChar);
}

bool TTool::IsBooleanText(const QString& text) {
    const QString upper = text.toUpper();
    return upper == "TRUE" || upper == "FALSE";
}

bool TTool::TryTextToColor(const QString& text, TColor& color) {
    const std::optional<TColor> parsed = ParseColor(text);
    color = parsed.value_or(color);
    return parsed.has_value();
}

TColor TTool::HtmlColorToColor(const QString& text) {
    if (text.size() < 6 || text.size() > 8)
        return 0;
    const std::optional<unsigned> rgb = ParseHex(text.right(6));
    return rgb ? RgbToColor(*rgb) : -1;
}

QString TTool::GetShortPath(const QString& path) {
    return path;
}

bool TTool::IsOutsideJisX0208(const QString& text) {
    if (text.isEmpty())
        return false;
    if (!CanEncodeCp932(text.left(1)))
        return true;
    const QByteArray bytes = EncodeCp932(text.left(1));
    if (bytes.size() < 2)
        return false;
    const int code = static_cast<uchar>(bytes[0]) * 256 + static_cast<uchar>(bytes[1]);
    return std::ranges::any_of(kUnassignedCodes,
                               [code](const auto& range) { return code >= range.first && code <= range.second; });
}

QString TTool::ToFullWidth(const QString& text) {
    QString wide;
    for (const QChar c : text) {
        const QChar voiced = wide.isEmpty() ? QChar() : Voiced(wide.back(), c);
        if (!voiced.isNull()) {
            wide.back() = voiced;
        } else if (c == u' ') {
            wide += kWideSpace;
        } else if (c > u' ' && c <= u'~') {
            wide += QChar(c.unicode() + kAsciiToFullWidth);
        } else if (c >= kHalfKanaFirst && c <= kHalfKanaLast) {
            wide += kFullKana[c.unicode() - kHalfKanaFirst];
        } else {
            wide += c;
        }
    }
    return wide;
}

QString TTool::RemoveSingleByteChars(const QString& text) {
    QString kept;
    for (const QChar c : text) {
        if (Cp932Length(QString(c)) == 2)
            kept += c;
    }
    return kept;
}

QString TTool::StationWithWord(const QString& name) {
    return name.contains(u'駅') ? name : name + u'駅';
}

} // namespace norvel
