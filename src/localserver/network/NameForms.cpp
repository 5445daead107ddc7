#include "localserver/network/NameForms.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace norvel::localserver {
namespace {

constexpr std::pair<char16_t, char16_t> kBrackets[] = {{u'(', u')'},   {u'（', u'）'}, {u'〈', u'〉'}, {u'《', u'》'},
                                                       {u'「', u'」'}, {u'『', u'』'}, {u'【', u'】'}, {u'〔', u'〕'},
                                                       {u'［', u'］'}, {u'[', u']'},   {u'＜', u'＞'}};

bool IsNarrowAlnum(QChar character) {
    return character.unicode() < 0x80 && character.isLetterOrNumber();
}

bool IsWideAlnum(QChar character) {
    return character.unicode() >= 0xFF10 && character.unicode() <= 0xFF5A && character.isLetterOrNumber();
}

constexpr char16_t kWideOffset = 0xFEE0;

} // namespace

QString DestinationOf(const QString& sign) {
    // Words in which 行 is no "bound for": a bank, an express, a flight and the like.
    static const QStringList kWordsInGyo{"銀行", "急行", "直行", "旅行", "運行", "通行", "夜行", "飛行", "紀行"};
    // A bracketed note at the end ("渋谷駅行（青山経由）") stays behind the place.
    QString place = sign;
    QString note;
    if (!place.isEmpty()) {
        const auto bracket =
            std::ranges::find(kBrackets, place.back().unicode(), &std::pair<char16_t, char16_t>::second);
        if (const qsizetype opening = bracket == std::end(kBrackets) ? -1 : place.lastIndexOf(QChar(bracket->first));
            opening > 0) {
            note = place.mid(opening);
            place.truncate(opening);
        }
    }
    const auto cut = [&](const QString& suffix) {
        if (place.size() <= suffix.size() || !place.endsWith(suffix))
            return false;
        place.chop(suffix.size());
        while (place.size() > 1 && (place.back() == u' ' || place.back() == u'　'))
            place.chop(1);
        return true;
    };
    if (!cut("行き") && !std::ranges::any_of(kWordsInGyo, [&](const QString& word) { return place.endsWith(word); }))
        cut("行");
    cut("方面");
    return place + note;
}

QString LatinOfCyrillic(const QString& name) {
    // As travellers spell the names of places; the letters of South Slavic languages as those languages do.
    static const QHash<QChar, QString> kLetters{
        {u'а', "a"},  {u'б', "b"},  {u'в', "v"},    {u'г', "g"},  {u'д', "d"},  {u'ѓ', "gj"}, {u'е', "e"},
        {u'ё', "yo"}, {u'ж', "zh"}, {u'з', "z"},    {u'ѕ', "dz"}, {u'и', "i"},  {u'й', "y"},  {u'і', "i"},
        {u'ї', "yi"}, {u'ј', "j"},  {u'к', "k"},    {u'ќ', "kj"}, {u'л', "l"},  {u'љ', "lj"}, {u'м', "m"},
        {u'н', "n"},  {u'њ', "nj"}, {u'о', "o"},    {u'п', "p"},  {u'р', "r"},  {u'с', "s"},  {u'т', "t"},
        {u'ћ', "c"},  {u'у', "u"},  {u'ў', "u"},    {u'ф', "f"},  {u'х', "kh"}, {u'ц', "ts"}, {u'ч', "ch"},
        {u'џ', "dz"}, {u'ш', "sh"}, {u'щ', "shch"}, {u'ъ', ""},   {u'ы', "y"},  {u'ь', ""},   {u'э', "e"},
        {u'ю', "yu"}, {u'я', "ya"}, {u'є', "ye"},   {u'ґ', "g"},  {u'ђ', "dj"}, {u'ә', "a"},  {u'ғ', "g"},
        {u'қ', "k"},  {u'ң', "n"},  {u'ө', "o"},    {u'ұ', "u"},  {u'ү', "u"},  {u'һ', "h"}};
    // Where a name has letters of its own to South Slavic languages, х, ц and ч are written h, c and č.
    static const QString kSouthSlavic = "јљњѓќѕџђћ";
    const bool southSlavic =
        std::ranges::any_of(name, [](QChar character) { return kSouthSlavic.contains(character.toLower()); });
    QString latin;
    bool cyrillic = false;
    for (const QChar character : name) {
        const QChar lower = character.toLower();
        const auto found = kLetters.find(lower);
        if (found == kLetters.end()) {
            latin += character;
            continue;
        }
        cyrillic = true;
        QString letters = *found;
        if (southSlavic && (lower == u'х' || lower == u'ц' || lower == u'ч'))
            letters = lower == u'х' ? "h" : "c";
        if (character != lower && !letters.isEmpty())
            letters[0] = letters[0].toUpper();
        latin += letters;
    }
    return cyrillic ? latin : QString();
}

bool IsLatin(const QString& text) {
    bool anyLetter = false;
    for (const QChar character : text) {
        if (!character.isLetter())
            continue;
        anyLetter = true;
        if (character.script() != QChar::Script_Latin)
            return false;
    }
    return anyLetter;
}

QString WithoutSubtitle(const QString& name) {
    QString plain;
    char16_t closing = 0;
    for (const QChar character : name) {
        if (closing != 0) {
            if (character == QChar(closing))
                closing = 0;
            continue;
        }
        const auto bracket = std::ranges::find(kBrackets, character.unicode(), &std::pair<char16_t, char16_t>::first);
        if (bracket != std::end(kBrackets))
            closing = bracket->second;
        else
            plain += character;
    }
    while (!plain.isEmpty() && (plain.back() == u' ' || plain.back() == u'　'))
        plain.chop(1);
    return plain.isEmpty() ? name : plain;
}

namespace {

// "１番のりば", "3番乗り場", "のりば 2" at the end of a name.
QRegularExpressionMatch MatchPole(const QString& name) {
    static const QRegularExpression kPole(QString::fromUtf16(
        u"^(.+?)[ 　]*([0-9０-９]+番?(?:のりば|乗り場|乗場)|(?:のりば|乗り場|乗場)[ 　]*[0-9０-９]+)$"));
    return kPole.match(name);
}

} // namespace

QString WithoutPole(const QString& name) {
    const QRegularExpressionMatch pole = MatchPole(name);
    return pole.hasMatch() ? pole.captured(1) : name;
}

QString PoleOf(const QString& name) {
    const QRegularExpressionMatch pole = MatchPole(name);
    return pole.hasMatch() ? pole.captured(2) : QString();
}

QString NameKey(const QString& name) {
    QString key = WithoutPole(WithoutSubtitle(name)).normalized(QString::NormalizationForm_KC);
    key.replace(u'ヶ', u'ケ').replace(u'ヵ', u'カ').replace(u'ゖ', u'ケ').replace(u'ゕ', u'カ');
    return key;
}

QStringList OtherWidths(const QString& name) {
    QString wide = name;
    QString narrow = name;
    for (qsizetype index = 0; index < name.size(); ++index) {
        if (IsNarrowAlnum(name[index]))
            wide[index] = QChar(char16_t(name[index].unicode() + kWideOffset));
        else if (IsWideAlnum(name[index]))
            narrow[index] = QChar(char16_t(name[index].unicode() - kWideOffset));
    }
    QStringList widths;
    for (const QString& other : {wide, narrow})
        if (other != name && !widths.contains(other))
            widths += other;
    return widths;
}

QString ToHiragana(const QString& kana) {
    QString hiragana = kana;
    for (QChar& character : hiragana) {
        const char16_t code = character.unicode();
        if (code >= u'ァ' && code <= u'ン')
            character = QChar(char16_t(code - (u'ァ' - u'ぁ')));
    }
    return hiragana;
}

QString WideKana(const QString& text) {
    const auto halfWidth = [](QChar character) { return character >= u'\uFF61' && character <= u'\uFF9F'; };
    if (std::ranges::none_of(text, halfWidth))
        return text;
    QString wide;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && halfWidth(text[end]) == halfWidth(text[at]))
            ++end;
        const QString run = text.mid(at, end - at);
        wide += halfWidth(text[at]) ? run.normalized(QString::NormalizationForm_KC) : run;
        at = end;
    }
    return wide;
}

bool IsKana(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar character) {
        const char16_t code = character.unicode();
        return (code >= u'ぁ' && code <= u'ゖ') || (code >= u'ァ' && code <= u'ヶ') || code == u'ー' || code == u'ゝ' ||
               code == u'ゞ' || code == u'ヽ' || code == u'ヾ';
    });
}

} // namespace norvel::localserver
