#include "platform/Codec.h"

#include <QHash>

// Folding of text that code page 932 cannot hold, apart from the converter itself.
namespace norvel {
namespace {

constexpr char32_t kGeta = U'〓';

// Characters that code page 932 lacks, and the one that is typed for them.
constexpr std::pair<char32_t, char32_t> kVariants[] = {
    {U'麴', U'麹'},         {U'\U00020BB7', U'吉'}, {U'\U0002123D', U'土'}, {U'髙', U'高'}, {U'﨑', U'崎'},
    {U'德', U'徳'},         {U'栁', U'柳'},         {U'\U000235FA', U'橋'}, {U'俱', U'倶'}, {U'剝', U'剥'},
    {U'\U00020B9F', U'叱'}, {U'吞', U'呑'},         {U'啞', U'唖'},         {U'噓', U'嘘'}, {U'嚙', U'噛'},
    {U'囊', U'嚢'},         {U'塡', U'填'},         {U'姸', U'妍'},         {U'屛', U'屏'}, {U'幷', U'并'},
    {U'瘦', U'痩'},         {U'繫', U'繋'},         {U'搔', U'掻'},         {U'摑', U'掴'}, {U'潑', U'溌'},
    {U'焰', U'焔'},         {U'禱', U'祷'},         {U'竈', U'竃'},         {U'簞', U'箪'}, {U'繡', U'繍'},
    {U'蔣', U'蒋'},         {U'蠟', U'蝋'},         {U'醬', U'醤'},         {U'顚', U'顛'}, {U'鷗', U'鴎'},
    {U'麵', U'麺'},         {U'頰', U'頬'},         {U'\U00025411', U'碕'}, {U'濵', U'濱'}, {U'邊', U'辺'},
    {U'–', U'―'},           {U'—', U'―'},           {U'·', U'・'},          {U'⋅', U'・'},
};

// Arrows that code page 932 lacks, as the arrow of their direction: a line's name "A ↔ B" runs both ways.
constexpr std::pair<char32_t, char32_t> kArrows[] = {
    {U'↔', U'⇔'}, {U'⟷', U'⇔'}, {U'⇄', U'⇔'}, {U'⇆', U'⇔'}, {U'⟺', U'⇔'}, {U'⟹', U'⇒'}, {U'➔', U'→'},
    {U'➜', U'→'}, {U'➝', U'→'}, {U'➞', U'→'}, {U'➡', U'→'}, {U'⟶', U'→'}, {U'⇢', U'→'}, {U'⇨', U'→'},
    {U'↦', U'→'}, {U'⬅', U'←'}, {U'⟵', U'←'}, {U'⇠', U'←'}, {U'⇦', U'←'}, {U'⬆', U'↑'}, {U'⇡', U'↑'},
    {U'⇧', U'↑'}, {U'⬇', U'↓'}, {U'⇣', U'↓'}, {U'⇩', U'↓'},
};

// Latin and Cyrillic letters that neither code page 932 nor their decomposition holds, as travellers type them: a
// letter with a stroke or a hook as its letter, a ligature as its letters, ð, þ and ß as they are spelt (d, th, ss);
// Cyrillic letters of other languages than Russian as the Russian letter of their sound, or as the Latin letter that
// they are written with (ј as j, љ as lj).
constexpr std::pair<char32_t, const char*> kLetters[] = {
    {U'Æ', "AE"}, {U'Ð', "D"},  {U'Ø', "O"},  {U'Þ', "Th"}, {U'ß', "ss"},  {U'æ', "ae"},  {U'ð', "d"},   {U'ø', "o"},
    {U'þ', "th"}, {U'Đ', "D"},  {U'đ', "d"},  {U'Ħ', "H"},  {U'ħ', "h"},   {U'ı', "i"},   {U'ĸ', "k"},   {U'Ŀ', "L"},
    {U'ŀ', "l"},  {U'Ł', "L"},  {U'ł', "l"},  {U'ŉ', "'n"}, {U'Ŋ', "Ng"},  {U'ŋ', "ng"},  {U'Œ', "OE"},  {U'œ', "oe"},
    {U'Ŧ', "T"},  {U'ŧ', "t"},  {U'ƀ', "b"},  {U'Ɓ', "B"},  {U'Ƃ', "B"},   {U'ƃ', "b"},   {U'Ƅ', "6"},   {U'ƅ', "6"},
    {U'Ɔ', "O"},  {U'Ƈ', "C"},  {U'ƈ', "c"},  {U'Ɖ', "D"},  {U'Ɗ', "D"},   {U'Ƌ', "D"},   {U'ƌ', "d"},   {U'ƍ', "d"},
    {U'Ǝ', "E"},  {U'Ə', "E"},  {U'Ɛ', "E"},  {U'Ƒ', "F"},  {U'ƒ', "f"},   {U'Ɠ', "G"},   {U'Ɣ', "G"},   {U'ƕ', "hv"},
    {U'Ɩ', "I"},  {U'Ɨ', "I"},  {U'Ƙ', "K"},  {U'ƙ', "k"},  {U'ƚ', "l"},   {U'ƛ', "l"},   {U'Ɯ', "M"},   {U'Ɲ', "N"},
    {U'ƞ', "n"},  {U'Ɵ', "O"},  {U'Ƣ', "OI"}, {U'ƣ', "oi"}, {U'Ƥ', "P"},   {U'ƥ', "p"},   {U'Ʀ', "R"},   {U'Ƨ', "2"},
    {U'ƨ', "2"},  {U'Ʃ', "Sh"}, {U'ƪ', "sh"}, {U'ƫ', "t"},  {U'Ƭ', "T"},   {U'ƭ', "t"},   {U'Ʈ', "T"},   {U'Ʊ', "U"},
    {U'Ʋ', "V"},  {U'Ƴ', "Y"},  {U'ƴ', "y"},  {U'Ƶ', "Z"},  {U'ƶ', "z"},   {U'Ʒ', "Z"},   {U'Ƹ', "Z"},   {U'ƹ', "z"},
    {U'ƺ', "z"},  {U'ƻ', "2"},  {U'Ƽ', "5"},  {U'ƽ', "5"},  {U'ƾ', "'"},   {U'ƿ', "w"},   {U'ǀ', "|"},   {U'ǁ', "||"},
    {U'ǂ', "!"},  {U'ǃ', "!"},  {U'ǝ', "e"},  {U'Ǣ', "AE"}, {U'ǣ', "ae"},  {U'Ǥ', "G"},   {U'ǥ', "g"},   {U'Ǯ', "Z"},
    {U'ǯ', "z"},  {U'Ƕ', "Hv"}, {U'Ƿ', "W"},  {U'Ǽ', "AE"}, {U'ǽ', "ae"},  {U'Ǿ', "O"},   {U'ǿ', "o"},   {U'Ȝ', "Y"},
    {U'ȝ', "y"},  {U'Ƞ', "N"},  {U'ȡ', "d"},  {U'Ȣ', "OU"}, {U'ȣ', "ou"},  {U'Ȥ', "Z"},   {U'ȥ', "z"},   {U'ȴ', "l"},
    {U'ȵ', "n"},  {U'ȶ', "t"},  {U'ȷ', "j"},  {U'Ⱥ', "A"},  {U'Ȼ', "C"},   {U'ȼ', "c"},   {U'Ƚ', "L"},   {U'Ⱦ', "T"},
    {U'ȿ', "s"},  {U'ɀ', "z"},  {U'Ɂ', "'"},  {U'ɂ', "'"},  {U'Ƀ', "B"},   {U'Ʉ', "U"},   {U'Ʌ', "V"},   {U'Ɇ', "E"},
    {U'ɇ', "e"},  {U'Ɉ', "J"},  {U'ɉ', "j"},  {U'Ɋ', "Q"},  {U'ɋ', "q"},   {U'Ɍ', "R"},   {U'ɍ', "r"},   {U'Ɏ', "Y"},
    {U'ɏ', "y"},  {U'ẚ', "a"},  {U'ẜ', "s"},  {U'ẝ', "s"},  {U'ẞ', "Ss"},  {U'ẟ', "d"},   {U'Ỻ', "Ll"},  {U'ỻ', "ll"},
    {U'Ỽ', "V"},  {U'ỽ', "v"},  {U'Ỿ', "Y"},  {U'ỿ', "y"},  {U'Ђ', "Dj"},  {U'Є', "Е"},   {U'Ѕ', "S"},   {U'І', "I"},
    {U'Ї', "I"},  {U'Ј', "J"},  {U'Љ', "Lj"}, {U'Њ', "Nj"}, {U'Ћ', "C"},   {U'Џ', "Dz"},  {U'ђ', "dj"},  {U'є', "е"},
    {U'ѕ', "s"},  {U'і', "i"},  {U'ї', "i"},  {U'ј', "j"},  {U'љ', "lj"},  {U'њ', "nj"},  {U'ћ', "c"},   {U'џ', "dz"},
    {U'Ѡ', "О"},  {U'ѡ', "о"},  {U'Ѣ', "Е"},  {U'ѣ', "е"},  {U'Ѥ', "Е"},   {U'ѥ', "е"},   {U'Ѧ', "Я"},   {U'ѧ', "я"},
    {U'Ѩ', "Я"},  {U'ѩ', "я"},  {U'Ѫ', "У"},  {U'ѫ', "у"},  {U'Ѭ', "Ю"},   {U'ѭ', "ю"},   {U'Ѯ', "Кс"},  {U'ѯ', "кс"},
    {U'Ѱ', "Пс"}, {U'ѱ', "пс"}, {U'Ѳ', "Ф"},  {U'ѳ', "ф"},  {U'Ѵ', "И"},   {U'ѵ', "и"},   {U'Ѷ', "И"},   {U'ѷ', "и"},
    {U'Ѹ', "У"},  {U'ѹ', "у"},  {U'Ѻ', "О"},  {U'ѻ', "о"},  {U'Ѽ', "О"},   {U'ѽ', "о"},   {U'Ѿ', "От"},  {U'ѿ', "от"},
    {U'Ҁ', "К"},  {U'ҁ', "к"},  {U'Ҋ', "Й"},  {U'ҋ', "й"},  {U'Ҍ', "Ь"},   {U'ҍ', "ь"},   {U'Ҏ', "Р"},   {U'ҏ', "р"},
    {U'Ґ', "Г"},  {U'ґ', "г"},  {U'Ғ', "Г"},  {U'ғ', "г"},  {U'Ҕ', "Г"},   {U'ҕ', "г"},   {U'Җ', "Ж"},   {U'җ', "ж"},
    {U'Ҙ', "З"},  {U'ҙ', "з"},  {U'Қ', "К"},  {U'қ', "к"},  {U'Ҝ', "К"},   {U'ҝ', "к"},   {U'Ҟ', "К"},   {U'ҟ', "к"},
    {U'Ҡ', "К"},  {U'ҡ', "к"},  {U'Ң', "Н"},  {U'ң', "н"},  {U'Ҥ', "Нг"},  {U'ҥ', "нг"},  {U'Ҧ', "П"},   {U'ҧ', "п"},
    {U'Ҩ', "Х"},  {U'ҩ', "х"},  {U'Ҫ', "С"},  {U'ҫ', "с"},  {U'Ҭ', "Т"},   {U'ҭ', "т"},   {U'Ү', "У"},   {U'ү', "у"},
    {U'Ұ', "У"},  {U'ұ', "у"},  {U'Ҳ', "Х"},  {U'ҳ', "х"},  {U'Ҵ', "Тц"},  {U'ҵ', "тц"},  {U'Ҷ', "Ч"},   {U'ҷ', "ч"},
    {U'Ҹ', "Ч"},  {U'ҹ', "ч"},  {U'Һ', "Х"},  {U'һ', "х"},  {U'Ҽ', "Ч"},   {U'ҽ', "ч"},   {U'Ҿ', "Ч"},   {U'ҿ', "ч"},
    {U'Ӏ', "I"},  {U'Ӄ', "К"},  {U'ӄ', "к"},  {U'Ӆ', "Л"},  {U'ӆ', "л"},   {U'Ӈ', "Н"},   {U'ӈ', "н"},   {U'Ӊ', "Н"},
    {U'ӊ', "н"},  {U'Ӌ', "Ч"},  {U'ӌ', "ч"},  {U'Ӎ', "М"},  {U'ӎ', "м"},   {U'ӏ', "I"},   {U'Ӕ', "Ае"},  {U'ӕ', "ае"},
    {U'Ә', "А"},  {U'ә', "а"},  {U'Ӛ', "А"},  {U'ӛ', "а"},  {U'Ӡ', "З"},   {U'ӡ', "з"},   {U'Ө', "О"},   {U'ө', "о"},
    {U'Ӫ', "О"},  {U'ӫ', "о"},  {U'Ӷ', "Г"},  {U'ӷ', "г"},  {U'Ӻ', "Г"},   {U'ӻ', "г"},   {U'Ӽ', "Х"},   {U'ӽ', "х"},
    {U'Ӿ', "Х"},  {U'ӿ', "х"},  {U'Ԁ', "Д"},  {U'ԁ', "д"},  {U'Ԃ', "Д"},   {U'ԃ', "д"},   {U'Ԅ', "З"},   {U'ԅ', "з"},
    {U'Ԇ', "З"},  {U'ԇ', "з"},  {U'Ԉ', "Л"},  {U'ԉ', "л"},  {U'Ԋ', "Н"},   {U'ԋ', "н"},   {U'Ԍ', "С"},   {U'ԍ', "с"},
    {U'Ԏ', "Т"},  {U'ԏ', "т"},  {U'Ԑ', "З"},  {U'ԑ', "з"},  {U'Ԓ', "Л"},   {U'ԓ', "л"},   {U'Ԕ', "Л"},   {U'ԕ', "л"},
    {U'Ԗ', "Р"},  {U'ԗ', "р"},  {U'Ԙ', "Я"},  {U'ԙ', "я"},  {U'Ԛ', "К"},   {U'ԛ', "к"},   {U'Ԝ', "В"},   {U'ԝ', "в"},
    {U'Ԟ', "К"},  {U'ԟ', "к"},  {U'Ԡ', "Л"},  {U'ԡ', "л"},  {U'Ԣ', "Н"},   {U'ԣ', "н"},   {U'Ԥ', "П"},   {U'ԥ', "п"},
    {U'Ԧ', "Х"},  {U'ԧ', "х"},  {U'Ԩ', "Н"}, {U'ԩ', "н"}, {U'Ԫ', "Дж"}, {U'ԫ', "дж"}, {U'Ԭ', "Дч"}, {U'ԭ', "дч"},
    {U'Ԯ', "Л"}, {U'ԯ', "л"}, {U'ȸ', "db"}, {U'ȹ', "qp"},
};

bool Encodes(char32_t character) {
    return CanEncodeCp932(QString::fromUcs4(&character, 1));
}

bool IsVariationSelector(char32_t character) {
    return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF) ||
           (character >= 0x180B && character <= 0x180D);
}

// The replacement of one character that has no code: a variant, its compatibility form, or its letter without
// accents. Empty when there is none.
QString Replacement(char32_t character) {
    static const QHash<char32_t, char32_t> variants = [] {
        QHash<char32_t, char32_t> all(std::begin(kVariants), std::end(kVariants));
        all.insert(QHash<char32_t, char32_t>(std::begin(kArrows), std::end(kArrows)));
        return all;
    }();
    if (const auto found = variants.find(character); found != variants.end() && Encodes(*found))
        return QString::fromUcs4(&*found, 1);
    static const QHash<char32_t, const char*> letters(std::begin(kLetters), std::end(kLetters));
    if (const auto found = letters.find(character); found != letters.end())
        return QString::fromUtf8(*found);
    const QString single = QString::fromUcs4(&character, 1);
    for (const QString::NormalizationForm form : {QString::NormalizationForm_KC, QString::NormalizationForm_KD}) {
        QString normal = single.normalized(form);
        if (form == QString::NormalizationForm_KD)
            normal.removeIf([](QChar part) { return part.category() == QChar::Mark_NonSpacing; });
        if (!normal.isEmpty() && normal != single && CanEncodeCp932(normal))
            return normal;
    }
    return {};
}

bool IsSign(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Symbol_Other:
    case QChar::Symbol_Modifier:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

QString FoldToCp932(const QString& text, bool* lossy) {
    if (lossy)
        *lossy = false;
    if (CanEncodeCp932(text))
        return text;
    std::u32string folded;
    for (const char32_t character : text.toUcs4()) {
        if (IsVariationSelector(character))
            continue;
        if (Encodes(character)) {
            folded += character;
            continue;
        }
        if (const QString replacement = Replacement(character); !replacement.isEmpty()) {
            for (const char32_t part : replacement.toUcs4())
                folded += part;
            continue;
        }
        if (lossy)
            *lossy = true;
        if (!IsSign(character))
            folded += kGeta;
    }
    return QString::fromUcs4(folded.data(), qsizetype(folded.size()));
}

} // namespace norvel
