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
    static const QHash<char32_t, char32_t> variants(std::begin(kVariants), std::end(kVariants));
    if (const auto found = variants.find(character); found != variants.end() && Encodes(*found))
        return QString::fromUcs4(&*found, 1);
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
