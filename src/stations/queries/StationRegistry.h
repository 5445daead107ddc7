#pragma once

#include "platform/Clock.h"
#include "stations/db/Database.h"

#include <array>

// The user's registered stations and station sets. Reading them for lists is in UsageQueries.h.

namespace norvel {

/// What came of saving a registered station.
enum class TRegisterOutcome { Saved, AlreadyRegistered, SearchFailed, WriteFailed };

/// Saves a station under its code with the protect flag. With `openedCode` equal to `code` the entry that the
/// editor was opened with is updated (its use count stays, its nickname is cleared); any other code is added as a new
/// entry unless it is registered already. `written` receives the file and the cause of a write that the disk refused.
TRegisterOutcome RegisterStation(const TDatabase& database, const QString& code, const QString& openedCode,
                                 bool protect, const TClock& clock = {}, TWriteResult* written = nullptr);

/// The stored nickname and protect flag of a registered station; nothing when it is not registered.
struct TRegisteredEntry {
    QString Nickname;
    bool Protected = false;
};
std::optional<TRegisteredEntry> FindRegisteredStation(const TDatabase& database, const QString& code);

/// An empty code removes every entry. A failure names the file and the cause where the disk refused it.
TWriteResult DeleteRegisteredStations(const TDatabase& database, const QString& code = {});

inline constexpr int kSetViaCount = 4;

/// A station set: board and leave are station or landmark codes, the vias station codes or empty.
struct TStationSet {
    QString Board;
    QString Leave;
    std::array<QString, kSetViaCount> Vias;
    bool Protected = false;

    /// Whether the stations are the same, the flag aside.
    bool SameStations(const TStationSet& other) const {
        return Board == other.Board && Leave == other.Leave && Vias == other.Vias;
    }
};

/// The given vias first, in their order.
void MoveEmptyViasToEnd(TStationSet& set);

/// How many stored sets have exactly these stations; nothing on failure.
std::optional<int> CountMatchingSets(const TDatabase& database, const TStationSet& set);
/// Replaces the stations and the flag of the set `old`, and stamps it; its use count stays. False on failure.
TWriteResult UpdateSet(const TDatabase& database, const TStationSet& set, const TStationSet& old,
                       const TClock& clock = {});
/// A new set, with a use count of 0. False on failure.
TWriteResult InsertSet(const TDatabase& database, const TStationSet& set, const TClock& clock = {});
/// Removes the sets with exactly these stations, all of them or none.
TWriteResult DeleteStationSets(const TDatabase& database, const std::vector<TStationSet>& sets);

/// One line of a list of station sets: what it shows, and the set.
struct TStationSetRow {
    QString BoardName;
    QString LeaveName;
    QStringList ViaNames; ///< only the given ones
    TStationSet Set;

    /// The vias as a grid shows them: "品川,横浜".
    QString ViaText() const { return ViaNames.join(','); }
};

/// The sets whose stations and landmarks exist at the date ("yyyymmdd"), protected first, then the most used.
/// `stationName` names a via that the station table no longer does. Nothing on failure.
std::optional<std::vector<TStationSetRow>> ListStationSets(const TDatabase& database, const QString& date,
                                                           const std::function<QString(const QString&)>& stationName);

/// The via cell of a grid split at its commas, with empty entries up to `minimum`.
QStringList SplitViaNames(const QString& text, int minimum = kSetViaCount);

} // namespace norvel
