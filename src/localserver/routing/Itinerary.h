#pragma once

#include "localserver/routing/Journey.h"

namespace norvel::localserver {

/// Stands in a leg for the traveller's own place, which is no station.
inline constexpr int kPlace = -1;

/// A row of a route as the traveller reads it: a walk, a way to or from a place, or a ride on one line.
struct TLeg {
    /// The number of the ride, from 1, which the legs of a through train share; a walk between two rides has a number
    /// above all rides', one before the first ride or after the last that of the ride beside it.
    int Group = 0;
    int From = kPlace;
    int To = kPlace;
    int Departure = 0;
    int Arrival = 0;
    double Km = 0;
    std::optional<TRide> Ride; ///< cut to this leg
    int RideIndex = 0;         ///< in the journey
    int Line = 0;              ///< of the ride
    QString Means;             ///< without a ride: "徒歩", "タクシー", ...
    int AccessFare = 0;
};

inline constexpr char kOnFoot[] = "徒歩";

std::vector<TLeg> LegsOf(const TNetwork& network, const TQuery& query, const TJourney& journey);
/// Every station of a ride in order, those that the train runs through included.
std::vector<int> StationsAlong(const TNetwork& network, const TRide& ride);

} // namespace norvel::localserver
