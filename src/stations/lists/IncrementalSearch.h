#pragma once

#include "stations/lists/BusLists.h"
#include "stations/lists/LandmarkList.h"
#include "stations/lists/StationList.h"
#include "stations/queries/Choice.h"

// The candidates for what the user has typed so far: exact matches first, then those that begin with it.
// A pass over all stations takes well under a frame, so it runs on the caller's thread and is never stale.

namespace norvel {

/// Hiragana for lower-case romaji, at most 100 bytes of it; empty when nothing converts.
QString RomajiToKana(const QString& romaji);

/// The text with the signs that input methods type ("〜", "−") and the characters that code page 932 lacks ("麴")
/// in the form in which names are stored.
QString AsStored(QString text);

/// False while a romaji syllable is incomplete ("shinj"), and for an empty text.
bool StartsSearch(const QString& typed);

/// What a typed text is compared with: the kana of romaji, and the text as it stands, so that a name in Latin letters
/// is found in any letter case, with its digits and blanks ("times sq", "Tokyo Teleport", "YRP野比"). `kana` is what
/// the romaji converter made of the text in lower case, when it begins with a digit or a Latin letter.
QStringList SearchTextsOf(const QString& typed, const QString& kana);

/// How a row answers a search text.
enum class TMatch { Exact = 1, Prefix = 2, None = 255 };

TMatch IncSearchMatch(const QString& text, const TStationEntry& station);
/// The best match of any of the texts.
TMatch IncSearchMatchAny(const QStringList& texts, const TStationEntry& station);
/// `date` is "yyyymmdd", or empty to offer a landmark whatever its period.
TMatch IncSearchMatchLandmark(const QString& text, const TLandmarkEntry& landmark, const QString& date);
TMatch MatchStop(const QString& text, const TBusStopEntry& stop, const QString& company);

/// The station search.
struct nrv_t2 {
    TStationLists Stations;

    TChoices Search(const QString& typed) const;
};

/// The search for stations and, after them, the landmarks valid at a date.
struct nrv_t4 {
    TStationLists Stations;
    TLandmarkList Landmarks;
    QString Date;

    TChoices Search(const QString& typed) const;
};

/// The search for the bus stops of one company.
struct BusIST {
    TBusStopList Stops;
    QString Company;

    TChoices SearchStops(const QString& typed) const;
};

} // namespace norvel
