#pragma once

#include <QSet>
#include <map>
#include <set>
#include <string>

#include "localserver/network/CsvFile.h"
#include "localserver/network/Network.h"

// The steps of LoadNetwork, and what they share.
namespace norvel::localserver {

/// Turns the identifiers of a feed into indexes.
class TIdTable {
public:
    /// Both refuse the current row: Add when its identifier is taken, Get when it is unknown.
    void Add(const TCsvFile& file, std::string_view column, int index);
    int Get(const TCsvFile& file, std::string_view column) const;
    std::optional<int> Find(std::string_view id) const;

private:
    std::map<std::string, int, std::less<>> indexes_;
};

/// A feed while it is being read.
struct TFeed {
    QString Folder;
    TNetwork Network;
    TIdTable OperatorIds;
    TIdTable StopIds; ///< platforms lead to their station
    TIdTable LineIds;
    TIdTable ServiceIds;
    TFeedWarnings Warnings;
    TLoadProgress Progress;
    int LeftOutTrips = 0;
    std::set<int> FixedCodes;                          ///< stations whose code stations.txt gives
    std::map<std::string, int, std::less<>> Zones;     ///< zone_id: its number
    std::map<std::string, int, std::less<>> StopZones; ///< stop_id: the number of its zone

    /// The number of a zone_id, which it gets when it is first named.
    int Zone(std::string_view id);
    /// The zone of a stop, or kNoZone.
    int ZoneOfStop(std::string_view stop) const;

    TCsvFile Open(const QString& name) const { return {Folder, name, TCsvFile::TPresence::Required}; }
    TCsvFile OpenOptional(const QString& name) const { return {Folder, name, TCsvFile::TPresence::Optional}; }

    /// "transfers.txt:7: to_stop_id "X9" is unknown; the row is left out".
    void Warn(const TCsvFile& file, int line, const QString& reason, const QString& consequence) const;
    /// Tells the progress display that a step begins.
    void Begin(TLoadStep step) const {
        if (Progress)
            Progress(step);
    }
    /// Warns of a trip that is left out, and counts it.
    void LeaveOutTrip(const TCsvFile& file, int line, const QString& reason, std::string_view trip);
};

/// Replaces the characters that the replies cannot carry.
QString CleanText(const QString& text);
/// Also replaces those that separate names in the clients' lists and files.
QString CleanName(const QString& name);
/// Numbers the later bearers of a name, for the clients look things up by name.
QString UniqueName(const QString& name, QSet<QString>& taken);

void ReadStations(TFeed& feed);
void ReadTransfers(TFeed& feed);
void ReadTrips(TFeed& feed);
void ReadSideTables(TFeed& feed);
/// Reads fare_attributes.txt and fare_rules.txt.
void ReadFares(TFeed& feed);
/// Derives from the patterns the station order of each line, the distances and each station's calls.
void ShapeLines(TNetwork& network);
/// Gives the programs' built-in station code to the station that they mean by it.
void GiveHomeCode(TFeed& feed);

} // namespace norvel::localserver
