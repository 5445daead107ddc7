#pragma once

#include "localserver/routing/Journey.h"

namespace norvel::localserver {

/// When to search, and among the trips of which days (counted from the query's date).
struct TSearchWindow {
    int Time = 0;
    bool Backward = false; ///< Time is the latest arrival instead of the earliest departure
    int FirstDay = 0;
    int LastDay = 0;
    int MostRides = 12;
    /// Journeys that arrive no sooner than this (backward: depart no later) are of no interest and not sought.
    std::optional<int> Bound;
};

/// The round-based search RAPTOR (Delling, Pajor and Werneck, 2012). It gives the best journey for each number
/// of rides that beats all smaller numbers, so the last one arrives first (or, backward, departs last).
std::vector<TJourney> BestJourneys(const TNetwork& network, const TQuery& query, const TSearchWindow& window);

} // namespace norvel::localserver
