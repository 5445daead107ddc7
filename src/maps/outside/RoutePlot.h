#pragma once

#include "stations/queries/StationQueries.h"

#include <optional>
#include <vector>

namespace norvel {

struct TLine;
struct TRoute;

/// How a stretch is drawn. The numbers are the group ids of a map-server script.
enum class TLineGroup { Jr = 10, Air = 11, Bus = 12, Walk = 13, Other = 14, Commuter = 20 };

enum class TPointRole { Boarding, Alighting, Transfer, Through, Stop, Pass, LegEnd, LegStartAlone, LegEndAlone };

struct TPlotPoint {
    TPointRole Role;
    QString Name;
    std::optional<TLatLong> Position;
    TLineGroup GroupBefore; ///< of the stretch that ends here
};

struct TPlotLeg {
    const TLine* Line;
    TLineGroup Group;
    QString Description;
    std::vector<TPlotPoint> Points; ///< departure, intermediate stations, arrival
};

/// What to draw of a route.
struct TPlotRequest {
    const TRoute& Route;
    bool PassMode = false;
    QString LegId = {}; ///< the group id of the one leg to draw; empty for all
};

/// A route with positions, from which both export formats are written. It refers to the route's legs.
struct TRoutePlot {
    std::vector<TPlotLeg> Legs;
    bool SingleLeg = false;
    bool HasUnknownStation = false;
    bool HasPlaceOutOfRange = false;
};

/// Throws TError for a route that lacks its legs or their ends.
TRoutePlot PlotRoute(const TPlotRequest& request, const TDatabase& database, int coordinateSet);

} // namespace norvel
