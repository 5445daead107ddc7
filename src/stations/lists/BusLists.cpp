#include "stations/lists/BusLists.h"

#include "foundation/text/Tool.h"
#include "stations/db/Schema.h"
#include "stations/lists/IncrementalSearch.h"

namespace norvel {
namespace {

bool AppendStops(const TDatabase& database, const QString& table, TBusStopList& list) {
    const auto rows =
        database.TryRunSql("SELECT DI0_COL1, DI0_COL2, DI0_COL3, DI0_COL4 FROM " + table + " ORDER BY rowid");
    if (!rows)
        return false;
    for (const TRow& row : *rows)
        list.Entries.append({row.Text(0), row.Text(1), row.Deciphered(2), row.Deciphered(3)});
    return true;
}

} // namespace

QString TBusStopList::GetBusStopCode(const QString& name, const QString& company) const {
    if (TTool::TrimWideSpaces(name).isEmpty())
        return {};
    const QString wanted = AsStored(name);
    QString first;
    for (const TBusStopEntry& stop : Entries) {
        if (stop.Name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (company.isEmpty() || stop.Company == company)
            return stop.Code;
        if (first.isEmpty())
            first = stop.Code;
    }
    return first;
}

std::optional<TBusStopList> LoadBusStopLists(const TDatabase& database) {
    TBusStopList list;
    if (!AppendStops(database, kBusStopTable, list))
        return std::nullopt;
    AppendStops(database, kAirportBusStopTable, list);
    return list;
}

std::optional<TStationLists> LoadBusStationLists(const TDatabase& database) {
    const auto rows =
        database.TryRunSql("SELECT D20_COL1, D20_COL2, D20_COL3, D20_COL4, MIN(S.rowid) FROM D2000000 S "
                           "WHERE D20_COL1 IN (SELECT DN0_COL1 FROM DN000000) GROUP BY D20_COL2 ORDER BY 5");
    if (!rows)
        return std::nullopt;
    QList<TStationEntry> entries;
    for (const TRow& row : *rows)
        entries.append({row.Text(0), row.Deciphered(1), row.Deciphered(2), row.Deciphered(3)});
    return TStationLists(std::move(entries));
}

} // namespace norvel
