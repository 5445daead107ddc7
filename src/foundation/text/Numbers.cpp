#include "foundation/text/Numbers.h"

#include "foundation/text/Tool.h"

#include <algorithm>
#include <utility>

namespace norvel {

std::optional<qint64> ParseInt64(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    const QString number = text.mid(start);
    const bool hasSign = number.startsWith(u'-') || number.startsWith(u'+');
    if (!TTool::IsNumeric(number.mid(hasSign ? 1 : 0)))
        return std::nullopt;
    bool fits = false;
    const qint64 value = number.toLongLong(&fits);
    return fits ? std::optional(value) : std::nullopt;
}

std::optional<int> ParseInt(const QString& text) {
    const std::optional<qint64> value = ParseInt64(text);
    if (!value || !std::in_range<int>(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

int ParseIntOr(const QString& text, int fallback) {
    return ParseInt(text).value_or(fallback);
}

std::optional<unsigned> ParseHex(const QString& text) {
    if (text.isEmpty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), TTool::IsHexDigitChar)) {
        return std::nullopt;
    }
    return text.toUInt(nullptr, 16);
}

int HexCodeToInt(const QString& text) {
    const QString digits = text.startsWith(u'$') ? text.mid(1) : text;
    if (digits.isEmpty())
        return -1;
    if (digits.size() != 2 && digits.size() != 4)
        return 0;
    const std::optional<unsigned> value = ParseHex(digits);
    return value ? static_cast<int>(*value) : -1;
}

QString PadLeftWithZeros(const QString& text, int width) {
    return text.rightJustified(width, u'0');
}

QString PadLeftWithZeros(qint64 value, int width) {
    return QString("%1").arg(value, width, 10, QChar(u'0'));
}

QString FormatHex(unsigned value, int width) {
    return PadLeftWithZeros(QString::number(value, 16).toUpper(), width);
}

QString FormatMoney(qint64 amount) {
    QString text = QString::number(amount);
    const qsizetype firstDigit = amount < 0 ? 1 : 0;
    for (qsizetype at = text.size() - 3; at > firstDigit; at -= 3)
        text.insert(at, u',');
    return text;
}

QString FormatMoney(const QString& amount) {
    const std::optional<qint64> value = ParseInt64(amount);
    return value ? FormatMoney(*value) : amount;
}

int ScaleByFraction(int value, int divisor, int factor) {
    return divisor == 0 ? 0 : value / divisor * factor;
}

} // namespace norvel
