#pragma once

#include <QString>

struct mecab_t;

namespace norvel::localserver {

/// Where Debian puts the IPA dictionary in UTF-8, and the package that brings it.
inline constexpr char kReadingDictionaryFolder[] = "/var/lib/mecab/dic/ipadic-utf8";
inline constexpr char kReadingDictionaryPackage[] = "mecab-ipadic-utf8";

/// Guesses the reading of a name with the morphological analyser MeCab and its dictionary.
class TReadingGuesser {
public:
    explicit TReadingGuesser(const QString& dictionaryFolder = kReadingDictionaryFolder);
    ~TReadingGuesser();
    TReadingGuesser(const TReadingGuesser&) = delete;
    TReadingGuesser& operator=(const TReadingGuesser&) = delete;

    /// False when the dictionary could not be opened.
    bool IsReady() const { return analyser_ != nullptr; }
    /// In hiragana; empty when the dictionary does not know every word of the name.
    QString Guess(const QString& name);

private:
    mecab_t* analyser_ = nullptr;
};

} // namespace norvel::localserver
