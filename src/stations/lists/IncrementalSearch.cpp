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

/// Whether one of the ";"-separated entries begins with the text.
bool AnyBeginsWith(QStringView entries, QStringView text) {
    for (qsizetype start = 0;;) {
        if (entries.sliced(start).startsWith(text))
            return true;
        start = entries.indexOf(u';', start) + 1;
        if (start == 0)
            return false;
    }
}

TMatch MatchNameOrReading(const QString& text, const QString& name, const QString& readings) {
    if (name == text || readings == text)
        return TMatch::Exact;
    return name.startsWith(text) || AnyBeginsWith(readings, text) ? TMatch::Prefix : TMatch::None;
}

/// For places a name with a qualifier, such as "大宮(埼玉)", is exact too.
TMatch MatchPlace(const QString& text, const QString& name, const QString& readings) {
    if (name.size() > text.size() && name[text.size()] == u'(' && name.startsWith(text))
        return TMatch::Exact;
    return MatchNameOrReading(text, name, readings);
}

/// A period that is not made of numbers excludes nothing.
bool IsOutOfPeriod(const TLandmarkEntry& landmark, const QString& date) {
    bool hasDate = false;
    bool hasStart = false;
    bool hasEnd = false;
    const int day = date.toInt(&hasDate);
    const int start = landmark.StartDate.toInt(&hasStart);
    const int end = landmark.EndDate.toInt(&hasEnd);
    return hasDate && hasStart && hasEnd && (day < start || day > end);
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

QString AsStored(QString text) {
    return text.replace(u'\u301C', u'\uFF5E').replace(u'\u2212', u'\uFF0D');
}

bool StartsSearch(const QString& typed) {
    if (BeginsBetween(typed, u'A', u'z'))
        return QStringView(u"AIUEONaiueon").contains(typed.back());
    return !typed.isEmpty();
}

TMatch IncSearchMatch(const QString& text, const TStationEntry& station) {
    const TMatch match = MatchPlace(text, station.Name, station.Readings);
    return match == TMatch::None && AnyBeginsWith(station.Aliases, text) ? TMatch::Prefix : match;
}

TMatch IncSearchMatchLandmark(const QString& text, const TLandmarkEntry& landmark, const QString& date) {
    return IsOutOfPeriod(landmark, date) ? TMatch::None : MatchPlace(text, landmark.Name, landmark.Readings);
}

TMatch MatchStop(const QString& text, const TBusStopEntry& stop, const QString& company) {
    return stop.Company == company ? MatchNameOrReading(text, stop.Name, stop.Readings) : TMatch::None;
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
