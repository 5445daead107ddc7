#pragma once

#include <QStringList>

namespace norvel {

struct TRoute;

/// A found route as the line map shows it.
struct TRouteTrace {
    QStringList Stations;    ///< in travel order, those passed through too; a transfer station comes twice
    QStringList Disruptions; ///< those of legs that have a service-status report
};

/// Throws TError for a route that lacks its legs or their ends.
TRouteTrace TraceRoute(const TRoute& route);

} // namespace norvel
