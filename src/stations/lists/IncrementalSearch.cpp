#include "stations/lists/IncrementalSearch.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"

#include <algorithm>

namespace norvel {
namespace {

bool BeginsBetween(const QString& text, char16_t first, char16_t last) {
    return !text.isEmpty() && text.front() >= QChar(first) && text.front() <= QChar(last);
}

bool IsLatinLetters(const QString& text) {
    return std::ranges::all_of(
        text, [](QChar letter) { return (letter >= u'a' && letter <= u'z') || (letter >= u'A' && letter <= u'Z'); });
}

/// The kana of romaji, and the text as it stands where the converter cannot take all of it.
QStringList SearchTexts(const QString& typed) {
    if (!BeginsBetween(typed, u'0', u'z'))
        return {AsStored(typed)};
    return SearchTextsOf(typed, RomajiToKana(typed.toLower()));
}

/// Appends the exact matches among the entries, then the prefix matches.
template <typename TEntry, typename TMatcher, typename... TArguments>
void AppendMatches(TChoices& candidates, const QStringList& texts, const QList<TEntry>& entries, TMatcher match,
                   const TArguments&... arguments) {
    if (texts.isEmpty() || texts.front().isEmpty())
        return;
    TChoices prefixed;
    for (const TEntry& entry : entries) {
        TMatch found = TMatch::None;
        for (const QString& text : texts)
            found = std::min(found, match(text, entry, arguments...));
        if (found != TMatch::None)
            (found == TMatch::Exact ? candidates : prefixed).push_back({entry.Code, entry.Name});
    }
    candidates.insert(candidates.end(), prefixed.begin(), prefixed.end());
}

} // namespace

QString RomajiToKana(const QString& romaji) {
    char kana[kKanaAreaSize] = {};
    if (PXJ23980(kGuardRomaji, EncodeCp932(romaji).constData(), kana) == kNativeFailure)
        return {};
    return DecodeCp932(QByteArray(kana));
}

bool StartsSearch(const QString& typed) {
    // Only a text of letters alone can be romaji that stops short of a syllable.
    if (BeginsBetween(typed, u'A', u'z') && IsLatinLetters(typed))
        return QStringView(u"AIUEONaiueon").contains(typed.back());
    return !typed.isEmpty();
}

TChoices nrv_t2::Search(const QString& typed) const {
    TChoices candidates;
    AppendMatches(candidates, SearchTexts(typed), Stations.Entries(), IncSearchMatch);
    return candidates;
}

TChoices nrv_t4::Search(const QString& typed) const {
    TChoices candidates = nrv_t2{Stations}.Search(typed);
    AppendMatches(candidates, SearchTexts(typed), Landmarks.Entries, IncSearchMatchLandmark, Date);
    return candidates;
}

TChoices BusIST::SearchStops(const QString& typed) const {
    TChoices candidates;
    AppendMatches(candidates, SearchTexts(typed), Stops.Entries, MatchStop, Company);
    return candidates;
}

} // namespace norvel
