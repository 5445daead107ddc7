#pragma once

#include <map>

#include <array>

#include "stations/db/Database.h"
#include "stations/queries/Choice.h"

// Bus companies, stops, routes and destinations. None throws; an empty optional is a failure.

namespace norvel {

/// The two sets of bus tables. The airport set also holds the companies that are searched by destination.
enum class TBusSet { Ordinary, Airport };

/// The values of TBusCompany::Kind, which selects the company's search page.
inline constexpr char kBusKindRoute[] = "0";
inline constexpr char kBusKindDestination[] = "1";
inline constexpr char kBusKindAirport[] = "99";

/// A bus company; `Area` is sent as the request parameter "area".
struct TBusCompany {
    QString Code;
    QString Name;
    QString Kind;
    QString Area;

    bool operator==(const TBusCompany&) const = default;
};
using TBusCompanies = std::vector<TBusCompany>;

/// All companies in display order, the ordinary set first.
TBusCompanies ListBusCompanies(const TDatabase& database);
/// Those with a stop at the station.
std::optional<TBusCompanies> ListStationBusCompanies(const TDatabase& database, const QString& station);
bool CheckStationHasBusStops(const TDatabase& database, const QString& station);

/// The company's stops at the station.
std::optional<TChoices> ListStationBusStops(const TDatabase& database, const QString& station, const QString& company,
                                            TBusSet set);

/// One destination of one direction of a route.
struct TBusRouteRow {
    QString RouteCode;
    QString RouteName;
    QString Direction;
    QString DestinationCode;
    QString DestinationName;
    QString CompanyCode;
    QString CompanyName;
    QString OriginCode = {}; ///< the first stop; only from FillBusStopRouteGridWithOrigins
    QString OriginName = {};
    bool EndsAtTheStop = false; ///< the bus only ends at the stop asked for, and this destination is that stop

    bool operator==(const TBusRouteRow&) const = default;
};
using TBusRouteGrid = std::vector<TBusRouteRow>;

/// The route directions that serve a stop.
std::optional<TBusRouteGrid> FillBusStopRouteGrid(const TDatabase& database, const QString& stop);
std::optional<TBusRouteGrid> FillBusStopRouteGridWithOrigins(const TDatabase& database, const QString& stop);
/// The directions of one of the company's routes, or of all its routes when `route` is empty.
std::optional<TBusRouteGrid> FillRouteDirectionGrid(const TDatabase& database, const QString& route,
                                                    const TChoice& company);

inline constexpr int kBusDiagramColumns = 16;

/// One stop along a route, with the numbers of the pictures that draw its part of the route diagram.
struct TRouteStop {
    QString Code;
    QString Name;
    int Kind = 0;
    std::array<int, kBusDiagramColumns> Diagram{};
};

/// The stops of a route direction in sequence.
struct TRouteStopGrid {
    std::vector<TRouteStop> Stops;
    int NameColumnWidth = 0; ///< pixels
};
std::optional<TRouteStopGrid> FillRouteStopGrid(const TDatabase& database, const QString& route,
                                                const QString& direction);

/// Which destinations ListRouteDestinations is asked for.
struct TDestinationQuery {
    QString Route;
    QString Direction;
    QString Stop;
    QString Preferred = {};
};
/// The destinations from the stop, else those that hold for the whole route; the preferred one first.
TChoices ListRouteDestinations(const TDatabase& database, const TDestinationQuery& query);

/// The routes of a company.
std::optional<TChoices> ListCompanyRoutes(const TDatabase& database, const QString& company);
/// One item of the route filter: a route, or a family of routes that the feed groups, with the routes it stands for.
struct TRouteChoice {
    QString Name;
    QStringList Routes;
    bool IsVariant = false; ///< a route listed under its family

    bool operator==(const TRouteChoice&) const = default;
};
using TRouteChoices = std::vector<TRouteChoice>;
/// The company's routes for the route filter. Where the feed puts two or more of them in one family, the family
/// stands where its first route would, with its routes under it, each named by what follows the family's name.
TRouteChoices ListRouteChoices(const TDatabase& database, const QString& company);
/// Groups `routes` by `families` (route code to family name) as ListRouteChoices does.
TRouteChoices GroupRouteFamilies(const TChoices& routes, const std::map<QString, QString>& families);
/// The company's airport stops; only those at the station when one is given.
std::optional<TChoices> ListAirportStops(const TDatabase& database, const QString& company, const QString& station);

/// An airport-bus stop; `AirportCode` is sent as the request parameter "kuko".
struct TAirportRecord {
    QString StopCode;
    QString CompanyCode;
    QString Name;
    QString Reading;
    QString AirportCode;
};
/// Nothing when the company has no such stop, and on failure.
std::optional<TAirportRecord> GetAirportRecord(const TDatabase& database, const QString& company, const QString& name);

/// The names of a company and of one of its stops; both empty when they do not belong together.
struct TBusStopNames {
    QString Company;
    QString Stop;
};
TBusStopNames GetBusStopNames(const TDatabase& database, const QString& company, const QString& stop, TBusSet set);
QString GetBusRouteName(const TDatabase& database, const QString& route);
/// Whether a line of the station timetables is a bus route, which the bus route table lists under the line's code
/// and name. False when the tables cannot be read.
bool IsBusRouteLine(const TDatabase& database, const QString& line);
QString GetBusDestinationName(const TDatabase& database, const QString& destination);

} // namespace norvel
