#pragma once

#include <climits>

#include "localserver/routing/Journey.h"

namespace norvel::localserver {

/// Where no way leads.
inline constexpr int kNoWay = INT_MAX / 2;

/// For each station the fewest minutes from there to one of the query's destinations (`fromOrigins`: from one of
/// its origins to there), riding the lines that the query allows at their least ride times and walking, and
/// spending nothing on changes and waits, so that no journey is quicker. kNoWay where nothing leads.
std::vector<int> LeastMinutes(const TNetwork& network, const TQuery& query, bool fromOrigins);

} // namespace norvel::localserver
