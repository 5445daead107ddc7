#include <algorithm>

#include "localserver/network/Feed.h"
#include "localserver/network/NameForms.h"
#include "localserver/network/Readings.h"

namespace norvel::localserver {
namespace {

// The reading of a name made of parts that the feed reads (末吉橋 and 番のりば of 末吉橋１番のりば), longest first,
// with the dictionary's guess for what they leave; empty where the feed reads no part, or the dictionary cannot read
// the rest. `guessed` tells whether the dictionary had a share in it.
QString ComposedReading(const QString& name, const QHash<QString, QString>& parts, int longestPart,
                        TReadingGuesser& guesser, bool& guessed) {
    QString reading;
    QString unread;
    bool anyPart = false;
    const auto readUnread = [&] {
        if (unread.isEmpty())
            return true;
        const QString guess = guesser.Guess(unread);
        unread.clear();
        guessed = true;
        reading += guess;
        return !guess.isEmpty();
    };
    for (qsizetype at = 0; at < name.size();) {
        qsizetype length = std::min<qsizetype>(longestPart, name.size() - at);
        for (; length > 0 && !parts.contains(name.mid(at, length)); --length) {
        }
        if (length == 0) {
            unread += name[at++];
            continue;
        }
        if (!readUnread())
            return {};
        reading += ToHiragana(parts.value(name.mid(at, length)));
        anyPart = true;
        at += length;
    }
    if (!readUnread() || !anyPart)
        return {};
    return reading;
}

// A name without a reading in the feed gets the dictionary's, or keeps the name when there is no dictionary.
void GuessReadings(TFeed& feed, const std::vector<int>& stations, TReadingGuesser& guesser) {
    if (stations.empty())
        return;
    if (!guesser.IsReady()) {
        if (feed.Warnings)
            feed.Warnings(QString("%1 stations have no reading and keep their names as readings, for the dictionary "
                                  "%2 is missing: install %3")
                              .arg(stations.size())
                              .arg(kReadingDictionaryFolder, kReadingDictionaryPackage));
        return;
    }
    for (const int index : stations) {
        TNetStation& station = feed.Network.Stations[index];
        if (const QString reading = guesser.Guess(station.Name); !reading.isEmpty()) {
            station.Reading = reading;
            for (const QString& spelling : feed.Spellings[index])
                feed.Network.GuessedReadings.push_back({spelling, reading});
        }
    }
}

// The names in Latin letters are found as readings are, after them: those that the feed translates its names into,
// and a name in Cyrillic letters also spelt in Latin ones.
void AddLatinReadings(TFeed& feed, const QMultiHash<QString, QString>& byName,
                      const QMultiHash<int, QString>& byStation) {
    for (int index = 0; index < int(feed.Network.Stations.size()); ++index) {
        TNetStation& station = feed.Network.Stations[index];
        QStringList latin = byStation.values(index);
        for (const QString& spelling : feed.Spellings[index]) {
            latin += byName.values(spelling);
            if (const QString spelt = LatinOfCyrillic(spelling); !spelt.isEmpty())
                latin += CleanName(spelt);
        }
        if (latin.isEmpty())
            continue;
        QStringList readings = station.Reading.split(';');
        for (const QString& name : std::as_const(latin))
            if (!readings.contains(name) && name != station.Name)
                readings += name;
        station.Reading = readings.join(';');
    }
}

} // namespace

// Understands the standard translations.txt and the older form that Japanese feeds use (trans_id, lang).
void ReadReadings(TFeed& feed) {
    QHash<QString, QString> byName;
    QHash<int, QString> byStation;
    QMultiHash<QString, QString> latinByName;
    QMultiHash<int, QString> latinByStation;
    TCsvFile file = feed.OpenOptional("translations.txt");
    feed.ForEachRow(file, "the row is left out", [&] {
        // Some feeds write readings in half-width katakana.
        const QString reading = WideKana(CleanName(file.Text("translation")));
        if (file.Field("lang") == "ja-Hrkt")
            byName[CleanName(file.Text("trans_id"))] = reading;
        if (!file.Field("lang").empty() && !file.Field("lang").starts_with("ja") && IsLatin(reading))
            latinByName.insert(CleanName(file.Text("trans_id")), reading);
        if (file.Field("field_name") != "stop_name")
            return;
        if (!file.Field("language").starts_with("ja") && IsLatin(reading)) {
            if (file.Field("record_id").empty())
                latinByName.insert(CleanName(file.Text("field_value")), reading);
            else if (const std::optional<int> station = feed.StopIds.Find(file.Field("record_id")))
                latinByStation.insert(*station, reading);
        }
        if (file.Field("language") != "ja-Hrkt")
            return;
        if (file.Field("record_id").empty()) {
            byName[CleanName(file.Text("field_value"))] = reading;
        } else if (const std::optional<int> station = feed.StopIds.Find(file.Field("record_id"))) {
            byStation[*station] = reading;
        }
    });
    int longestPart = 0;
    for (auto name = byName.cbegin(); name != byName.cend(); ++name)
        longestPart = std::max(longestPart, int(name.key().size()));
    TReadingGuesser guesser;
    std::vector<int> unread;
    for (int index = 0; index < int(feed.Network.Stations.size()); ++index) {
        TNetStation& station = feed.Network.Stations[index];
        QStringList readings;
        if (byStation.contains(index))
            readings += byStation[index];
        for (const QString& spelling : feed.Spellings[index])
            if (const QString reading = byName.value(spelling); !reading.isEmpty())
                readings += reading;
        // The feed's readings of the parts of a name come before any guess of the whole.
        if (readings.isEmpty() && !byName.isEmpty()) {
            QStringList names = QStringList{station.Name} + feed.Spellings[index];
            names.removeDuplicates();
            for (const QString& name : std::as_const(names)) {
                bool guessed = false;
                QString reading = ComposedReading(name, byName, longestPart, guesser, guessed);
                // The station's own name is read whole where the feed reads none of its parts.
                if (reading.isEmpty() && name == station.Name && names.size() > 1) {
                    reading = guesser.Guess(name);
                    guessed = true;
                }
                if (reading.isEmpty())
                    continue;
                readings += reading;
                if (guessed)
                    feed.Network.GuessedReadings.push_back({name, reading});
            }
        }
        // Readings are searched in hiragana, as romaji is typed.
        for (const QString& reading : QStringList(readings))
            readings += ToHiragana(reading);
        readings.removeDuplicates();
        station.Reading = readings.isEmpty() ? station.Name : readings.join(';');
        if (readings.isEmpty())
            unread.push_back(index);
    }
    GuessReadings(feed, unread, guesser);
    AddLatinReadings(feed, latinByName, latinByStation);
}

} // namespace norvel::localserver
