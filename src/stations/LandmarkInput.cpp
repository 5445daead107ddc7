#include "stations/LandmarkInput.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Tool.h"

#include <limits>

namespace norvel {
namespace {

constexpr qint64 kFactors[] = {360000, 6000, 100, 1};

/// A whole number of decimal digits; nothing for anything else or when it would not fit 32 bits anyway.
std::optional<qint64> Digits(const QString& text, bool& tooLarge) {
    if (text.isEmpty() || !std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    qsizetype first = 0;
    while (first + 1 < text.size() && text[first] == '0')
        ++first;
    const QString significant = text.mid(first);
    if (significant.size() > 10) {
        tooLarge = true;
        return 0;
    }
    return significant.toLongLong();
}

} // namespace

TFieldPosition PositionFromFields(const QStringList& fields) {
    if (fields.size() != 4)
        return {};
    qint64 total = 0;
    bool tooLarge = false;
    for (int index = 0; index < 4; ++index) {
        const auto value = Digits(fields[index], tooLarge);
        if (!value)
            return {};
        // Ten digits times 360000 still fits 64 bits.
        total += *value * kFactors[index];
    }
    if (tooLarge || total > std::numeric_limits<qint32>::max())
        return {TFieldPosition::TKind::OutOfRange, 0};
    return {TFieldPosition::TKind::Valid, static_cast<qint32>(total)};
}

QStringList PositionFields(qint64 position) {
    if (position < 0)
        return {{}, {}, {}, {}};
    const qint64 seconds = position / 100;
    return {QString::number(seconds / 3600), QString::number(seconds / 60 % 60), QString::number(seconds % 60),
            QString::number(position % 100)};
}

bool IsPositionText(const QString& text) {
    const auto count = [&text](QChar c) { return text.count(c); };
    return count('E') == 1 && count('N') == 1 && count(u'°') == 2 && count(u'′') == 2 && count(u'″') == 2 &&
           count('.') == 2;
}

QString ConvertPositionText(const QString& text) {
    if (!IsPositionText(text))
        return {};
    const QStringList parts = text.split(u'″');
    const auto item = [](const QString& part) {
        const qsizetype degree = part.indexOf(u'°');
        const qsizetype minute = part.indexOf(u'′');
        if (degree < 1 || minute < degree)
            return QString();
        return '"' + part.mid(1, degree - 1) + ',' + part.mid(degree + 1, minute - degree - 1) + ',' +
               part.mid(minute + 1) + '"';
    };
    if (!parts[0].startsWith('E') || !parts[1].startsWith('N'))
        return {};
    const QString longitude = item(parts[0]);
    const QString latitude = item(parts[1]);
    return longitude.isEmpty() || latitude.isEmpty() ? QString() : longitude + ',' + latitude;
}

std::optional<std::array<QStringList, 2>> ClipboardPositionFields(const QString& converted) {
    const QStringList items = SplitCommaText(converted);
    if (items.size() != 2)
        return std::nullopt;
    std::array<QStringList, 2> fields;
    for (int index = 0; index < 2; ++index) {
        QStringList parts = items[index].split(',');
        if (parts.size() != 3 || !parts[2].contains('.'))
            return std::nullopt;
        const QStringList seconds = parts[2].split('.');
        parts = {parts[0], parts[1], seconds.value(0), seconds.value(1)};
        for (QString& part : parts) {
            bool number = false;
            const qint64 value = part.toLongLong(&number);
            if (!number || value < 0)
                return std::nullopt;
            part = QString::number(value);
        }
        fields[index] = parts;
    }
    return fields;
}

QString FormatCharge(const QString& text) {
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    if (!number)
        return text;
    QString digits = QString::number(value);
    if (digits.size() >= 4 && digits.size() <= 6)
        digits.insert(digits.size() - 3, ',');
    return digits;
}

QString RemoveSeparators(const QString& text) {
    QString plain = text;
    plain.remove(',');
    return plain.isEmpty() ? "0" : plain;
}

bool IsHiraganaReading(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return (c >= u'ぁ' && c <= u'ん') || c == u'ー' || c == u'゛'; });
}

QString CharactersOutsideJis(const QString& text) {
    QString outside;
    for (qsizetype index = 0; index < text.size();) {
        const qsizetype length = text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(index, length);
        if (TTool::IsOutsideJisX0208(character))
            outside += character;
        index += length;
    }
    return outside;
}

} // namespace norvel
