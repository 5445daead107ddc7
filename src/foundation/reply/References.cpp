#include "foundation/reply/References.h"

namespace norvel {
namespace {

/// The longest reference that is decoded: "&#x10FFFF;".
constexpr qsizetype kLongestReference = 10;

/// The character that the reference between "&" and ";" stands for; nothing for one that is not known.
std::optional<char32_t> CharacterOf(QStringView name) {
    static constexpr std::pair<QStringView, char32_t> kEntities[] = {
        {u"amp", U'&'}, {u"lt", U'<'}, {u"gt", U'>'}, {u"quot", U'"'}, {u"apos", U'\''}};
    for (const auto& [entity, character] : kEntities) {
        if (name == entity)
            return character;
    }
    if (!name.startsWith(u'#'))
        return std::nullopt;
    const bool hexadecimal = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    const QStringView digits = name.sliced(hexadecimal ? 2 : 1);
    const auto isDigit = [hexadecimal](QChar character) {
        return (character >= u'0' && character <= u'9') ||
               (hexadecimal && ((character >= u'a' && character <= u'f') || (character >= u'A' && character <= u'F')));
    };
    if (digits.isEmpty() || !std::ranges::all_of(digits, isDigit))
        return std::nullopt;
    const uint code = digits.toUInt(nullptr, hexadecimal ? 16 : 10);
    const bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? std::optional<char32_t>(code) : std::nullopt;
}

} // namespace

QString DecodeReferences(QStringView text) {
    qsizetype ampersand = text.indexOf(u'&');
    if (ampersand < 0)
        return text.toString();
    QString decoded;
    decoded.reserve(text.size());
    qsizetype done = 0;
    for (; ampersand >= 0; ampersand = text.indexOf(u'&', ampersand + 1)) {
        // The ";" is sought no further than the longest reference reaches, so that text full of "&" is read once.
        const qsizetype semicolon =
            text.sliced(ampersand, std::min(text.size() - ampersand, kLongestReference + 1)).indexOf(u';');
        if (semicolon < 0)
            continue;
        const qsizetype end = ampersand + semicolon;
        const std::optional<char32_t> character = CharacterOf(text.sliced(ampersand + 1, end - ampersand - 1));
        if (!character)
            continue;
        decoded += text.sliced(done, ampersand - done);
        decoded += QString::fromUcs4(&*character, 1);
        done = end + 1;
        ampersand = end;
    }
    decoded += text.sliced(done);
    return decoded;
}

} // namespace norvel
