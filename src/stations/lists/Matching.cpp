// Apart from the searches, so that the gadget control can match without linking the native library.

#include "platform/Codec.h"
#include "stations/lists/IncrementalSearch.h"

#include <algorithm>

namespace norvel {
namespace {

// Latin letters are found in any case ("times sq" finds "Times Sq-42 St"); kana and kanji have none, so they are
// compared as they stand.
constexpr Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;

bool Same(const QString& one, const QString& other) {
    return one.size() == other.size() && one.compare(other, kAnyCase) == 0;
}

/// Whether one of the ";"-separated entries begins with the text.
bool AnyBeginsWith(QStringView entries, QStringView text) {
    for (qsizetype start = 0;;) {
        if (entries.sliced(start).startsWith(text, kAnyCase))
            return true;
        start = entries.indexOf(u';', start) + 1;
        if (start == 0)
            return false;
    }
}

TMatch MatchNameOrReading(const QString& text, const QString& name, const QString& readings) {
    if (Same(name, text) || Same(readings, text))
        return TMatch::Exact;
    return name.startsWith(text, kAnyCase) || AnyBeginsWith(readings, text) ? TMatch::Prefix : TMatch::None;
}

/// For places a name with a qualifier, such as "大宮(埼玉)", is exact too.
TMatch MatchPlace(const QString& text, const QString& name, const QString& readings) {
    if (name.size() > text.size() && name[text.size()] == u'(' && name.startsWith(text, kAnyCase))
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

} // namespace

QStringList SearchTextsOf(const QString& typed, const QString& kana) {
    QStringList texts;
    if (!kana.isEmpty())
        texts += kana;
    if (const QString stored = AsStored(typed); stored != kana)
        texts += stored;
    return texts;
}

TMatch IncSearchMatchAny(const QStringList& texts, const TStationEntry& station) {
    TMatch best = TMatch::None;
    for (const QString& text : texts)
        best = std::min(best, IncSearchMatch(text, station));
    return best;
}

QString AsStored(QString text) {
    return FoldToCp932(text.replace(u'\u301C', u'\uFF5E').replace(u'\u2212', u'\uFF0D'));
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

} // namespace norvel
