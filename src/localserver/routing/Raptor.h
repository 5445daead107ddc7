#pragma once

#include "localserver/routing/Journey.h"

namespace norvel::localserver {

/// How the pattern scans of a round are shared out among the workers: a round of at least `Least` scans, at a moment
/// when some worker is idle, is scanned in shares of `Each` side by side. The journeys found are the same however the
/// scans are shared. A share is large enough that scanning it outweighs waking a worker and waiting for it.
struct TScanSharing {
    size_t Least = 1024;
    size_t Each = 256;
};

/// When to search, and among the trips of which days (counted from the query's date).
struct TSearchWindow {
    int Time = 0;
    bool Backward = false; ///< Time is the latest arrival instead of the earliest departure
    int FirstDay = 0;
    int LastDay = 0;
    int MostRides = 12;
    /// Journeys that arrive no sooner than this (backward: depart no later) are of no interest and not sought.
    std::optional<int> Bound;
    /// For each station, no later than when a search the other way, made before, could be there in its own time,
    /// which is this search's time negated; a state that must be reached sooner than that is not sought.
    const std::vector<int>* Reach = nullptr;
    /// For each station, no more than the minutes from there to the goal (`LeastMinutes`): a state that could not
    /// reach the goal sooner than the bound or the journeys found so far is not sought.
    const std::vector<int>* Least = nullptr;
    TScanSharing Sharing;
};

/// The round-based search RAPTOR (Delling, Pajor and Werneck, 2012). It gives the best journey for each number
/// of rides that beats all smaller numbers, so the last one arrives first (or, backward, departs last).
/// With `reach`, also the soonest that each station is found to be reached at in this search's time, or its goal's
/// time where that is sooner, to be handed to a search the other way that is to find only journeys of this one's ends.
/// Nothing is given where there are vias or rules for changes.
std::vector<TJourney> BestJourneys(const TNetwork& network, const TQuery& query, const TSearchWindow& window,
                                   std::vector<int>* reach = nullptr);

} // namespace norvel::localserver
