#pragma once

#include "feeds/EarliestArrival.h"

#include <QStringList>

// What a rider counts and times of a route: the changes as the rides that it takes, and each walk as long as the feed
// makes it between the stops where it begins and ends.
namespace norvel::feeds {

/// A leg of a reply as the feed has it.
struct TFoundLeg {
    bool OnFoot = false; ///< a walk; a leg that is neither a walk nor a ride is a way to or from a place
    bool Rides = false;
    int Departure = 0; ///< minutes from the midnight of the search day
    int Arrival = 0;
    std::vector<int> FromStops; ///< of the station where it begins
    std::vector<int> ToStops;
    std::optional<std::pair<TRunCall, TRunCall>> Ride; ///< of a leg that rides, where the feed has that ride
    QString Text;                                      ///< "A 8:10 to B 8:14"
};

/// The changes of the legs as riders count them: the rides after the first, where a leg that goes on in the vehicle
/// of the leg before it (a through train, or the next trip of its block) is no ride of its own.
int ChangesOf(const TDayTimetable& day, const std::vector<TFoundLeg>& legs);

/// The walks that take less time than the feed gives them: transfers.txt for their pair of stops (or of their parent
/// stations), else the straight line between the stops at 3.6 km/h. A walk begins at the stop where the ride before
/// it ends, or anywhere in the station at the start, and ends at the stop where the next ride boards, or anywhere in
/// the station at the goal.
QStringList WalkFaults(const TGtfsFeed& feed, const TDayTimetable& day, const std::vector<TFoundLeg>& legs);

} // namespace norvel::feeds
