#include "localserver/export/Export.h"
#include "localserver/network/Buses.h"

#include <map>
#include <set>

namespace norvel::localserver {
namespace {

/// The pictures in "bus_bmp" of which a route's diagram is made.
enum TPiece { NoPiece, FirstStop, MiddleStop, LastStop, PlainLine, TurnDown = 6, Junction, TurnUp };
constexpr int kPiecesPerRow = 16;
enum TStopKind { WithTimetable = 1, WithoutTimetable = 2 };

/// Where a station's list of nearby stops puts one of them: its own stop first, then the others by the walk to them.
struct TNearness {
    bool Elsewhere = false;
    int WalkMinutes = 0;
    double Km = 0;

    auto operator<=>(const TNearness&) const = default;
};

/// A row of the stops near a station, with what orders it among the others of the station.
struct TNearbyStop {
    int StationCode = 0;
    TNearness Nearness;
    int StopCode = 0;

    auto operator<=>(const TNearbyStop&) const = default;
};

/// The tables come in two sets: one for companies that are searched by route, and one for all others.
struct TTableSet {
    TTableRows Companies;
    TTableRows Stops;
    TTableRows StopsAtStations;
    std::vector<TNearbyStop> Nearby;
};

/// A stop belongs to its own station and those within a walk; an airport also to where its buses go. Each station
/// has the walk from it to the nearest of the places whence the stop's buses leave, none where it is one of them.
std::map<int, TNearness> StationsOf(const TNetwork& network, const TBusStop& stop, bool isAirport) {
    std::set<int> served{stop.Station};
    for (const int line : network.Stations[stop.Station].Lines)
        if (isAirport && network.Lines[line].Operator == stop.Operator)
            served.insert(network.Lines[line].Stations.begin(), network.Lines[line].Stations.end());
    const TPosition position = network.Stations[stop.Station].Position;
    const auto kmTo = [&](int station) { return DistanceKm(network.Stations[station].Position, position); };
    std::map<int, TNearness> stations;
    for (const int station : served)
        stations[station] = {station != stop.Station, 0, kmTo(station)};
    for (const int station : served)
        for (const TWalk& walk : network.Stations[station].WalksIn) {
            const TNearness walked{true, walk.Minutes, kmTo(walk.Station)};
            const auto [known, added] = stations.try_emplace(walk.Station, walked);
            if (!added)
                known->second = std::min(known->second, walked);
        }
    return stations;
}

void ExportStops(const TNetwork& network, const TDatabase& database) {
    TTableSet byRoute, others;
    int lastCompany = -1;
    for (const TBusStop& stop : BusStops(network)) {
        const TOperator& company = network.Operators[stop.Operator];
        const TNetStation& station = network.Stations[stop.Station];
        const int companyCode = BusCompanyCode(stop.Operator);
        TTableSet& set = company.BusSearch == TBusSearch::ByRoute ? byRoute : others;
        if (std::exchange(lastCompany, stop.Operator) != stop.Operator)
            set.Companies.push_back(
                {companyCode, company.Name, companyCode, station.Prefecture, int(company.BusSearch)});

        // Of an airport bus, only the airports are listed; the server knows the other stops.
        const bool airportBus = company.BusSearch == TBusSearch::Airport;
        if (airportBus && !network.IsAirport(stop.Station))
            continue;
        const int code = BusStopCode(network, stop);
        set.Stops.push_back({code, companyCode, station.Name, station.Reading, airportBus ? station.Code : 0});
        for (const auto& [near, nearness] : StationsOf(network, stop, airportBus))
            set.Nearby.push_back({network.Stations[near].Code, nearness, code});
    }
    // The programs list a station's stops in the order of the table's rows and take the first.
    for (TTableSet* each : {&byRoute, &others}) {
        std::ranges::sort(each->Nearby);
        for (const TNearbyStop& near : each->Nearby)
            each->StopsAtStations.push_back({near.StationCode, near.StopCode});
    }
    WriteExportTable(database, kBusCompanyTable, byRoute.Companies);
    WriteExportTable(database, kBusStopTable, byRoute.Stops);
    WriteExportTable(database, kStationBusStopTable, byRoute.StopsAtStations);
    WriteExportTable(database, kAirportBusCompanyTable, others.Companies);
    WriteExportTable(database, kAirportBusStopTable, others.Stops);
    WriteExportTable(database, kStationAirportStopTable, others.StopsAtStations);
}

/// A stop of one route in one direction.
struct TRouteStop {
    int Station = 0;
    std::set<int> Termini; ///< of the buses that leave here
    bool IsReached = false;
};

/// The stations at which each trip of a pattern calls while it runs on the line in the direction, in its order. A
/// block runs its trips on as one, but each trip of it is one run of the route.
std::vector<std::vector<int>> StationsOnLine(const TPattern& pattern, int line, int direction) {
    const std::vector<TCall>& calls = pattern.Calls;
    const auto onLine = [&](int call) { return calls[call].Line == line && calls[call].Direction == direction; };
    std::vector<std::vector<int>> trips;
    auto join = pattern.Joins.begin();
    for (int first = 0; first + 1 < int(calls.size());) {
        const int last = join == pattern.Joins.end() ? int(calls.size()) - 1 : *join++;
        std::vector<int> stations;
        for (int call = first; call <= last; ++call)
            if ((call < last && onLine(call)) || (call > first && onLine(call - 1)))
                stations.push_back(calls[call].Station);
        if (!stations.empty())
            trips.push_back(std::move(stations));
        first = last;
    }
    return trips;
}

bool CallsTwiceAtOne(std::vector<int> stations) {
    std::ranges::sort(stations);
    return std::ranges::adjacent_find(stations) != stations.end();
}

// A loop is listed in the order of its longest trip that calls at one stop twice, so that the stops after the
// boarding stop are where the bus goes from there; the stops of its other trips stand beside their neighbours.
// Empty for a route without such a trip.
std::vector<int> LoopOrder(const TNetwork& network, int line, int direction) {
    std::set<int> patterns;
    for (const int station : network.Lines[line].Stations)
        for (const TCallRef& ref : network.Departures(station, line, direction))
            patterns.insert(ref.Pattern);
    std::vector<std::vector<int>> runs;
    for (const int pattern : patterns)
        std::ranges::move(StationsOnLine(network.Patterns[pattern], line, direction), std::back_inserter(runs));
    std::vector<int> order;
    for (std::vector<int>& run : runs)
        if (run.size() > order.size() && CallsTwiceAtOne(run))
            order = run;
    if (order.empty())
        return order;
    for (const std::vector<int>& run : runs) {
        auto place = order.begin();
        for (const int station : run) {
            const auto found = std::ranges::find(order, station);
            place = (found != order.end() ? found : order.insert(place, station)) + 1;
        }
    }
    return order;
}

std::vector<TRouteStop> RouteStops(const TNetwork& network, int line, int direction) {
    std::vector<int> order = LoopOrder(network, line, direction);
    if (order.empty()) {
        order = network.Lines[line].Stations;
        if (direction == 1)
            std::ranges::reverse(order);
    }
    std::vector<TRouteStop> stops;
    for (const int station : order) {
        TRouteStop stop{station};
        for (const TCallRef& ref : network.Departures(station, line, direction))
            stop.Termini.insert(network.Patterns[ref.Pattern].Calls.back().Station);
        stop.IsReached = std::ranges::any_of(network.Stations[station].Calls, [&](const TCallRef& ref) {
            const std::vector<TCall>& calls = network.Patterns[ref.Pattern].Calls;
            return ref.Call > 0 && calls[ref.Call - 1].Line == line && calls[ref.Call - 1].Direction == direction;
        });
        if (stop.IsReached || !stop.Termini.empty())
            stops.push_back(stop);
    }
    return stops;
}

// A stop on the way at which buses only end, or only begin, is drawn as a spur beside the line.
std::vector<std::pair<TPiece, TPiece>> DiagramOf(const std::vector<TRouteStop>& stops) {
    std::vector<std::pair<TPiece, TPiece>> rows(stops.size(), {MiddleStop, NoPiece});
    rows.front().first = FirstStop;
    rows.back().first = LastStop;
    for (size_t i = 1; i + 1 < stops.size(); ++i) {
        const bool ends = stops[i].Termini.empty();
        auto& neighbour = rows[ends ? i - 1 : i + 1];
        if ((!ends && stops[i].IsReached) || neighbour.first != MiddleStop || rows[i].first != MiddleStop)
            continue;
        neighbour = {Junction, ends ? TurnDown : TurnUp};
        rows[i] = {PlainLine, ends ? LastStop : FirstStop};
    }
    return rows;
}

void AddRouteStops(const TNetwork& network, const TNetLine& line, int direction, const std::vector<TRouteStop>& stops,
                   TTableRows& rows) {
    const auto diagram = DiagramOf(stops);
    for (int i = 0; i < int(stops.size()); ++i) {
        rows.push_back({line.Code, direction, i + 1, BusStopCode(network, {line.Operator, stops[i].Station}),
                        stops[i].Termini.empty() ? WithoutTimetable : WithTimetable, diagram[i].first,
                        diagram[i].second});
        rows.back().insert(rows.back().end(), kPiecesPerRow - 2, NoPiece);
    }
}

void ExportRoutes(const TNetwork& network, const TDatabase& database) {
    TTableRows routes, families, routeStops, companyRoutes, routeDestinations, destinations;
    std::set<int> allTermini;
    for (int index = 0; index < int(network.Lines.size()); ++index) {
        const TNetLine& line = network.Lines[index];
        if (!line.IsBus())
            continue;
        routes.push_back({line.Code, line.Name});
        if (!line.Family.isEmpty())
            families.push_back({line.Code, line.Family});
        for (const int direction : {0, 1}) {
            const std::vector<TRouteStop> stops = RouteStops(network, index, direction);
            if (stops.empty())
                continue;
            if (network.Operators[line.Operator].BusSearch == TBusSearch::ByRoute)
                AddRouteStops(network, line, direction, stops, routeStops);
            companyRoutes.push_back({line.Code, direction, BusCompanyCode(line.Operator)});
            // Stop 0 holds the destinations of the whole route; a stop has rows of its own where it has fewer.
            std::set<int> termini;
            for (const TRouteStop& stop : stops)
                termini.insert(stop.Termini.begin(), stop.Termini.end());
            const auto add = [&](int stopCode, const std::set<int>& stations) {
                for (const int station : stations)
                    routeDestinations.push_back({line.Code, stopCode, direction, network.Stations[station].Code});
            };
            add(0, termini);
            for (const TRouteStop& stop : stops)
                if (stop.Termini != termini)
                    add(BusStopCode(network, {line.Operator, stop.Station}), stop.Termini);
            allTermini.merge(termini);
        }
    }
    for (const int station : allTermini)
        destinations.push_back({network.Stations[station].Code, network.Stations[station].Name});
    WriteExportTable(database, kBusRouteTable, routes);
    WriteExportTable(database, kBusRouteFamilyTable, families);
    WriteExportTable(database, kRouteStopTable, routeStops);
    WriteExportTable(database, kCompanyRouteTable, companyRoutes);
    WriteExportTable(database, kRouteDestinationTable, routeDestinations);
    WriteExportTable(database, kBusDestinationTable, destinations);
}

} // namespace

void ExportBusTables(const TNetwork& network, const TDatabase& database) {
    ExportStops(network, database);
    ExportRoutes(network, database);
}

} // namespace norvel::localserver
