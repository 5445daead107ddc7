#include "maps/linemap/RouteTrace.h"

#include "foundation/model/Route.h"
#include "foundation/places/Codes.h"

namespace norvel {

TRouteTrace TraceRoute(const TRoute& route) {
    TRouteTrace trace;
    for (const TLine& leg : *route.LineList) {
        QStringList codes;
        if (leg.StationFrom->Code != kStartPlaceCode)
            codes << leg.StationFrom->Code;
        if (leg.LineTransitInfoList) {
            for (const TLineTransitInfo& passed : *leg.LineTransitInfoList)
                codes << passed.Station->Code;
        }
        if (leg.StationTo->Code != kGoalPlaceCode)
            codes << leg.StationTo->Code;
        trace.Stations += codes;
        if (leg.TrafficInfo && !leg.TrafficInfo->isEmpty())
            trace.Disruptions += codes;
    }
    return trace;
}

} // namespace norvel
