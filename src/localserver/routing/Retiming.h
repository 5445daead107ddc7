#pragma once

#include "localserver/routing/Journey.h"

// Follow-up searches keep a journey's stations and lines, and only exchange its trains.
namespace norvel::localserver {

/// All rides between the same two stations on the same lines as `ride`, by departure, from the day before
/// to the day after it. `ride` is one of them.
std::vector<TRide> ParallelRides(const TNetwork& network, QDate date, const TRide& ride);

/// Puts `ride` in the place of ride `index`, with the latest connections before it and the earliest after it.
std::optional<TJourney> WithRide(const TNetwork& network, const TQuery& query, TJourney journey, int index,
                                 const TRide& ride);

/// Moves the rides before ride `index` to the latest that connect with it, as the stop where each ends gives the
/// change or the walk.
std::optional<TJourney> ConnectedBefore(const TNetwork& network, const TQuery& query, TJourney journey, int index);

/// The values are those of the protocol.
enum class TNeighbour { NextDeparture = 1, PreviousDeparture = 2, NextArrival = 3, PreviousArrival = 4 };

std::optional<TJourney> NeighbourOf(const TNetwork& network, const TQuery& query, const TJourney& journey,
                                    TNeighbour which);

/// Fits the journey to a changed transfer time at a station: the rides after it move, or those before it.
std::optional<TJourney> WithChangeAt(const TNetwork& network, const TQuery& query, TJourney journey, int station,
                                     bool keepArrival);

} // namespace norvel::localserver
