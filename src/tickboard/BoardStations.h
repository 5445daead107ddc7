#pragma once

#include "stations/db/Database.h"
#include "tickboard/BoardCommand.h"

// The user's list of boards (table L7000000) and the names of a board, looked up in the shipped tables.

namespace norvel {

/// The board that the ticker shows when the user has chosen none.
inline constexpr char kDefaultHomeStationKey[] = "149-0";
inline constexpr char kDefaultHomeDirection[] = "1";

/// One entry of the list.
struct TBoardEntry {
    QString StationKey;
    QString DirectionCode;
    QString DisplayText; ///< "東京駅・山手線 品川方面"
    bool IsHome = false;
};

/// The entries, the last added first. Empty when the table cannot be read.
std::vector<TBoardEntry> LoadBoardEntries(const TDatabase& database);

/// Station key and direction of the home entry; the default board when there is none.
TBoardKey GetHomeBoardEntry(const TDatabase& database);

/// Adds the entry, or moves it to the top when it is there; the first entry becomes the home entry. Throws TError.
void AddBoardEntry(const TDatabase& database, const TBoardEntry& entry);

/// Why an entry cannot be deleted; empty when it can.
QString ReasonAgainstDeleting(const std::vector<TBoardEntry>& entries, const TBoardEntry& entry);
/// Throws TError.
void DeleteBoardEntry(const TDatabase& database, const TBoardEntry& entry);
/// Makes the entry the only home entry. Throws TError.
void SetHomeBoardEntry(const TDatabase& database, const TBoardEntry& entry);

/// The station, line and direction names of a board key and direction code.
struct TBoardNames {
    QString StationCode;
    QString LineCode;
    QString Station;
    QString Line;
    QString Direction;
    bool IsBus = false; ///< the line is a bus route, so the station is a stop
};
/// Nothing when the tables cannot be read; unknown parts stay empty.
std::optional<TBoardNames> LookUpBoardNames(const TDatabase& database, const QString& stationKey,
                                            const QString& directionCode);
/// "東京駅・山手線 品川方面", the caption of a board and the text of its entry; a bus stop has no "駅".
QString BoardCaption(const TBoardNames& names);

} // namespace norvel
