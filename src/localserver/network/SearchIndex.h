#pragma once

#include <climits>
#include <vector>

// What the route search reads most often, derived from the patterns and kept small so that it stays in the caches.
namespace norvel::localserver {

struct TNetwork;

/// What the search needs of a call of a pattern as it runs along it: where it is, and when the pattern's first trip
/// arrives there and its last trip departs, which tell whether any trip of the pattern is of use there.
/// Four of them fill a cache line.
struct TSearchCall {
    int Station = 0;
    int Line : 30 = 0;
    bool CanBoard : 1 = true;
    bool CanAlight : 1 = true;
    int FirstArrival = 0;
    int LastDeparture = 0;
};
static_assert(sizeof(TSearchCall) == 16);

/// How the trips of a pattern differ at one call: the least and the most minutes from a trip's departure at the
/// first call to its departure and its arrival there. With the first departures of the trips, they narrow down which
/// trip leaves a call first after a time without reading the trips' times at that call.
struct TCallLeads {
    int LeastToDeparture = 0;
    int MostToDeparture = 0;
    int LeastToArrival = 0;
    int MostToArrival = 0;
};

/// What the search needs of a trip to board it: when it leaves its pattern's first call, and on which days it runs.
struct TSearchTrip {
    int FirstDeparture = 0;
    int Service = 0;
};

/// Where a pattern's calls and trips lie in the index, and its first and its last times: its first trip at its first
/// call, its last trip at its last call.
struct TPatternSpan {
    int FirstCall = 0; ///< of the pattern's calls in TSearchIndex::Calls and Leads
    int CallCount = 0;
    int FirstTrip = 0; ///< of the pattern's trips in TSearchIndex::Trips
    int TripCount = 0;
    int FirstArrival = 0;
    int FirstDeparture = 0;
    int LastArrival = 0;
    int LastDeparture = 0;
};

/// A call of a pattern at a station, counted from either end of the pattern, with what the search needs to know
/// whether any of its trips can be boarded there after a time: as TSearchCall has it. A station's calls are in the
/// order of their patterns and, within a pattern, of the calls.
struct TStationCall {
    int Pattern = 0;
    int Call = 0;
    int FromEnd = 0;
    int FirstArrival = 0;
    int LastDeparture : 30 = 0;
    bool CanBoard : 1 = true;
    bool CanAlight : 1 = true;
    int Later = 0; ///< how many calls of the same pattern at the station follow
};
static_assert(sizeof(TStationCall) == 24);

/// A way from one station to another: a line's trains at the least minutes that any of them takes between two
/// successive calls, or a walk.
struct TStationLink {
    static constexpr int kWalk = -1;

    int Station = 0;
    int Line = kWalk;
    int Minutes = 0; ///< of a walk, as the feed gives it
};

/// The stations as a graph, with the links that leave each one and those that reach it.
class TStationGraph {
public:
    struct TLinks {
        const TStationLink* First;
        const TStationLink* Last;
        const TStationLink* begin() const { return First; }
        const TStationLink* end() const { return Last; }
    };

    TLinks Leaving(int station) const {
        return {out_.data() + outStart_[station], out_.data() + outStart_[station + 1]};
    }
    TLinks Reaching(int station) const { return {in_.data() + inStart_[station], in_.data() + inStart_[station + 1]}; }

    /// From the patterns and walks of a network whose patterns are complete.
    void Build(const TNetwork& network);

private:
    std::vector<int> outStart_;
    std::vector<TStationLink> out_;
    std::vector<int> inStart_;
    std::vector<TStationLink> in_;
};

struct TSearchIndex {
    std::vector<TPatternSpan> Spans;   ///< by pattern
    std::vector<TSearchCall> Calls;    ///< the calls of all patterns, pattern by pattern
    std::vector<TCallLeads> Leads;     ///< as Calls
    std::vector<TSearchTrip> Trips;    ///< the trips of all patterns, pattern by pattern
    std::vector<int> StationCallStart; ///< by station, where its calls begin in StationCalls; and their end
    std::vector<int> PlaceStart; ///< by station, where its places begin among those of all stations; and their end
    /// By station, the most minutes that one of its walks saves for leaving from one of its places rather than
    /// another (`WalkGainsIn`: for reaching one of them), kAnyGain where a place rules out a walk that another makes,
    /// 0 where the place makes no difference.
    std::vector<int> WalkGainsOut;
    std::vector<int> WalkGainsIn;
    static constexpr int kAnyGain = INT_MAX / 4;
    std::vector<TStationCall> StationCalls; ///< the calls of all stations, station by station

    const TStationCall* CallsFirst(int station) const { return StationCalls.data() + StationCallStart[station]; }
    const TStationCall* CallsLast(int station) const { return StationCalls.data() + StationCallStart[station + 1]; }
    TStationGraph Graph;
};

} // namespace norvel::localserver
