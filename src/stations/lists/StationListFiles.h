#pragma once

#include <array>

#include "stations/db/Database.h"
#include "stations/lists/StationList.h"

namespace norvel {

/// The list files in the data folder, one enciphered line per station: codes, readings, names, other names.
inline constexpr std::array kStationListFiles = {"_A.LST", "_B.LST", "_C.LST", "_D.LST"};

/// What loading the stations gave. The list is there, whole, even when only its files could not be written: they
/// only spare the next start the reading of the table, and a start after one that could not write them reads the
/// table again.
struct TLoadedStations {
    std::optional<TStationLists> Stations;
    /// The list is whole.
    bool Succeeded = false;
    /// The list files' write: their file and cause when the disk refused them.
    TWriteResult ListFilesWritten;
};

/// The station loader: reads the list files, which cache the station table, or makes them anew.
class nrv_t3 {
public:
    explicit nrv_t3(TDatabase database) : database_(std::move(database)) {}

    /// From the list files when they are usable, else from the table.
    TLoadedStations LoadStationLists() const;
    /// Nothing when a file is missing, small, older than the table or incomplete.
    std::optional<TStationLists> LoadListFiles() const;
    TLoadedStations RebuildListFiles() const;

private:
    TDatabase database_;
};

} // namespace norvel
