#include <algorithm>
#include <array>

#include "localserver/network/Feed.h"
#include "localserver/network/NameForms.h"

namespace norvel::localserver {
namespace {

// What tells namesakes apart, in the order in which travellers use it: prefecture, operator, line. A station of
// several lines is told by what all of them share: their operator, and their one name or else their letters
// ("14 St(1・2・3・F・M)", which a list of stations shortens); where they share nothing, by nothing at that level.
// `letters` are those that the last is made of.
std::array<QString, 3> Qualifiers(const TNetwork& network, const TNetStation& station, QStringList& letters) {
    std::array<QString, 3> qualifiers;
    const auto prefecture = std::ranges::find(Prefectures(), station.Prefecture, &TPrefecture::Number);
    if (prefecture != Prefectures().end())
        qualifiers[0] = prefecture->Name;
    if (station.Lines.empty())
        return qualifiers;
    QSet<int> operators;
    QStringList names;
    letters.clear();
    for (const int index : station.Lines) {
        const TNetLine& line = network.Lines[index];
        operators.insert(line.Operator);
        if (!names.contains(WithoutSubtitle(line.Name)))
            names += WithoutSubtitle(line.Name);
        if (!letters.contains(line.ShortName))
            letters += line.ShortName;
    }
    if (operators.size() == 1)
        qualifiers[1] = network.Operators[*operators.begin()].Name;
    if (names.size() == 1)
        qualifiers[2] = names.front();
    else if (!letters.contains(QString())) {
        // Route numbers in the order of their numbers (3・12・101・F), as a timetable lists them.
        std::ranges::sort(letters, [](const QString& one, const QString& other) {
            const auto number = [](const QString& letter) {
                qsizetype digits = 0;
                while (digits < letter.size() && letter[digits].isDigit())
                    ++digits;
                return std::tuple(digits == 0, digits, letter);
            };
            return number(one) < number(other);
        });
        qualifiers[2] = letters.join(u'・');
        return qualifiers;
    }
    letters.clear();
    return qualifiers;
}

// The letters of the lines that call at a station, as a rider reads them in a list of stations: a few, those that
// call at none of its namesakes first, and a mark where more call there ("市役所前(12・15…)").
QString ReadableLetters(const QStringList& letters, const QSet<QString>& atNamesakes) {
    constexpr qsizetype kShown = 3;
    QStringList own;
    for (const QString& letter : letters) {
        if (!atNamesakes.contains(letter))
            own += letter;
    }
    const QStringList& told = own.isEmpty() ? letters : own;
    QString text = told.mid(0, kShown).join(u'・');
    if (letters.size() > std::min(told.size(), kShown))
        text += u'…';
    return text;
}

// "入谷(東京都)": the first qualifier that no other namesake shares.
void QualifyNamesakes(TNetwork& network, const std::vector<int>& namesakes) {
    std::vector<std::array<QString, 3>> qualifiers;
    std::array<QHash<QString, int>, 3> bearers;
    std::vector<QStringList> letters(namesakes.size());
    std::vector<QSet<QString>> lettersCalling;
    for (const int station : namesakes) {
        qualifiers.push_back(Qualifiers(network, network.Stations[station], letters[qualifiers.size()]));
        for (size_t level = 0; level < bearers.size(); ++level)
            ++bearers[level][qualifiers.back()[level]];
        QSet<QString>& own = lettersCalling.emplace_back();
        for (const int line : network.Stations[station].Lines)
            own.insert(network.Lines[line].ShortName);
    }
    for (size_t one = 0; one < namesakes.size(); ++one) {
        for (size_t level = 0; level < bearers.size(); ++level) {
            QString qualifier = qualifiers[one][level];
            if (qualifier.isEmpty() || bearers[level][qualifier] != 1)
                continue;
            if (level == 2 && !letters[one].isEmpty()) {
                QSet<QString> atNamesakes;
                for (size_t other = 0; other < namesakes.size(); ++other) {
                    if (other != one)
                        atNamesakes.unite(lettersCalling[other]);
                }
                qualifier = ReadableLetters(letters[one], atNamesakes);
            }
            QString& name = network.Stations[namesakes[one]].Name;
            name = QString("%1(%2)").arg(name, qualifier);
            break;
        }
    }
}

// The other spellings of a station, each in both widths, and with the feed's blanks where it has any.
QString OtherNames(const TNetStation& station, const QStringList& spellings) {
    QStringList names = station.Aliases.split(';', Qt::SkipEmptyParts);
    for (const QString& spelling : spellings) {
        names += spelling;
        names += OtherWidths(spelling);
        if (spelling.contains(u'　'))
            names += QString(spelling).replace(u'　', u' ');
    }
    names.removeDuplicates();
    names.removeAll(station.Name);
    return names.join(';');
}

} // namespace

void NameStations(TFeed& feed) {
    TNetwork& network = feed.Network;
    QHash<QString, std::vector<int>> byKey;
    for (int index = 0; index < int(network.Stations.size()); ++index)
        byKey[NameKey(network.Stations[index].Name)].push_back(index);
    for (const std::vector<int>& namesakes : std::as_const(byKey))
        if (namesakes.size() > 1)
            QualifyNamesakes(network, namesakes);
    // Namesakes that nothing tells apart, and names that a qualifier made equal to another, are numbered.
    TUniqueNames names;
    for (int index = 0; TNetStation & station : network.Stations) {
        station.Name = names.Take(station.Name);
        station.Aliases = OtherNames(station, feed.Spellings[index++]);
    }
}

} // namespace norvel::localserver
