#include <algorithm>
#include <set>

#include "localserver/network/Feed.h"

namespace norvel::localserver {
namespace {

// A way through the stations in between that is much longer than the direct one leads into a branch.
constexpr double kLongestDetour = 1.6;

using TStationOrder = std::vector<int>;

// The stretches that the patterns run on each line, all turned into direction 0.
std::vector<std::set<TStationOrder>> CollectStretches(const TNetwork& network) {
    std::vector<std::set<TStationOrder>> stretches(network.Lines.size());
    for (const TPattern& pattern : network.Patterns) {
        const std::vector<TCall>& calls = pattern.Calls;
        for (size_t first = 0, last = 1; last < calls.size(); ++last) {
            const bool closesLoop = calls[last].Station == calls[first].Station;
            if (last + 1 < calls.size() && calls[last].Line == calls[first].Line && !closesLoop)
                continue;
            TStationOrder order;
            for (size_t i = first; i <= last; ++i)
                order.push_back(calls[i].Station);
            if (calls[first].Direction == 1)
                std::ranges::reverse(order);
            stretches[calls[first].Line].insert(order);
            first = last;
        }
    }
    return stretches;
}

// Puts the stations that `order` lacks next to their neighbours in the stretch.
void Merge(TStationOrder& order, const TStationOrder& stretch) {
    const auto known = std::ranges::find_first_of(stretch, order);
    auto place = known == stretch.end() ? order.end() : std::ranges::find(order, *known);
    for (const int station : stretch) {
        const auto found = std::ranges::find(order, station);
        place = (found != order.end() ? found : order.insert(place, station)) + 1;
    }
}

void OrderStations(TNetLine& line, const std::set<TStationOrder>& stretches) {
    std::vector<TStationOrder> longestFirst(stretches.begin(), stretches.end());
    std::ranges::stable_sort(longestFirst, std::greater(), &TStationOrder::size);
    for (const TStationOrder& stretch : longestFirst)
        Merge(line.Stations, stretch);
    // A rail loop is a line that is all ring: its longest stretch comes back to where it began without passing a
    // station twice, and no branch leads off it. A trip out and back, or a branch that ends in a ring, is no loop.
    // A bus route whose trip comes back to where it began stays a loop, as its stop list and directions take it.
    const TStationOrder& longest = longestFirst.front();
    const std::set<int> ring(longest.begin(), longest.end());
    line.IsLoop = line.Stations.size() > 2 && longest.front() == longest.back() &&
                  (!line.IsRail() || (ring.size() == longest.size() - 1 && line.Stations.size() == ring.size()));
}

double LengthOf(const TNetwork& network, int from, const std::vector<int>& through, int to) {
    double km = 0;
    for (const int station : through) {
        km += DistanceKm(network.Stations[from].Position, network.Stations[station].Position);
        from = station;
    }
    return km + DistanceKm(network.Stations[from].Position, network.Stations[to].Position);
}

std::vector<int> PassedStations(const TNetwork& network, const TCall& call, int nextStation) {
    const TNetLine& line = network.Lines[call.Line];
    if (!line.IsRail())
        return {};
    const int count = int(line.Stations.size());
    const int step = call.Direction == 0 ? 1 : -1;
    int place = int(std::ranges::find(line.Stations, call.Station) - line.Stations.begin());
    std::vector<int> passed;
    for (;;) {
        place = line.IsLoop ? (place + step + count) % count : place + step;
        if (place < 0 || place >= count)
            return {};
        if (line.Stations[place] == nextStation)
            break;
        passed.push_back(line.Stations[place]);
    }
    const double direct = LengthOf(network, call.Station, {}, nextStation);
    return LengthOf(network, call.Station, passed, nextStation) <= direct * kLongestDetour ? passed
                                                                                           : std::vector<int>();
}

} // namespace

void ShapeLines(TNetwork& network) {
    const std::vector<std::set<TStationOrder>> stretches = CollectStretches(network);
    for (int line = 0; line < int(network.Lines.size()); ++line) {
        OrderStations(network.Lines[line], stretches[line]);
        for (const int station : network.Lines[line].Stations)
            network.Stations[station].Lines.push_back(line);
    }
    for (int pattern = 0; pattern < int(network.Patterns.size()); ++pattern) {
        std::vector<TCall>& calls = network.Patterns[pattern].Calls;
        for (int i = 0; i < int(calls.size()); ++i) {
            network.Stations[calls[i].Station].Calls.push_back({pattern, i});
            if (i == 0)
                continue;
            TCall& previous = calls[i - 1];
            previous.Passed = PassedStations(network, previous, calls[i].Station);
            calls[i].Km = previous.Km + LengthOf(network, previous.Station, previous.Passed, calls[i].Station);
        }
    }
}

} // namespace norvel::localserver
