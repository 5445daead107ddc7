#pragma once

#include "foundation/collections/HashMap.h"
#include "mainwindow/route/search/RouteQuery.h"

namespace norvel {

class TServerSession;

/// The request table of a route or last-train search for a validated query.
THashString BuildNorikaeParams(const TRouteQuery& query, const TSettings& settings, const TStationData& stations,
                               const TServerSession& session);

/// The kind of time that such a table asks for.
TTimeKind TimeKindOf(const THashString& params);

} // namespace norvel
