#include "stations/lists/IncrementalSearch.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"

namespace norvel {
namespace {

bool BeginsBetween(const QString& text, char16_t first, char16_t last) {
    return !text.isEmpty() && text.front() >= QChar(first) && text.front() <= QChar(last);
}

QString SearchText(const QString& typed) {
    return BeginsBetween(typed, u'0', u'z') ? RomajiToKana(typed.toLower()) : AsStored(typed);
}

/// Appends the exact matches among the entries, then the prefix matches.
template <typename TEntry, typename TMatcher, typename... TArguments>
void AppendMatches(TChoices& candidates, const QString& text, const QList<TEntry>& entries, TMatcher match,
                   const TArguments&... arguments) {
    if (text.isEmpty())
        return;
    TChoices prefixed;
    for (const TEntry& entry : entries) {
        const TMatch found = match(text, entry, arguments...);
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
    if (BeginsBetween(typed, u'A', u'z'))
        return QStringView(u"AIUEONaiueon").contains(typed.back());
    return !typed.isEmpty();
}

TChoices nrv_t2::Search(const QString& typed) const {
    TChoices candidates;
    AppendMatches(candidates, SearchText(typed), Stations.Entries(), IncSearchMatch);
    return candidates;
}

TChoices nrv_t4::Search(const QString& typed) const {
    TChoices candidates = nrv_t2{Stations}.Search(typed);
    AppendMatches(candidates, SearchText(typed), Landmarks.Entries, IncSearchMatchLandmark, Date);
    return candidates;
}

TChoices BusIST::SearchStops(const QString& typed) const {
    TChoices candidates;
    AppendMatches(candidates, SearchText(typed), Stops.Entries, MatchStop, Company);
    return candidates;
}

} // namespace norvel
