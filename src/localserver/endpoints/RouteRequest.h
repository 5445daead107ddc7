#pragma once

#include "localserver/endpoints/Endpoints.h"
#include "localserver/routing/Planner.h"

namespace norvel::localserver {

/// Enough that two searches share a fingerprint about once in 10^18 pairs.
inline constexpr int kFingerprintBits = 60;

/// A start or goal as the reply names it.
struct TJourneyEnd {
    int Code = 0;
    QString Name;
    QString PlaceNotes; ///< of a place that is no station: "code,latitude,longitude"
};

/// The parameters of a route search, understood.
struct TRouteRequest {
    TDocStatus Status = TDocStatus::Found; ///< anything else says which station is unknown
    TJourneyEnd Start;
    TJourneyEnd Goal;
    TQuery Query;
    TPlanOptions Options;
    bool WithStops = false;
    /// Whether the request follows up an earlier route with its key: finding nothing then says nothing of the vias.
    bool FollowsUp = false;
    /// A digest of the conditions, of kFingerprintBits. A route key is only good for the search that made it.
    quint64 Fingerprint = 0;
};

TRouteRequest ReadRouteRequest(const TContext& context, const TRequest& request);

/// The routes that a request asks for: a fresh search, or the one route that follows from an earlier route's key.
/// Transfer times that the traveller has chosen go into the search's query.
std::vector<TPlannedRoute> FindRoutes(const TNetwork& network, const TRequest& request, TRouteRequest& search);

} // namespace norvel::localserver
