#pragma once

#include "localserver/endpoints/RouteRequest.h"

// The server remembers no search. The keys that the clients send back describe their route or train in full.
namespace norvel::localserver {

/// Empty for a journey without a ride, for one too far from the search's date, and for one whose numbers (of
/// patterns, trips, calls, rides, stations) are too large for the key's fields.
QString EncodeRouteKey(const TRouteRequest& search, const TJourney& journey);
/// Nothing unless the key stems from this search. The transfer times in it go into the search's query.
std::optional<TJourney> DecodeRouteKey(const TNetwork& network, TRouteRequest& search, const QString& key);

/// A train to take in the place of a journey's ride number `Index`.
struct TChosenRide {
    int Index = 0;
    TRide Ride;
};

/// Empty where a number is too large for the key's fields.
QString EncodeChosenRide(const TChosenRide& chosen);
/// Nothing unless the train can stand in for that ride.
std::optional<TChosenRide> DecodeChosenRide(const TNetwork& network, const TQuery& query, const TJourney& journey,
                                            const QString& key);

} // namespace norvel::localserver
