#include "localserver/network/Readings.h"

#include "localserver/network/NameForms.h"

#include <QDir>
#include <mecab.h>

namespace norvel::localserver {
namespace {

// Of the dictionary's comma-separated features: the part of speech and the reading in katakana.
constexpr int kPartOfSpeech = 0;
constexpr int kReading = 7;
constexpr char kSymbol[] = "記号";

QString Feature(const char* features, int index) {
    return QString::fromUtf8(features).section(',', index, index);
}

// The dictionary knows digits and letters in their wide form only.
QString Widened(QString name) {
    constexpr char16_t kWideOffset = 0xFEE0;
    for (QChar& character : name)
        if (character.unicode() < 0x80 && character.isLetterOrNumber())
            character = QChar(char16_t(character.unicode() + kWideOffset));
    return name;
}

} // namespace

TReadingGuesser::TReadingGuesser(const QString& dictionaryFolder) {
    // No resource file: the dictionary is named, so that the system's default dictionary plays no part.
    if (QDir(dictionaryFolder).exists("sys.dic"))
        analyser_ = mecab_new2(("-r /dev/null -d " + QDir(dictionaryFolder).absolutePath()).toLocal8Bit().constData());
}

TReadingGuesser::~TReadingGuesser() {
    if (analyser_)
        mecab_destroy(analyser_);
}

QString TReadingGuesser::Guess(const QString& name) {
    if (!analyser_ || name.isEmpty())
        return {};
    const QByteArray text = Widened(name).toUtf8();
    QString reading;
    for (const mecab_node_t* node = mecab_sparse_tonode2(analyser_, text.constData(), size_t(text.size())); node;
         node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        const QString surface = QString::fromUtf8(node->surface, node->length);
        const QString known = Feature(node->feature, kReading);
        if (!known.isEmpty() && known != "*" && IsKana(known)) {
            reading += known;
        } else if (surface == u"ヶ" || surface == u"ケ") {
            reading += u"ガ"; // as in 駒ヶ林 and 市ヶ谷
        } else if (surface == u"ヵ") {
            reading += u"カ";
        } else if (IsKana(surface)) {
            reading += surface;
        } else if (Feature(node->feature, kPartOfSpeech) != kSymbol) {
            return {};
        }
    }
    return ToHiragana(reading);
}

} // namespace norvel::localserver
