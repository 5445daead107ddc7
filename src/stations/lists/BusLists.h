#pragma once

#include "stations/db/Database.h"
#include "stations/lists/StationList.h"

namespace norvel {

/// One bus stop as the list holds it.
struct TBusStopEntry {
    QString Code;
    QString Company;
    QString Name;
    QString Readings;
};

/// Every bus stop: those of the ordinary set, then those of the airport set.
struct TBusStopList {
    QList<TBusStopEntry> Entries;

    /// The first stop of that name of the company, else the first of any company; empty when there is none.
    QString GetBusStopCode(const QString& name, const QString& company = {}) const;
};

/// Nothing when the ordinary set cannot be read; the airport set may be missing.
std::optional<TBusStopList> LoadBusStopLists(const TDatabase& database);
/// The stations that have a bus stop, one per name; nothing on failure.
std::optional<TStationLists> LoadBusStationLists(const TDatabase& database);

} // namespace norvel
