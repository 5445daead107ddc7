#include "localserver/network/SearchIndex.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "localserver/network/Network.h"

namespace norvel::localserver {
namespace {

struct TLinkRow {
    int From = 0;
    TStationLink Link;
};

// The rows in order of the station that they are listed at, each pair of stations and line once at its least time.
void Gather(std::vector<TLinkRow>& rows, int stations, std::vector<int>& starts, std::vector<TStationLink>& links) {
    std::ranges::sort(rows, [](const TLinkRow& a, const TLinkRow& b) {
        return std::tie(a.From, a.Link.Station, a.Link.Line, a.Link.Minutes) <
               std::tie(b.From, b.Link.Station, b.Link.Line, b.Link.Minutes);
    });
    starts.assign(stations + 1, 0);
    links.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TLinkRow& row = rows[i];
        if (i > 0 && rows[i - 1].From == row.From && rows[i - 1].Link.Station == row.Link.Station &&
            rows[i - 1].Link.Line == row.Link.Line)
            continue;
        links.push_back(row.Link);
        ++starts[row.From + 1];
    }
    for (int station = 0; station < stations; ++station)
        starts[station + 1] += starts[station];
}

// The most minutes that a walk saves for leaving from one place of its station rather than another (`leaving`
// false: for reaching one place of the other station), whichever place it reaches (or leaves from) there.
int WalkGain(const TWalk& walk, bool leaving) {
    if (walk.ByPlace.empty())
        return 0;
    const int columns = walk.PlacesTo;
    const int rows = int(walk.ByPlace.size()) / columns;
    int gain = 0;
    for (int other = 0; other < (leaving ? columns : rows); ++other) {
        int shortest = INT_MAX;
        int longest = INT_MIN;
        bool ruledOut = false;
        for (int own = 0; own < (leaving ? rows : columns); ++own) {
            const int minutes = walk.ByPlace[size_t(leaving ? own : other) * columns + (leaving ? other : own)];
            ruledOut = ruledOut || minutes == TWalk::kNoWalk;
            if (minutes != TWalk::kNoWalk) {
                shortest = std::min(shortest, minutes);
                longest = std::max(longest, minutes);
            }
        }
        if (shortest != INT_MAX)
            gain = std::max(gain, ruledOut ? TSearchIndex::kAnyGain : longest - shortest);
    }
    return gain;
}

} // namespace

// A trip's times never run backwards, so a ride over several calls takes at least the sum of the least times
// between them.
void TStationGraph::Build(const TNetwork& network) {
    std::vector<TLinkRow> out;
    std::vector<TLinkRow> in;
    std::vector<int> least;
    for (const TPattern& pattern : network.Patterns) {
        const size_t calls = pattern.Calls.size();
        least.assign(calls, INT_MAX);
        for (size_t trip = 0; trip < pattern.Trips.size(); ++trip) {
            const TCallTime* times = pattern.Times.data() + trip * calls;
            for (size_t call = 0; call + 1 < calls; ++call)
                least[call] = std::min(least[call], times[call + 1].Arrival - times[call].Departure);
        }
        for (size_t call = 0; call + 1 < calls && !pattern.Trips.empty(); ++call) {
            const int from = pattern.Calls[call].Station;
            const int to = pattern.Calls[call + 1].Station;
            if (from == to)
                continue;
            const int line = pattern.Calls[call].Line;
            const int minutes = std::max(0, least[call]);
            out.push_back({from, {to, line, minutes}});
            in.push_back({to, {from, line, minutes}});
        }
    }
    for (int station = 0; station < int(network.Stations.size()); ++station) {
        for (const TWalk& walk : network.Stations[station].WalksOut) {
            out.push_back({station, {walk.Station, TStationLink::kWalk, walk.Minutes}});
            in.push_back({walk.Station, {station, TStationLink::kWalk, walk.Minutes}});
        }
    }
    const int stations = int(network.Stations.size());
    Gather(out, stations, outStart_, out_);
    Gather(in, stations, inStart_, in_);
}

void BuildSearchIndex(TNetwork& network) {
    TSearchIndex& index = network.SearchIndex;
    index = {};
    for (const TPattern& pattern : network.Patterns) {
        TPatternSpan& span = index.Spans.emplace_back();
        const int calls = int(pattern.Calls.size());
        const int trips = int(pattern.Trips.size());
        span.FirstCall = int(index.Calls.size());
        span.CallCount = calls;
        span.FirstTrip = int(index.Trips.size());
        span.TripCount = trips;
        for (int trip = 0; trip < trips; ++trip) {
            index.Trips.push_back({calls > 0 ? pattern.TimeAt(trip, 0).Departure : 0, pattern.Trips[trip].Service});
        }
        for (int call = 0; call < calls; ++call) {
            const TCall& each = pattern.Calls[call];
            TSearchCall& searchCall = index.Calls.emplace_back();
            searchCall = {each.Station, each.Line, each.CanBoard, each.CanAlight, 0, 0};
            TCallLeads& leads = index.Leads.emplace_back();
            if (trips == 0)
                continue;
            searchCall.FirstArrival = pattern.TimeAt(0, call).Arrival;
            searchCall.LastDeparture = pattern.TimeAt(trips - 1, call).Departure;
            leads = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
            for (int trip = 0; trip < trips; ++trip) {
                const TCallTime time = pattern.TimeAt(trip, call);
                const int first = pattern.TimeAt(trip, 0).Departure;
                leads.LeastToDeparture = std::min(leads.LeastToDeparture, time.Departure - first);
                leads.MostToDeparture = std::max(leads.MostToDeparture, time.Departure - first);
                leads.LeastToArrival = std::min(leads.LeastToArrival, time.Arrival - first);
                leads.MostToArrival = std::max(leads.MostToArrival, time.Arrival - first);
            }
        }
        if (trips == 0 || calls == 0)
            continue;
        const TCallTime first = pattern.Times.front();
        const TCallTime last = pattern.Times.back();
        span.FirstArrival = first.Arrival;
        span.FirstDeparture = first.Departure;
        span.LastArrival = last.Arrival;
        span.LastDeparture = last.Departure;
    }
    index.StationCallStart.push_back(0);
    index.PlaceStart.push_back(0);
    for (const TNetStation& station : network.Stations) {
        index.PlaceStart.push_back(index.PlaceStart.back() + int(station.Places.size()));
        int& out = index.WalkGainsOut.emplace_back(0);
        int& in = index.WalkGainsIn.emplace_back(0);
        for (const TWalk& walk : station.WalksOut)
            out = std::max(out, WalkGain(walk, true));
        for (const TWalk& walk : station.WalksIn)
            in = std::max(in, WalkGain(walk, false));
        const size_t first = index.StationCalls.size();
        for (const TCallRef& ref : station.Calls) {
            const TPatternSpan& span = index.Spans[ref.Pattern];
            const TSearchCall& call = index.Calls[span.FirstCall + ref.Call];
            index.StationCalls.push_back({ref.Pattern, ref.Call, span.CallCount - 1 - ref.Call, call.FirstArrival,
                                          call.LastDeparture, call.CanBoard, call.CanAlight});
        }
        std::sort(index.StationCalls.begin() + ptrdiff_t(first), index.StationCalls.end(),
                  [](const TStationCall& a, const TStationCall& b) {
                      return std::tie(a.Pattern, a.Call) < std::tie(b.Pattern, b.Call);
                  });
        for (size_t each = index.StationCalls.size(); each-- > first + 1;) {
            if (index.StationCalls[each - 1].Pattern == index.StationCalls[each].Pattern)
                index.StationCalls[each - 1].Later = index.StationCalls[each].Later + 1;
        }
        index.StationCallStart.push_back(int(index.StationCalls.size()));
    }
    index.Graph.Build(network);
}

} // namespace norvel::localserver
