#pragma once

#include <QString>
#include <QStringList>

// The forms in which a feed's names are stored, grouped and found.
namespace norvel::localserver {

/// The name without its bracketed subtitles: "押上〈スカイツリー前〉" is "押上". Never empty when the name is not.
QString WithoutSubtitle(const QString& name);

/// The stop without the pole where one boards: "尻手駅前１番のりば" is "尻手駅前". Never empty when the name is not.
QString WithoutPole(const QString& name);

/// The pole of such a name ("１番のりば"); empty for a name that names none.
QString PoleOf(const QString& name);

/// What the spellings of one place share: width, ケ and ヶ, a bracketed subtitle and the pole are set aside.
QString NameKey(const QString& name);

/// The name with its digits and Latin letters in the other width, both ways for a name that mixes them; none when
/// it has neither.
QStringList OtherWidths(const QString& name);

/// The place that a sign names, without the 行 or 行き and the 方面 that follow it, for every program adds its own:
/// "竹芝桟橋入口行" and "六本木ヒルズ方面" are "竹芝桟橋入口" and "六本木ヒルズ", "渋谷駅行（青山経由）" is
/// "渋谷駅（青山経由）". Words that end in 行, such as 銀行, stay whole; never empty when the sign is not.
QString DestinationOf(const QString& sign);

/// The name in Latin letters where it is written in Cyrillic ("Скопје" is "Skopje", "Москва" is "Moskva"); empty for
/// a name without Cyrillic letters.
QString LatinOfCyrillic(const QString& name);

/// True when the text has letters and all of them are Latin.
bool IsLatin(const QString& text);

/// Katakana as hiragana, except where code page 932 has no hiragana for it (ヴ, ヵ, ヶ).
QString ToHiragana(const QString& kana);

/// Half-width katakana in full width, with their sound marks joined to them ("ﾆｼﾊﾁｵｳｼﾞ" is "ニシハチオウジ").
QString WideKana(const QString& text);

/// True when the text is all kana and the long-vowel mark.
bool IsKana(const QString& text);

} // namespace norvel::localserver
