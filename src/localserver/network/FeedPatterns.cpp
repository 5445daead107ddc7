#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "localserver/network/NameForms.h"
#include "localserver/network/Parallel.h"
#include "localserver/network/TripTable.h"

namespace norvel::localserver::trips {
namespace {

// How far a trip meets the stations in the order of another: positive when in the same order, negative when in
// the reverse one, and 0 when they have fewer than two stations in common.
int Agreement(const TTripTable& table, const TFeedTrip& trip, const TFeedTrip& reference) {
    const std::span<const TStopTime> stops = table.StopsOf(reference);
    int agreement = 0;
    auto previous = stops.end();
    for (const TStopTime& stop : table.StopsOf(trip)) {
        const int station = table.StationOf(stop);
        const auto found =
            std::ranges::find_if(stops, [&](const TStopTime& other) { return table.StationOf(other) == station; });
        if (found == stops.end())
            continue;
        if (previous != stops.end() && found != previous)
            agreement += found > previous ? 1 : -1;
        previous = found;
    }
    return agreement;
}

} // namespace

// A trip without direction_id runs in direction 0 when it meets its stations in the order of the line's first trip.
// One that has no stretch in common with that trip follows the longest trip of its line that it shares one with, and
// one that shares none with any starts a direction 0 of its own. Directions only sort trips into timetables and maps:
// whether a train runs on as the next trip of its block is told by the stops of the two trips.
void GuessDirections(TTripTable& table) {
    std::map<int, const TFeedTrip*> firstOfLine;
    std::vector<TFeedTrip*> undecided;
    for (TFeedTrip& trip : table.Trips) {
        if (trip.LeftOut)
            continue;
        const TFeedTrip& first = *firstOfLine.emplace(trip.Line, &trip).first->second;
        if (trip.Direction)
            continue;
        const int reference = first.Direction.value_or(0);
        const int agreement = &first == &trip ? 1 : Agreement(table, trip, first);
        if (agreement != 0)
            trip.Direction = agreement > 0 ? reference : 1 - reference;
        else
            undecided.push_back(&trip);
    }
    std::map<int, std::vector<const TFeedTrip*>> decided; // by line
    for (const TFeedTrip& trip : table.Trips) {
        if (!trip.LeftOut && trip.Direction)
            decided[trip.Line].push_back(&trip);
    }
    for (auto& [line, references] : decided)
        std::ranges::stable_sort(references, std::greater(), [](const TFeedTrip* trip) { return trip->Stops; });
    std::ranges::stable_sort(undecided, std::greater(), [](const TFeedTrip* trip) { return trip->Stops; });
    for (TFeedTrip* trip : undecided) {
        std::vector<const TFeedTrip*>& references = decided[trip->Line];
        for (const TFeedTrip* reference : references) {
            if (const int agreement = Agreement(table, *trip, *reference); agreement != 0) {
                trip->Direction = agreement > 0 ? *reference->Direction : 1 - *reference->Direction;
                break;
            }
        }
        trip->Direction = trip->Direction.value_or(0);
        references.push_back(trip);
    }
}

namespace {

// What makes the calls of two trips one shape: kind, headsign, line, the route as the fares know it, direction and
// each stop's station, zone, rules, headsign and whether it can be boarded, left and has a time.
struct TShapeKey {
    int Kind = 0;
    int Headsign = 0;
    std::vector<int> Calls;

    bool operator==(const TShapeKey&) const = default;
};

struct TShapeKeyHash {
    size_t operator()(const TShapeKey& key) const {
        size_t hash = std::hash<int>()(key.Kind) * 31 + std::hash<int>()(key.Headsign);
        for (const int each : key.Calls)
            hash = hash * 1000003 ^ std::hash<int>()(each);
        return hash;
    }
};

} // namespace

std::vector<TShape> FindShapes(const TNetwork& network, TTripTable& table) {
    std::vector<TShape> shapes;
    std::unordered_map<TShapeKey, int, TShapeKeyHash> known;
    TShapeKey key;
    for (TFeedTrip& trip : table.Trips) {
        if (trip.LeftOut)
            continue;
        key.Kind = trip.Kind;
        key.Headsign = trip.Headsign;
        key.Calls.assign({trip.Line, trip.FareRoute, *trip.Direction});
        for (const TStopTime& stop : table.StopsOf(trip)) {
            const TStopPlace& place = table.Places[stop.Place];
            key.Calls.push_back(place.Station * 8 + stop.CanBoard * 4 + stop.CanAlight * 2 +
                                (stop.Time.Arrival == kNoTime));
            key.Calls.push_back(place.Zone);
            if (place.Stop >= 0)
                key.Calls.push_back(-1 - place.Stop);
            if (!table.StopHeadsigns.empty())
                key.Calls.push_back(table.HeadsignAt(trip, stop));
            if (place.Pole > 0)
                key.Calls.push_back(INT_MIN + place.Pole);
            if (place.Place > 0)
                key.Calls.push_back(INT_MIN / 2 + place.Place);
        }
        if (const auto found = known.find(key); found != known.end()) {
            trip.Shape = found->second;
            continue;
        }
        trip.Shape = int(shapes.size());
        known.emplace(key, trip.Shape);
        const std::span<const TStopTime> stops = table.StopsOf(trip);
        const QString& last = network.Stations[table.StationOf(stops.back())].Name;
        TShape& shape = shapes.emplace_back(TShape{table.Texts[trip.Kind], {}});
        shape.Calls.reserve(stops.size());
        for (const TStopTime& stop : stops) {
            const TStopPlace& place = table.Places[stop.Place];
            const QString& headsign = table.Texts[size_t(table.HeadsignAt(trip, stop))];
            shape.Calls.push_back({place.Station,
                                   trip.Line,
                                   *trip.Direction,
                                   DestinationOf(headsign.isEmpty() ? last : headsign),
                                   table.Texts[trip.Kind],
                                   bool(stop.CanBoard),
                                   bool(stop.CanAlight),
                                   stop.Time.Arrival == kNoTime,
                                   0,
                                   {},
                                   place.Zone,
                                   place.Pole,
                                   place.Place,
                                   trip.FareRoute});
        }
    }
    return shapes;
}

namespace {

// A time of the feed as the run has it, in minutes.
int MinuteOf(int seconds, int shift) {
    return (seconds + shift) / 60;
}

// Stops without a time get one evenly between their timed neighbours. The times of the run are added to `times`.
void AddTimes(const TTripTable& table, const TRun& run, std::vector<TCallTime>& times) {
    const std::span<const TStopTime> stops = table.StopsOf(table.Trips[run.Trip]);
    const size_t base = times.size();
    for (int i = 0, timed = 0; i < int(stops.size()); ++i) {
        const TCallTime time = stops[i].Time;
        if (time.Arrival == kNoTime) {
            times.push_back(time);
            continue;
        }
        times.push_back({MinuteOf(time.Arrival, run.Shift), MinuteOf(time.Departure, run.Shift)});
        for (int between = timed + 1; between < i; ++between) {
            const int start = times[base + timed].Departure;
            const int minute = start + (times[base + i].Arrival - start) * (between - timed) / (i - timed);
            times[base + between] = {minute, minute};
        }
        timed = i;
    }
}

} // namespace

// A run of frequencies.txt starts where the row says, to the second, and its times are those of the trip moved as
// far; a run that would leave beyond the searches' reach is none.
std::vector<TRun> ExpandRuns(const TTripTable& table) {
    std::vector<TRun> runs;
    runs.reserve(table.Trips.size());
    for (const TFeedTrip& source : table.Trips) {
        if (source.LeftOut)
            continue;
        const std::span<const TStopTime> stops = table.StopsOf(source);
        const int start = stops.front().Time.Departure;
        const int end = stops.back().Time.Arrival;
        const int trip = int(&source - table.Trips.data());
        if (source.Starts < 0) {
            runs.push_back({trip, 0, source.Number, MinuteOf(start, 0), MinuteOf(end, 0)});
            continue;
        }
        int number = source.Number;
        for (const int each : table.Starts[source.Starts]) {
            const int shift = each - start;
            if (MinuteOf(end, shift) >= kLatestMinute)
                break;
            runs.push_back({trip, shift, number, MinuteOf(start, shift), MinuteOf(end, shift)});
            // Flights out have odd numbers and flights back even ones.
            if (number != 0)
                number += 2;
        }
    }
    std::ranges::stable_sort(runs, {}, &TRun::Start);
    return runs;
}

namespace {

// The runs of a block on the days of one service.
struct TBlockDays {
    int Block = 0;
    int Service = 0;

    bool operator==(const TBlockDays&) const = default;
};

struct TBlockDaysHash {
    size_t operator()(const TBlockDays& key) const {
        return std::hash<int64_t>()(int64_t(key.Block) * 1000003 + key.Service);
    }
};

// Whether a train turns back: it goes first to where the trip before it came from. Round a loop it runs on.
bool TurnsBack(const TTripTable& table, const TFeedTrip& trip, const TFeedTrip& before) {
    const std::span<const TStopTime> came = table.StopsOf(before);
    const std::span<const TStopTime> going = table.StopsOf(trip);
    return came.size() > 1 && going.size() > 1 && table.StationOf(going[1]) == table.StationOf(came.end()[-2]);
}

} // namespace

// Passengers stay seated where the feed says so, and where the next run of a block, of the same days, leaves from the
// station where the run before it ended, however long the vehicle waits there, unless it turns back there or the feed
// says that they must leave. `alike` gives each service the first of those that run on its dates. Runs are
// in the order of their starts; the next of a block is the first that leaves once the run before it has ended.
void LinkThroughRuns(const TTripTable& table, std::vector<TRun>& runs, const TLinkedRuns& linked,
                     const std::vector<int>& alike) {
    for (const auto& [from, to] : linked.Seated) {
        runs[from].Next = to;
        runs[to].Continues = true;
    }
    std::unordered_map<TBlockDays, std::vector<int>, TBlockDaysHash> ofBlock;
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = table.Trips[runs[i].Trip];
        if (source.Block >= 0)
            ofBlock[{source.Block, alike[source.Service]}].push_back(i);
    }
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = table.Trips[runs[i].Trip];
        if (runs[i].Next >= 0 || source.Block < 0)
            continue;
        const std::vector<int>& block = ofBlock.at({source.Block, alike[source.Service]});
        const auto next = std::find_if(std::ranges::upper_bound(block, i), block.end(),
                                       [&](int later) { return runs[later].Start >= runs[i].End; });
        if (next == block.end())
            continue;
        const TFeedTrip& onward = table.Trips[runs[*next].Trip];
        if (runs[*next].Continues || linked.Leaving.contains({i, *next}) ||
            table.StationOf(table.StopsOf(onward).front()) != table.StationOf(table.StopsOf(source).back()) ||
            TurnsBack(table, onward, source))
            continue;
        runs[i].Next = *next;
        runs[*next].Continues = true;
    }
}

namespace {

TPattern JoinShapes(const std::vector<TShape>& shapes, const std::vector<int>& chain) {
    TPattern pattern;
    for (const int shape : chain) {
        std::vector<TCall> calls = shapes[shape].Calls;
        if (!pattern.Calls.empty()) {
            calls.front().CanAlight = pattern.Calls.back().CanAlight;
            pattern.Calls.pop_back();
            pattern.Joins.push_back(int(pattern.Calls.size()));
        }
        pattern.Calls.insert(pattern.Calls.end(), calls.begin(), calls.end());
    }
    pattern.Calls.front().CanAlight = false;
    pattern.Calls.back().CanBoard = false;
    return pattern;
}

bool StaysBehind(const std::vector<TCallTime>& trip, const std::vector<TCallTime>& ahead) {
    return std::ranges::equal(trip, ahead, [](TCallTime time, TCallTime earlier) {
        return time.Arrival >= earlier.Arrival && time.Departure >= earlier.Departure;
    });
}

struct TChainHash {
    size_t operator()(const std::vector<int>& chain) const {
        size_t hash = chain.size();
        for (const int each : chain)
            hash = hash * 1000003 ^ std::hash<int>()(each);
        return hash;
    }
};

// A vehicle's run from the head of a chain to its end: its shapes, its times, and the runs with their first calls.
struct TChainRun {
    std::vector<int> Shapes;
    std::vector<TCallTime> Times;
    std::vector<std::pair<int, int>> Parts;
    std::vector<TCallTime> Scratch;

    void Take(const TTripTable& table, const std::vector<TRun>& runs, int head) {
        Shapes.assign({table.Trips[runs[head].Trip].Shape});
        Times.clear();
        AddTimes(table, runs[head], Times);
        Parts.assign({{head, 0}});
        for (int next = runs[head].Next; next >= 0; next = runs[next].Next) {
            Parts.emplace_back(next, int(Times.size()) - 1);
            Scratch.clear();
            AddTimes(table, runs[next], Scratch);
            Times.back().Departure = Scratch.front().Departure;
            Times.insert(Times.end(), Scratch.begin() + 1, Scratch.end());
            Shapes.push_back(table.Trips[runs[next].Trip].Shape);
        }
    }
};

// The runs that head a trip of a pattern (those that no other continues), and the chain of shapes of each. Chains are
// numbered in the order of their first head.
struct THeads {
    std::vector<int> Runs;
    std::vector<int> Chains;
    std::vector<std::vector<int>> Shapes; ///< of each chain

    THeads(const TTripTable& table, const std::vector<TShape>& shapes, const std::vector<TRun>& runs) {
        std::vector<int> single(shapes.size(), -1); // the chain of a shape alone
        std::unordered_map<std::vector<int>, int, TChainHash> numbers;
        std::vector<int> chain;
        for (int head = 0; head < int(runs.size()); ++head) {
            if (runs[head].Continues)
                continue;
            Runs.push_back(head);
            const int shape = table.Trips[runs[head].Trip].Shape;
            if (runs[head].Next < 0 && single[shape] >= 0) {
                Chains.push_back(single[shape]);
                continue;
            }
            chain.assign({shape});
            for (int next = runs[head].Next; next >= 0; next = runs[next].Next)
                chain.push_back(table.Trips[runs[next].Trip].Shape);
            const auto [entry, added] = numbers.try_emplace(chain, int(Shapes.size()));
            if (added)
                Shapes.push_back(chain);
            if (chain.size() == 1)
                single[shape] = entry->second;
            Chains.push_back(entry->second);
        }
    }
};

// The patterns of one chain: each trip goes to the first of them that it stays behind, or else to a new one.
struct TChainPatterns {
    std::vector<int> FirstHeads; ///< of each pattern, among all heads
    std::vector<int> Trips;      ///< how many each has
};

} // namespace

// Each run that no other continues heads a trip of a pattern, which is the first of its chain of shapes that the trip
// stays behind. Chains are sorted into patterns side by side, and patterns are numbered in the order of their first
// trips; each pattern's trips are counted before its table of times is filled, side by side too.
std::vector<TPattern> BuildPatterns(const TTripTable& table, std::vector<TShape> shapes, const std::vector<TRun>& runs,
                                    std::vector<TPlace>& places) {
    const THeads heads(table, shapes, runs);
    std::vector<int> order(heads.Runs.size()); // the heads by chain, each chain's in their order
    std::vector<int> chainStart(heads.Shapes.size() + 1);
    for (const int chain : heads.Chains)
        ++chainStart[chain + 1];
    for (size_t chain = 0; chain < heads.Shapes.size(); ++chain)
        chainStart[chain + 1] += chainStart[chain];
    {
        std::vector<int> next(chainStart.begin(), chainStart.end() - 1);
        for (int head = 0; head < int(heads.Runs.size()); ++head)
            order[next[heads.Chains[head]]++] = head;
    }

    places.assign(runs.size(), {});
    std::vector<TChainPatterns> chains(heads.Shapes.size());
    ForEachInParallel(chains.size(), [&](size_t chain) {
        TChainPatterns& patterns = chains[chain];
        std::vector<std::vector<TCallTime>> lastTimes; // of each pattern's latest trip
        TChainRun run;
        for (int at = chainStart[chain]; at < chainStart[chain + 1]; ++at) {
            const int head = order[at];
            run.Take(table, runs, heads.Runs[head]);
            auto home = std::ranges::find_if(lastTimes, [&](const auto& last) { return StaysBehind(run.Times, last); });
            if (home == lastTimes.end()) {
                home = lastTimes.emplace(lastTimes.end());
                patterns.FirstHeads.push_back(head);
                patterns.Trips.push_back(0);
            }
            const int pattern = int(home - lastTimes.begin());
            for (const auto& [part, firstCall] : run.Parts)
                places[part] = {pattern, patterns.Trips[pattern], firstCall};
            ++patterns.Trips[pattern];
            *home = run.Times;
        }
    });

    // Patterns numbered by their first trips, as if the heads had been taken one by one.
    std::vector<std::tuple<int, int, int>> firsts; // head, chain, and the pattern among the chain's
    std::vector<int> chainBase(chains.size() + 1);
    for (size_t chain = 0; chain < chains.size(); ++chain) {
        const std::vector<int>& heads = chains[chain].FirstHeads;
        chainBase[chain + 1] = chainBase[chain] + int(heads.size());
        for (int local = 0; local < int(heads.size()); ++local)
            firsts.emplace_back(heads[local], int(chain), local);
    }
    std::ranges::sort(firsts);
    std::vector<int> numbers(size_t(chainBase.back()));
    std::vector<TPattern> patterns;
    patterns.reserve(firsts.size());
    for (const auto& [head, chain, local] : firsts) {
        numbers[size_t(chainBase[chain] + local)] = int(patterns.size());
        patterns.push_back(JoinShapes(shapes, heads.Shapes[chain]));
    }
    // The patterns have the calls of the shapes, whose names they share.
    shapes = {};
    for (size_t pattern = 0; pattern < patterns.size(); ++pattern) {
        const auto [head, chain, local] = firsts[pattern];
        patterns[pattern].Trips.resize(size_t(chains[chain].Trips[local]));
        patterns[pattern].Times.resize(patterns[pattern].Calls.size() * patterns[pattern].Trips.size());
    }
    for (int head = 0; head < int(heads.Runs.size()); ++head) {
        const int chain = heads.Chains[head];
        for (int part = heads.Runs[head]; part >= 0; part = runs[part].Next)
            places[part].Pattern = numbers[size_t(chainBase[chain] + places[part].Pattern)];
    }

    ForEachInParallel((heads.Runs.size() + kTripsAtOnce - 1) / kTripsAtOnce, [&](size_t group) {
        TChainRun run;
        const size_t end = std::min(heads.Runs.size(), (group + 1) * kTripsAtOnce);
        for (size_t head = group * kTripsAtOnce; head < end; ++head) {
            const int first = heads.Runs[head];
            run.Take(table, runs, first);
            TPattern& pattern = patterns[places[first].Pattern];
            const TFeedTrip& trip = table.Trips[runs[first].Trip];
            pattern.Trips[places[first].Trip] = {trip.Service, runs[first].Number, trip.Office};
            std::ranges::copy(run.Times, pattern.Times.begin() + ptrdiff_t(places[first].Trip * pattern.Calls.size()));
        }
    });
    return patterns;
}

} // namespace norvel::localserver::trips
