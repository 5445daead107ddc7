#pragma once

#include <QSet>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "localserver/network/CsvFile.h"
#include "localserver/network/Network.h"
#include "platform/Error.h"

// The steps of LoadNetwork, and what they share.
namespace norvel::localserver {

/// Turns the identifiers of a feed into indexes. The identifiers lie one after another in one text, and an open table
/// of their numbers finds them, so that a feed of millions of trips costs no allocation for each.
class TIdTable {
public:
    /// Both refuse the current row: Add when its identifier is taken, Get when it is unknown.
    void Add(const TCsvFile& file, std::string_view column, int index);
    int Get(const TCsvFile& file, std::string_view column) const;
    std::optional<int> Find(std::string_view id) const;
    /// The number of the identifier in the order of adding, from 0.
    std::optional<size_t> FindEntry(std::string_view id) const;
    /// Gives each index its place in `indexes`, where -1 stands for one that is left out.
    void Remap(const std::vector<int>& indexes);
    /// Makes room for this many identifiers in all.
    void Reserve(size_t count);
    size_t Size() const { return entries_.size(); }
    /// The identifier added as the `entry`th, from 0, and its index.
    std::string_view IdAt(size_t entry) const;
    int IndexAt(size_t entry) const { return entries_[entry].Index; }

private:
    struct TEntry {
        size_t Offset = 0;
        uint32_t Size = 0;
        uint32_t Hash = 0;
        int Index = 0;
    };
    static uint64_t HashOf(std::string_view id);
    /// The slot that holds the identifier, or the free one where it would go.
    size_t SlotOf(std::string_view id, uint64_t hash) const;
    void Grow(size_t size);

    std::string text_;
    std::vector<TEntry> entries_;
    std::vector<uint32_t> slots_; ///< an entry and 1, or 0 where free; a power of two of them
};

/// A row of transfers.txt that is applied to the trips once they are known: it names trips, or it rules out or times a
/// change within one station. Empty identifiers are those that the row does not name.
struct TTripTransfer {
    int FileLine = 0;
    int Type = 0;
    std::string FromStop;
    std::string ToStop;
    std::string FromTrip;
    std::string ToTrip;
    std::optional<int> Minutes;
};

/// The values of transfer_type.
enum TTransferType { kRecommended = 0, kTimed = 1, kMinimumTime = 2, kNotPossible = 3, kInSeat = 4, kNoStaying = 5 };

/// Gathers the warnings of a feed by kind, so that a fault that a thousand rows share is told in one line, with the
/// first place that has it and how many more there are.
class TWarningTally {
public:
    void Add(const QString& warning);
    /// One line a kind, in the order in which the kinds first came; the tally is empty again afterwards.
    void TellTo(const TFeedWarnings& warnings);

private:
    struct TKind {
        QString First;
        int Count = 0;
    };
    QHash<QString, int> kinds_; ///< a warning without its line and values: its place in told_
    std::vector<TKind> told_;
};

/// A feed while it is being read.
struct TFeed {
    QString Folder;
    TNetwork Network;
    TIdTable OperatorIds;
    TIdTable StopIds;                                  ///< platforms lead to their station
    std::vector<TPosition> StopPositions;              ///< of the stops of StopIds, by entry
    std::vector<int> StopPlaces;                       ///< of the stops of StopIds, by entry: among their station's
    TIdTable LineIds;                                  ///< -1 for a route that is left out
    std::vector<std::pair<int, std::string>> LineRows; ///< the line of routes.txt and the route_id of each line
    std::vector<int> FareRoutes;         ///< of each route of LineIds, by entry: its number among the fares' routes
    std::vector<int> FareRouteOperators; ///< of each of those numbers
    TIdTable ServiceIds;
    TFeedWarnings Warnings;
    TLoadProgress Progress;
    int LeftOutTrips = 0;
    QSet<QString> LossyNames;           ///< told already
    std::vector<QStringList> Spellings; ///< of each station: the names of the places that it joins
    /// The line of stops.txt and the stop_id of each station's first place.
    std::vector<std::pair<int, std::string>> StationRows;
    std::vector<TTripTransfer> TripTransfers;
    std::map<std::string, int, std::less<>> RuleStops;   ///< the stops that those rows name, numbered
    std::map<std::string, int, std::less<>> RuleParents; ///< platforms of stations that those rows name: the number
    int UnhonouredTransfers = 0;                         ///< rows of transfers.txt that cannot be honoured
    std::set<int> FixedCodes;                            ///< stations whose code stations.txt gives
    std::map<std::string, int, std::less<>> Zones;       ///< zone_id: its number
    std::map<std::string, int, std::less<>> StopZones;   ///< stop_id: the number of its zone
    std::map<std::string, int, std::less<>> StopPoles;   ///< stop_id: the number of its pole among the network's
    std::map<std::string, int, std::less<>> FareAreas;   ///< area_id of the fares: its number

    /// The number of a zone_id, which it gets when it is first named.
    int Zone(std::string_view id);
    /// The zone of a stop, or kNoZone.
    int ZoneOfStop(std::string_view stop) const;

    TCsvFile Open(const QString& name) const { return {Folder, name, TCsvFile::TPresence::Required}; }
    TCsvFile OpenOptional(const QString& name) const { return {Folder, name, TCsvFile::TPresence::Optional}; }

    /// Reads the rows of the file one by one: a row that `read` cannot use, or that has more fields than columns, is
    /// told with `consequence` ("the row is left out") and costs nothing more. A file whose rows cannot be told apart
    /// is thrown.
    template <typename TRead>
    void ForEachRow(TCsvFile& file, const char* consequence, TRead&& read) const {
        for (;;) {
            try {
                if (!file.Next())
                    return;
                read();
            } catch (const TError& error) {
                if (file.Broken())
                    throw;
                if (Warnings)
                    Warnings(error.Message() + "; " + consequence);
            }
        }
    }
    /// "transfers.txt:7: to_stop_id "X9" is unknown; the row is left out".
    void Warn(const TCsvFile& file, int line, const QString& reason, const QString& consequence) const;
    /// The number of a stop that a row of transfers.txt names.
    int RuleStop(std::string_view id) {
        return RuleStops.try_emplace(std::string(id), int(RuleStops.size())).first->second;
    }
    /// Tells the progress display that a step begins.
    void Begin(TLoadStep step) const {
        if (Progress)
            Progress(step);
    }
    /// Warns of a trip that is left out, and counts it.
    void LeaveOutTrip(const TCsvFile& file, int line, const QString& reason, std::string_view trip);
    /// The name in a column of the current row as CleanName gives it; a name that loses characters for want of a
    /// code is told once, with the first line that has it.
    QString Name(const TCsvFile& file, std::string_view column);
};

/// Folds the text to code page 932 and makes its control characters blanks, so that it stays on one line.
QString CleanText(const QString& text);
/// Also replaces those that separate names in the clients' lists and files.
QString CleanName(const QString& name);
/// Numbers the later bearers of a name, for the clients look things up by name.
class TUniqueNames {
public:
    /// The name, or the name with the next free number: "中(2)".
    QString Take(const QString& name);

private:
    QSet<QString> taken_;
    QHash<QString, int> nextNumber_;
};

void ReadStations(TFeed& feed);
/// The readings of the stations' names, in kana and in Latin letters: the feed's own, else the dictionary's guess.
void ReadReadings(TFeed& feed);
void ReadTransfers(TFeed& feed);
/// Leaves out the stations at which no trip calls, which are no place to travel from or to; the others keep their
/// codes.
void LeaveOutUnservedStations(TFeed& feed);
/// Tells namesakes apart by their prefecture, operator or line, and gives each station its other names.
void NameStations(TFeed& feed);
void ReadTrips(TFeed& feed);
void ReadSideTables(TFeed& feed);
/// Numbers the routes as the fares tell them apart: the routes of one line share a number where the fare rules and
/// the networks name them alike, so that a trip is priced by the rules of its own route.
void NumberFareRoutes(TFeed& feed);
/// Where the feed prices legs by fare_leg_rules.txt, gives its stops the zones of their areas instead of zone_id.
void ReadFareAreas(TFeed& feed);
/// Reads fare_attributes.txt and fare_rules.txt, or the products and rules for legs and transfers.
void ReadFares(TFeed& feed);
/// Derives from the patterns the station order of each line, the distances and each station's calls.
void ShapeLines(TNetwork& network);
/// Derives what the route search reads most from the finished network.
void BuildSearchIndex(TNetwork& network);
/// Gives the programs' built-in station code to the station that they mean by it.
void GiveHomeCode(TFeed& feed);

} // namespace norvel::localserver
