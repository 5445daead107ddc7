#include "stations/queries/BusQueries.h"

#include <algorithm>
#include <set>

#include "platform/Codec.h"

namespace norvel {
namespace {

constexpr int kPixelsPerNameByte = 7;
constexpr int kStopWithoutTimetable = 2; ///< a stop kind: buses only end there

/// Completes the table names of a statement that is written for both sets ("DI00000%1").
QString InSet(const char* sql, TBusSet set) {
    return QString(sql).arg(set == TBusSet::Airport ? 1 : 0);
}

void AppendCompanies(TBusCompanies& companies, const TRows& rows) {
    for (const TRow& row : rows)
        companies.push_back({row.Number(0), row.Deciphered(1), row.Number(2), row.Number(3)});
}

std::optional<TRows> StationCompanyRows(const TDatabase& database, const QString& station, TBusSet set) {
    return database.TryRunSql(InSet("SELECT DISTINCT DJ0_COL1, DJ0_COL2, DJ0_COL6, DJ0_COL5, DJ0_COL4 FROM DN00000%1 "
                                    "JOIN DI00000%1 ON DI0_COL1 = DN0_COL2 JOIN DJ00000%1 ON DJ0_COL1 = DI0_COL2 "
                                    "WHERE DN0_COL1 = ? ORDER BY DJ0_COL4",
                                    set),
                              {SqlCode(station)});
}

std::optional<TChoices> TryChoices(const std::optional<TRows>& rows) {
    if (!rows)
        return std::nullopt;
    return ToChoices(*rows);
}

/// Reads a row that begins with route, direction, destination, route name and destination name.
TBusRouteRow ToRouteRow(const TRow& row, const TChoice& company) {
    return {row.Text(0), row.Deciphered(3), row.Number(1), row.Text(2), row.Deciphered(4), company.Code, company.Name};
}

} // namespace

TBusCompanies ListBusCompanies(const TDatabase& database) {
    const char* sql = "SELECT DJ0_COL1, DJ0_COL2, DJ0_COL6, DJ0_COL5 FROM DJ00000%1 ORDER BY DJ0_COL4, rowid";
    auto ordinary = database.TryRunSql(InSet(sql, TBusSet::Ordinary));
    // Older data has no order, area and kind.
    if (!ordinary)
        ordinary = database.Rows("SELECT DJ0_COL1, DJ0_COL2 FROM DJ000000 ORDER BY rowid");
    TBusCompanies companies;
    AppendCompanies(companies, *ordinary);
    AppendCompanies(companies, database.Rows(InSet(sql, TBusSet::Airport)));
    return companies;
}

std::optional<TBusCompanies> ListStationBusCompanies(const TDatabase& database, const QString& station) {
    const auto ordinary = StationCompanyRows(database, station, TBusSet::Ordinary);
    if (!ordinary)
        return std::nullopt;
    TBusCompanies companies;
    AppendCompanies(companies, *ordinary);
    AppendCompanies(companies, StationCompanyRows(database, station, TBusSet::Airport).value_or(TRows()));
    return companies;
}

bool CheckStationHasBusStops(const TDatabase& database, const QString& station) {
    const auto companies = ListStationBusCompanies(database, station);
    return companies && !companies->empty();
}

std::optional<TChoices> ListStationBusStops(const TDatabase& database, const QString& station, const QString& company,
                                            TBusSet set) {
    const char* sql = "SELECT DI0_COL1, DI0_COL3 FROM DN00000%1 N JOIN DI00000%1 ON DN0_COL2 = DI0_COL1 "
                      "WHERE DN0_COL1 = ? AND DI0_COL2 = ? ORDER BY N.rowid";
    return TryChoices(database.TryRunSql(InSet(sql, set), {SqlCode(station), SqlCode(company)}));
}

std::optional<TBusRouteGrid> FillBusStopRouteGrid(const TDatabase& database, const QString& stop) {
    const auto rows = database.TryRunSql(
        "SELECT DISTINCT DP0_COL1, DP0_COL2, DM0_COL4, DK0_COL2, DL0_COL2, DI0_COL2, DJ0_COL2, DP0_COL5, DI0_COL3 "
        "FROM DP000000 "
        "JOIN DK000000 ON DK0_COL1 = DP0_COL1 JOIN DI000000 ON DI0_COL1 = DP0_COL4 "
        "JOIN DJ000000 ON DJ0_COL1 = DI0_COL2 JOIN DM000000 ON DM0_COL1 = DP0_COL1 AND DM0_COL3 = DP0_COL2 "
        "JOIN DL000000 ON DL0_COL1 = DM0_COL4 WHERE DP0_COL4 = ? ORDER BY 1, 2, 3",
        {SqlCode(stop)});
    if (!rows)
        return std::nullopt;
    TBusRouteGrid grid;
    for (const TRow& row : *rows) {
        grid.push_back(ToRouteRow(row, {row.Number(5), row.Deciphered(6)}));
        grid.back().EndsAtTheStop = row.Int(7) == kStopWithoutTimetable && row.Deciphered(4) == row.Deciphered(8);
    }
    return grid;
}

std::optional<TBusRouteGrid> FillBusStopRouteGridWithOrigins(const TDatabase& database, const QString& stop) {
    auto grid = FillBusStopRouteGrid(database, stop);
    if (!grid)
        return grid;
    for (TBusRouteRow& route : *grid) {
        // Every direction numbers its stops from the same first number.
        const auto origin = TryChoices(database.TryRunSql(
            "SELECT DP0_COL4, DI0_COL3 FROM DP000000 JOIN DI000000 ON DI0_COL1 = DP0_COL4 "
            "WHERE DP0_COL1 = ? AND DP0_COL2 = ? AND DP0_COL3 = (SELECT MIN(Z.DP0_COL3) FROM DP000000 Z)",
            {SqlCode(route.RouteCode), SqlCode(route.Direction)}));
        if (!origin)
            return std::nullopt;
        if (origin->empty())
            continue;
        route.OriginCode = origin->front().Code;
        route.OriginName = origin->front().Name;
    }
    return grid;
}

std::optional<TBusRouteGrid> FillRouteDirectionGrid(const TDatabase& database, const QString& route,
                                                    const TChoice& company) {
    const char* ofCompany =
        "SELECT DISTINCT DP1_COL1, DP1_COL2, DM0_COL4, DK0_COL2, DL0_COL2 FROM DP000001 "
        "JOIN DK000000 ON DK0_COL1 = DP1_COL1 JOIN DM000000 ON DM0_COL1 = DP1_COL1 AND DM0_COL3 = DP1_COL2 "
        "JOIN DL000000 ON DL0_COL1 = DM0_COL4 WHERE DP1_COL3 = ? ORDER BY 1, 2, 3";
    const char* ofRoute =
        "SELECT DISTINCT DP0_COL1, DP0_COL2, DM0_COL4, DK0_COL2, DL0_COL2 FROM DP000000 "
        "JOIN DK000000 ON DK0_COL1 = DP0_COL1 JOIN DM000000 ON DM0_COL1 = DP0_COL1 AND DM0_COL3 = DP0_COL2 "
        "JOIN DL000000 ON DL0_COL1 = DM0_COL4 JOIN DI000000 ON DI0_COL1 = DP0_COL4 "
        "WHERE DI0_COL2 = ? AND DP0_COL1 = ? ORDER BY 1, 2, 3";
    const auto rows = route.isEmpty() ? database.TryRunSql(ofCompany, {SqlCode(company.Code)})
                                      : database.TryRunSql(ofRoute, {SqlCode(company.Code), SqlCode(route)});
    if (!rows)
        return std::nullopt;
    TBusRouteGrid grid;
    for (const TRow& row : *rows)
        grid.push_back(ToRouteRow(row, company));
    return grid;
}

std::optional<TRouteStopGrid> FillRouteStopGrid(const TDatabase& database, const QString& route,
                                                const QString& direction) {
    const auto rows = database.TryRunSql(
        "SELECT DP0_COL4, DI0_COL3, DP0_COL5, DP0_COL6, DP0_COL7, DP0_COL8, DP0_COL9, DP0_COL10, DP0_COL11, "
        "DP0_COL12, DP0_COL13, DP0_COL14, DP0_COL15, DP0_COL16, DP0_COL17, DP0_COL18, DP0_COL19, DP0_COL20, "
        "DP0_COL21 FROM DP000000 JOIN DI000000 ON DI0_COL1 = DP0_COL4 "
        "WHERE DP0_COL1 = ? AND DP0_COL2 = ? ORDER BY DP0_COL3",
        {SqlCode(route), SqlCode(direction)});
    if (!rows)
        return std::nullopt;
    TRouteStopGrid grid;
    for (const TRow& row : *rows) {
        TRouteStop stop{row.Text(0), row.Deciphered(1), row.Int(2)};
        int column = 3;
        for (int& piece : stop.Diagram)
            piece = row.Int(column++);
        grid.NameColumnWidth = std::max<int>(grid.NameColumnWidth, Cp932Length(stop.Name) * kPixelsPerNameByte);
        grid.Stops.push_back(std::move(stop));
    }
    return grid;
}

TChoices ListRouteDestinations(const TDatabase& database, const TDestinationQuery& query) {
    const auto destinationsFrom = [&](const TSqlValue& stop) {
        return TryChoices(database.TryRunSql(
            "SELECT DM0_COL4, DL0_COL2 FROM DM000000 M JOIN DL000000 ON DL0_COL1 = DM0_COL4 "
            "WHERE DM0_COL1 = ? AND DM0_COL2 = ? AND DM0_COL3 = ? GROUP BY 1, 2 ORDER BY MIN(M.rowid)",
            {SqlCode(query.Route), stop, SqlCode(query.Direction)}));
    };
    auto destinations = destinationsFrom(SqlCode(query.Stop));
    if (destinations && destinations->empty())
        destinations = destinationsFrom(0);
    if (!destinations)
        return {};
    std::ranges::stable_partition(*destinations, [&](const TChoice& each) { return each.Code == query.Preferred; });
    return *destinations;
}

std::optional<TChoices> ListCompanyRoutes(const TDatabase& database, const QString& company) {
    return TryChoices(
        database.TryRunSql("SELECT DISTINCT DK0_COL1, DK0_COL2 FROM DP000001 JOIN DK000000 ON DK0_COL1 = DP1_COL1 "
                           "WHERE DP1_COL3 = ? ORDER BY 1",
                           {SqlCode(company)}));
}

TRouteChoices GroupRouteFamilies(const TChoices& routes, const std::map<QString, QString>& families) {
    std::map<QString, int> members;
    for (const TChoice& route : routes)
        if (const auto family = families.find(route.Code); family != families.end())
            ++members[family->second];
    const auto familyOf = [&](const TChoice& route) {
        const auto family = families.find(route.Code);
        return family != families.end() && members[family->second] > 1 ? family->second : QString();
    };
    TRouteChoices choices;
    std::set<QString> listed;
    for (const TChoice& route : routes) {
        const QString family = familyOf(route);
        if (family.isEmpty()) {
            choices.push_back({route.Name, {route.Code}});
            continue;
        }
        if (!listed.insert(family).second)
            continue;
        const size_t head = choices.size();
        choices.push_back({family, {}});
        for (const TChoice& member : routes) {
            if (familyOf(member) != family)
                continue;
            choices[head].Routes << member.Code;
            // Under its family a route is told by what follows the family's name, when there is something.
            QString name = member.Name;
            if (name.startsWith(family) && name.size() > family.size())
                name = name.mid(family.size());
            while (name.startsWith(u'　') && name.size() > 1)
                name.remove(0, 1);
            choices.push_back({name, {member.Code}, true});
        }
    }
    return choices;
}

TRouteChoices ListRouteChoices(const TDatabase& database, const QString& company) {
    const auto routes = ListCompanyRoutes(database, company);
    std::map<QString, QString> families;
    // A suite whose tables predate route families has none.
    if (const auto rows = database.TryRunSql("SELECT DK1_COL1, DK1_COL2 FROM DK000001"))
        for (const TRow& row : *rows)
            families[row.Text(0)] = row.Deciphered(1);
    return GroupRouteFamilies(routes.value_or(TChoices()), families);
}

std::optional<TChoices> ListAirportStops(const TDatabase& database, const QString& company, const QString& station) {
    if (!station.isEmpty())
        return ListStationBusStops(database, station, company, TBusSet::Airport);
    return TryChoices(database.TryRunSql("SELECT DI0_COL1, DI0_COL3 FROM DI000001 WHERE DI0_COL2 = ? ORDER BY rowid",
                                         {SqlCode(company)}));
}

std::optional<TAirportRecord> GetAirportRecord(const TDatabase& database, const QString& company, const QString& name) {
    const TRow row = database.FirstRow("SELECT DI0_COL1, DI0_COL2, DI0_COL3, DI0_COL4, DI0_COL5 FROM DI000001 "
                                       "WHERE DI0_COL2 = ? AND DI0_COL3 = ? ORDER BY rowid",
                                       {SqlCode(company), SqlEnciphered(name)});
    if (!row.Exists())
        return std::nullopt;
    return TAirportRecord{row.Text(0), row.Text(1), row.Deciphered(2), row.Deciphered(3), row.Text(4)};
}

TBusStopNames GetBusStopNames(const TDatabase& database, const QString& company, const QString& stop, TBusSet set) {
    const char* sql = "SELECT DJ0_COL2, DI0_COL3 FROM DI00000%1 JOIN DJ00000%1 ON DJ0_COL1 = DI0_COL2 "
                      "WHERE DI0_COL1 = ? AND DI0_COL2 = ?";
    const TRow row = database.FirstRow(InSet(sql, set), {SqlCode(stop), SqlCode(company)});
    return {row.Deciphered(0), row.Deciphered(1)};
}

QString GetBusRouteName(const TDatabase& database, const QString& route) {
    return database.FirstRow("SELECT DK0_COL2 FROM DK000000 WHERE DK0_COL1 = ?", {SqlCode(route)}).Deciphered(0);
}

bool IsBusRouteLine(const TDatabase& database, const QString& line) {
    const std::optional<TRows> rows =
        database.TryRunSql("SELECT 1 FROM DF000000 JOIN DK000000 ON DK0_COL1 = DF0_COL1 AND DK0_COL2 = DF0_COL2 "
                           "WHERE DF0_COL1 = ?",
                           {SqlCode(line)});
    return rows && !rows->empty();
}

QString GetBusDestinationName(const TDatabase& database, const QString& destination) {
    return database.FirstRow("SELECT DL0_COL2 FROM DL000000 WHERE DL0_COL1 = ?", {SqlCode(destination)}).Deciphered(0);
}

} // namespace norvel
