#include "localserver/routing/LeastMinutes.h"

#include <functional>
#include <queue>

namespace norvel::localserver {

// Dijkstra's search over the stations, from the ends outwards.
std::vector<int> LeastMinutes(const TNetwork& network, const TQuery& query, bool fromOrigins) {
    const TStationGraph& graph = network.SearchIndex.Graph;
    std::vector<int> least(network.Stations.size(), kNoWay);
    using TEntry = std::pair<int, int>; // minutes, station
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> open;
    const auto reach = [&](int station, int minutes) {
        if (minutes < least[station]) {
            least[station] = minutes;
            open.emplace(minutes, station);
        }
    };
    for (const TAccess& end : fromOrigins ? query.Origins : query.Destinations)
        reach(end.Station, end.Minutes);
    while (!open.empty()) {
        const auto [minutes, station] = open.top();
        open.pop();
        if (minutes > least[station])
            continue;
        for (const TStationLink& link : fromOrigins ? graph.Leaving(station) : graph.Reaching(station)) {
            if (link.Line == TStationLink::kWalk)
                reach(link.Station, minutes + query.WalkMinutes({link.Station, link.Minutes}));
            else if (query.LineAllowed[link.Line])
                reach(link.Station, minutes + link.Minutes);
        }
    }
    return least;
}

} // namespace norvel::localserver
