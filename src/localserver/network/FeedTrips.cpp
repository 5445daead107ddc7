#include <algorithm>
#include <climits>
#include <set>
#include <tuple>
#include <utility>

#include "localserver/network/Feed.h"

namespace norvel::localserver {
namespace {

constexpr int kNoTime = -1;
constexpr int kNoPassengers = 1;
constexpr int kLongestThroughStop = 5; // minutes
// The searches look at the trips of the day before and the day after: a trip that runs on two days after its
// service day begins is beyond them.
constexpr int kLatestTime = 2 * kMinutesPerDay;

// A row of stop_times.txt; times in minutes.
struct TStopTime {
    int Sequence;
    int FileLine;
    int Station;
    int Zone;
    TCallTime Time;
    bool CanBoard;
    bool CanAlight;
    int Stop = -1;   // the number of a stop that a row of transfers.txt names
    int Parent = -1; // that of its station, where a row names that
};

// A trip as the feed tells it.
struct TFeedTrip {
    std::string Id;
    bool LeftOut = false;
    int Line = 0;
    int Service = 0;
    std::optional<int> Direction;
    QString Headsign;
    QString Kind;
    int Number = 0;
    std::string Block;
    std::vector<TStopTime> Stops;
    std::vector<int> Starts; // from frequencies.txt
    int Shape = 0;
};

// The kind and the calls that trips can have in common.
struct TShape {
    QString Kind;
    std::vector<TCall> Calls;
};

// A trip with its own times, until its pattern is known.
struct TTimedTrip {
    int Service = 0;
    int Number = 0;
    std::vector<TCallTime> Times;
};

// One departure of a trip, and the run that the vehicle goes on as.
struct TRun {
    const TFeedTrip* Source;
    TTimedTrip Trip;
    int Next = -1;
    bool Continues = false;
};

// A short name of Latin letters and digits with at least one digit ("1456M", "B1456", "502") is the train's
// number; any other is the kind of train ("快速").
bool IsTrainNumber(const QString& shortName) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto latin = [&](QChar c) { return digit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    return std::ranges::any_of(shortName, digit) && std::ranges::all_of(shortName, latin);
}

// A trip that names what the feed lacks is left out; its stop times and frequencies are then passed over.
std::vector<TFeedTrip> ReadTripRows(TFeed& feed, TIdTable& ids) {
    std::vector<TFeedTrip> trips;
    for (TCsvFile file = feed.Open("trips.txt"); file.Next();) {
        ids.Add(file, "trip_id", int(trips.size()));
        TFeedTrip& trip = trips.emplace_back();
        trip.Id = file.Field("trip_id");
        const std::optional<int> line = feed.LineIds.Find(file.Required("route_id"));
        const std::optional<int> service = feed.ServiceIds.Find(file.Required("service_id"));
        if (!line || !service) {
            const char* column = line ? "service_id" : "route_id";
            feed.LeaveOutTrip(file, file.Line(), file.DescribeField(column, "is unknown"), trip.Id);
            trip.LeftOut = true;
            continue;
        }
        trip.Line = *line;
        trip.Service = *service;
        trip.Direction = file.OptionalInteger("direction_id", 0, 1);
        trip.Headsign = CleanName(file.Text("trip_headsign"));
        trip.Block = file.Field("block_id");
        const QString shortName = CleanName(file.Text("trip_short_name"));
        trip.Number = shortName.toUShort();
        if (!IsTrainNumber(shortName))
            trip.Kind = shortName;
    }
    return trips;
}

TStopTime ReadStopTime(const TCsvFile& file, int station, int zone) {
    const std::optional<int> arrival = file.OptionalSeconds("arrival_time");
    const std::optional<int> departure = file.OptionalSeconds("departure_time");
    TCallTime time{kNoTime, kNoTime};
    if (arrival || departure)
        time = {(arrival ? *arrival : *departure) / 60, (departure ? *departure : *arrival) / 60};
    return {file.Integer("stop_sequence", 0, INT_MAX),
            file.Line(),
            station,
            zone,
            time,
            file.OptionalInteger("pickup_type", 0, 3) != kNoPassengers,
            file.OptionalInteger("drop_off_type", 0, 3) != kNoPassengers};
}

// The first stop at which a trip cannot run as the feed tells it, and why.
std::optional<std::pair<int, QString>> FindTimingFault(const std::vector<TStopTime>& stops) {
    int latest = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        const TStopTime& stop = stops[i];
        if (i > 0 && stop.Sequence == stops[i - 1].Sequence)
            return std::pair(stop.FileLine, "stop_sequence is used twice");
        if (stop.Time.Arrival == kNoTime) {
            if (i == 0 || i + 1 == stops.size())
                return std::pair(stop.FileLine, "the first and the last stop need a time");
            continue;
        }
        if (stop.Time.Arrival < latest || stop.Time.Departure < stop.Time.Arrival)
            return std::pair(stop.FileLine, "the time runs backwards");
        if (stop.Time.Departure >= kLatestTime)
            return std::pair(stop.FileLine, "the time is 48 hours or more after the service day begins");
        latest = stop.Time.Departure;
    }
    return std::nullopt;
}

void ReadStopTimes(TFeed& feed, const TIdTable& ids, std::vector<TFeedTrip>& trips) {
    TCsvFile file = feed.Open("stop_times.txt");
    std::set<std::string, std::less<>> unknownTrips;
    std::string_view lastId;
    TFeedTrip* trip = nullptr;
    while (file.Next()) {
        if (const std::string_view id = file.Required("trip_id"); id != lastId) {
            lastId = id;
            const std::optional<int> index = ids.Find(id);
            trip = index ? &trips[*index] : nullptr;
            if (!index && unknownTrips.emplace(id).second) {
                feed.Warn(file, file.Line(), file.DescribeField("trip_id", "is unknown"),
                          "its stop times are left out");
                ++feed.LeftOutTrips;
            }
        }
        if (trip == nullptr || trip->LeftOut)
            continue;
        if (const std::optional<int> station = feed.StopIds.Find(file.Required("stop_id"))) {
            trip->Stops.push_back(ReadStopTime(file, *station, feed.ZoneOfStop(file.Field("stop_id"))));
            if (!feed.RuleStops.empty()) {
                const auto ruled = feed.RuleStops.find(file.Field("stop_id"));
                trip->Stops.back().Stop = ruled == feed.RuleStops.end() ? -1 : ruled->second;
                const auto parent = feed.RuleParents.find(file.Field("stop_id"));
                trip->Stops.back().Parent = parent == feed.RuleParents.end() ? -1 : parent->second;
            }
        } else {
            feed.LeaveOutTrip(file, file.Line(), file.DescribeField("stop_id", "is unknown"), trip->Id);
            trip->LeftOut = true;
        }
    }
    for (TFeedTrip& each : trips) {
        if (each.LeftOut)
            continue;
        std::ranges::stable_sort(each.Stops, {}, &TStopTime::Sequence);
        if (const auto fault = FindTimingFault(each.Stops)) {
            feed.LeaveOutTrip(file, fault->first, fault->second, each.Id);
            each.LeftOut = true;
        }
    }
}

void ReadFrequencies(const TFeed& feed, const TIdTable& ids, std::vector<TFeedTrip>& trips) {
    for (TCsvFile file = feed.OpenOptional("frequencies.txt"); file.Next();) {
        const std::optional<int> index = ids.Find(file.Required("trip_id"));
        if (!index) {
            feed.Warn(file, file.Line(), file.DescribeField("trip_id", "is unknown"), "the row is left out");
            continue;
        }
        TFeedTrip& trip = trips[*index];
        if (trip.LeftOut)
            continue;
        const int end = file.Seconds("end_time");
        const int headway = file.Integer("headway_secs", 30, 86400);
        if (end <= file.Seconds("start_time"))
            file.Fail("end_time is not after start_time");
        for (int start = file.Seconds("start_time"); start < end; start += headway)
            trip.Starts.push_back(start / 60);
    }
}

// How far a trip meets the stations in the order of another: positive when in the same order, negative when in
// the reverse one, and 0 when they have fewer than two stations in common.
int Agreement(const TFeedTrip& trip, const TFeedTrip& reference) {
    int agreement = 0;
    auto previous = reference.Stops.end();
    for (const TStopTime& stop : trip.Stops) {
        const auto found = std::ranges::find(reference.Stops, stop.Station, &TStopTime::Station);
        if (found == reference.Stops.end())
            continue;
        if (previous != reference.Stops.end() && found != previous)
            agreement += found > previous ? 1 : -1;
        previous = found;
    }
    return agreement;
}

// A trip without direction_id runs in direction 0 when it meets its stations in the order of the line's first trip.
// One that has no stretch in common with that trip follows the longest trip of its line that it shares one with, and
// one that shares none with any starts a direction 0 of its own. Directions only sort trips into timetables and maps:
// whether a train runs on as the next trip of its block is told by the stops of the two trips.
void GuessDirections(std::vector<TFeedTrip>& trips) {
    std::map<int, const TFeedTrip*> firstOfLine;
    std::vector<TFeedTrip*> undecided;
    for (TFeedTrip& trip : trips) {
        const TFeedTrip& first = *firstOfLine.emplace(trip.Line, &trip).first->second;
        if (trip.Direction)
            continue;
        const int reference = first.Direction.value_or(0);
        const int agreement = &first == &trip ? 1 : Agreement(trip, first);
        if (agreement != 0)
            trip.Direction = agreement > 0 ? reference : 1 - reference;
        else
            undecided.push_back(&trip);
    }
    std::map<int, std::vector<const TFeedTrip*>> decided; // by line
    for (const TFeedTrip& trip : trips) {
        if (trip.Direction)
            decided[trip.Line].push_back(&trip);
    }
    for (auto& [line, references] : decided)
        std::ranges::stable_sort(references, std::greater(), [](const TFeedTrip* trip) { return trip->Stops.size(); });
    std::ranges::stable_sort(undecided, std::greater(), [](const TFeedTrip* trip) { return trip->Stops.size(); });
    for (TFeedTrip* trip : undecided) {
        std::vector<const TFeedTrip*>& references = decided[trip->Line];
        for (const TFeedTrip* reference : references) {
            if (const int agreement = Agreement(*trip, *reference); agreement != 0) {
                trip->Direction = agreement > 0 ? *reference->Direction : 1 - *reference->Direction;
                break;
            }
        }
        trip->Direction = trip->Direction.value_or(0);
        references.push_back(trip);
    }
}

std::vector<TShape> FindShapes(const TNetwork& network, std::vector<TFeedTrip>& trips) {
    std::vector<TShape> shapes;
    std::map<std::tuple<QString, QString, std::vector<int>>, int> known;
    for (TFeedTrip& trip : trips) {
        std::vector<int> key{trip.Line, *trip.Direction};
        for (const TStopTime& stop : trip.Stops) {
            key.push_back(stop.Station * 8 + stop.CanBoard * 4 + stop.CanAlight * 2 + (stop.Time.Arrival == kNoTime));
            key.push_back(stop.Zone);
            if (stop.Stop >= 0)
                key.push_back(-1 - stop.Stop);
        }
        const auto [entry, added] = known.try_emplace({trip.Kind, trip.Headsign, std::move(key)}, int(shapes.size()));
        trip.Shape = entry->second;
        if (!added)
            continue;
        const QString headsign =
            trip.Headsign.isEmpty() ? network.Stations[trip.Stops.back().Station].Name : trip.Headsign;
        TShape& shape = shapes.emplace_back(TShape{trip.Kind, {}});
        for (const TStopTime& stop : trip.Stops) {
            shape.Calls.push_back({stop.Station,
                                   trip.Line,
                                   *trip.Direction,
                                   headsign,
                                   trip.Kind,
                                   stop.CanBoard,
                                   stop.CanAlight,
                                   stop.Time.Arrival == kNoTime,
                                   0,
                                   {},
                                   stop.Zone});
        }
    }
    return shapes;
}

// Stops without a time get one evenly between their timed neighbours.
std::vector<TCallTime> FilledTimes(const std::vector<TStopTime>& stops) {
    std::vector<TCallTime> times;
    for (int i = 0, timed = 0; i < int(stops.size()); ++i) {
        times.push_back(stops[i].Time);
        if (times[i].Arrival == kNoTime)
            continue;
        for (int between = timed + 1; between < i; ++between) {
            const int start = times[timed].Departure;
            const int time = start + (times[i].Arrival - start) * (between - timed) / (i - timed);
            times[between] = {time, time};
        }
        timed = i;
    }
    return times;
}

int StartOf(const TTimedTrip& trip) {
    return trip.Times.front().Departure;
}

std::vector<TRun> ExpandRuns(const std::vector<TFeedTrip>& trips) {
    std::vector<TRun> runs;
    for (const TFeedTrip& source : trips) {
        TTimedTrip trip{source.Service, source.Number, FilledTimes(source.Stops)};
        if (source.Starts.empty())
            runs.push_back({&source, trip});
        for (const int start : source.Starts) {
            const int shift = start - StartOf(trip);
            for (TCallTime& time : trip.Times)
                time = {time.Arrival + shift, time.Departure + shift};
            runs.push_back({&source, trip});
            // Flights out have odd numbers and flights back even ones.
            if (trip.Number != 0)
                trip.Number += 2;
        }
    }
    std::ranges::stable_sort(runs, {}, [](const TRun& run) { return StartOf(run.Trip); });
    return runs;
}

// Where a pattern's trip comes from: the run that begins at call `FirstCall` of trip `Trip`.
struct TPlace {
    int Pattern = -1;
    int Trip = 0;
    int FirstCall = 0;
};

// The linked trips of transfers.txt, by the index of their run.
struct TLinkedRuns {
    std::map<int, int> Seated;             // passengers stay on from one run to the other
    std::set<std::pair<int, int>> Leaving; // the vehicle goes on, but passengers leave it
};

// Passengers stay seated where the feed says so, and when a run of the same block and of the same days leaves at once
// from the terminus without turning back, unless the feed says that they must leave. `alike` gives each service the
// first of those that run on its dates.
void LinkThroughRuns(std::vector<TRun>& runs, const TLinkedRuns& linked, const std::vector<int>& alike) {
    for (const auto& [from, to] : linked.Seated) {
        runs[from].Next = to;
        runs[to].Continues = true;
    }
    std::map<std::tuple<std::string, int, int>, std::vector<int>> starting;
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = *runs[i].Source;
        if (!source.Block.empty())
            starting[{source.Block, alike[source.Service], source.Stops.front().Station}].push_back(i);
    }
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = *runs[i].Source;
        if (runs[i].Next >= 0)
            continue;
        const auto candidates = starting.find({source.Block, alike[source.Service], source.Stops.back().Station});
        if (candidates == starting.end())
            continue;
        for (const int next : candidates->second) {
            const TFeedTrip& onward = *runs[next].Source;
            const int wait = StartOf(runs[next].Trip) - runs[i].Trip.Times.back().Arrival;
            // The train turns back when it goes first to where it came from; round a loop it runs on.
            const bool turnsBack = onward.Stops[1].Station == source.Stops.end()[-2].Station;
            if (next <= i || runs[next].Continues || wait < 0 || wait > kLongestThroughStop || turnsBack ||
                linked.Leaving.contains({i, next}))
                continue;
            runs[i].Next = next;
            runs[next].Continues = true;
            break;
        }
    }
}

TPattern JoinShapes(const std::vector<TShape>& shapes, const std::vector<int>& chain) {
    TPattern pattern;
    for (const int shape : chain) {
        std::vector<TCall> calls = shapes[shape].Calls;
        if (!pattern.Calls.empty()) {
            calls.front().CanAlight = pattern.Calls.back().CanAlight;
            pattern.Calls.pop_back();
        }
        pattern.Calls.insert(pattern.Calls.end(), calls.begin(), calls.end());
    }
    pattern.Calls.front().CanAlight = false;
    pattern.Calls.back().CanBoard = false;
    return pattern;
}

bool StaysBehind(const TTimedTrip& trip, const TTimedTrip& ahead) {
    return std::ranges::equal(trip.Times, ahead.Times, [](TCallTime time, TCallTime earlier) {
        return time.Arrival >= earlier.Arrival && time.Departure >= earlier.Departure;
    });
}

// Puts the times of a pattern's trips into its one table.
void SetTimes(TPattern& pattern, const std::vector<TTimedTrip>& trips) {
    pattern.Trips.reserve(trips.size());
    pattern.Times.reserve(pattern.Calls.size() * trips.size());
    for (const TTimedTrip& trip : trips) {
        pattern.Trips.push_back({trip.Service, trip.Number});
        pattern.Times.insert(pattern.Times.end(), trip.Times.begin(), trip.Times.end());
    }
}

std::vector<TPattern> BuildPatterns(const std::vector<TShape>& shapes, std::vector<TRun>& runs,
                                    std::vector<TPlace>& places) {
    std::vector<TPattern> patterns;
    std::vector<std::vector<TTimedTrip>> members;
    places.assign(runs.size(), {});
    std::map<std::vector<int>, std::vector<size_t>> byChain;
    for (int head = 0; head < int(runs.size()); ++head) {
        TRun& run = runs[head];
        if (run.Continues)
            continue;
        TTimedTrip trip = std::move(run.Trip);
        std::vector<int> chain{run.Source->Shape};
        std::vector<std::pair<int, int>> parts{{head, 0}}; // runs and their first calls
        for (int next = run.Next; next >= 0; next = runs[next].Next) {
            parts.emplace_back(next, int(trip.Times.size()) - 1);
            const std::vector<TCallTime>& times = runs[next].Trip.Times;
            trip.Times.back().Departure = times.front().Departure;
            trip.Times.insert(trip.Times.end(), times.begin() + 1, times.end());
            chain.push_back(runs[next].Source->Shape);
        }
        std::vector<size_t>& alike = byChain[chain];
        auto home = std::ranges::find_if(alike, [&](size_t index) { return StaysBehind(trip, members[index].back()); });
        if (home == alike.end()) {
            home = alike.insert(alike.end(), patterns.size());
            patterns.push_back(JoinShapes(shapes, chain));
            members.emplace_back();
        }
        for (const auto& [part, firstCall] : parts)
            places[part] = {int(*home), int(members[*home].size()), firstCall};
        members[*home].push_back(std::move(trip));
    }
    for (size_t pattern = 0; pattern < patterns.size(); ++pattern)
        SetTimes(patterns[pattern], std::exchange(members[pattern], {}));
    return patterns;
}

// The rows of transfers.txt that name trips, with the runs of those trips. A trip of frequencies.txt has many runs,
// so no row can name one of them.
class TTripTransfers {
public:
    TTripTransfers(TFeed& feed, const TIdTable& ids, const std::vector<TFeedTrip>& trips, const std::vector<TRun>& runs)
        : feed_(feed), runs_(runs) {
        if (std::ranges::all_of(feed.TripTransfers, [](const TTripTransfer& row) { return row.FromTrip.empty(); }))
            return;
        std::map<const TFeedTrip*, int> runOf;
        std::set<const TFeedTrip*> repeated;
        for (int i = 0; i < int(runs.size()); ++i) {
            if (!runOf.try_emplace(runs[i].Source, i).second)
                repeated.insert(runs[i].Source);
        }
        std::set<std::string_view> repeatedIds;
        for (const TFeedTrip& trip : trips) {
            const auto run = runOf.find(&trip);
            if (repeated.contains(&trip))
                repeatedIds.insert(trip.Id);
            else if (run != runOf.end())
                runById_.emplace(trip.Id, run->second);
        }
        for (const TTripTransfer& row : feed.TripTransfers) {
            if (row.FromTrip.empty())
                continue;
            if (repeatedIds.contains(row.FromTrip) || repeatedIds.contains(row.ToTrip))
                ++feed.UnhonouredTransfers;
            for (const auto& [column, id] :
                 {std::pair("from_trip_id", row.FromTrip), std::pair("to_trip_id", row.ToTrip)}) {
                if (!ids.Find(id) && feed.Warnings) {
                    feed.Warnings(QString("transfers.txt:%1: %2 \"%3\" is unknown; the row is left out")
                                      .arg(row.FileLine)
                                      .arg(column, QString::fromStdString(id)));
                }
            }
        }
    }

    // The runs of the trips of a row, or nothing when the row names a trip that is not served.
    std::optional<std::pair<int, int>> Runs(const TTripTransfer& row) {
        const auto from = runById_.find(row.FromTrip);
        const auto to = runById_.find(row.ToTrip);
        if (from != runById_.end() && to != runById_.end())
            return std::pair(from->second, to->second);
        return std::nullopt;
    }

    // Rows that keep passengers seated, or make them leave, between trips that meet. Seated, both trips run on the
    // same days (`alike`, as for blocks), for a run that goes on as another exists only on the days of its first.
    TLinkedRuns Linked(const std::vector<int>& alike) {
        TLinkedRuns linked;
        std::set<int> continued;
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (row.FromTrip.empty() || (row.Type != kInSeat && row.Type != kNoStaying))
                continue;
            const auto runs = Runs(row);
            if (!runs)
                continue;
            const auto [from, to] = *runs;
            const TRun& before = runs_[from];
            const TRun& after = runs_[to];
            const bool meet = before.Source->Stops.back().Station == after.Source->Stops.front().Station &&
                              StartOf(after.Trip) >= before.Trip.Times.back().Arrival && to > from;
            const bool sameDays = alike[before.Trip.Service] == alike[after.Trip.Service];
            if (!meet ||
                (row.Type == kInSeat && (!sameDays || linked.Seated.contains(from) || !continued.insert(to).second))) {
                ++feed_.UnhonouredTransfers;
            } else if (row.Type == kInSeat) {
                linked.Seated.emplace(from, to);
            } else {
                linked.Leaving.emplace(from, to);
            }
        }
        return linked;
    }

    void AddRules(const std::vector<TPlace>& places) {
        TChangeRules& rules = feed_.Network.ChangeRules;
        for (int i = 0; i < int(runs_.size()); ++i) {
            const std::vector<TStopTime>& stops = runs_[i].Source->Stops;
            // Where a through train goes on, the call is the stop of its arrival.
            for (int k = places[i].FirstCall == 0 ? 0 : 1; k < int(stops.size()); ++k)
                rules.SetStop(places[i].Pattern, places[i].FirstCall + k, stops[k].Stop, stops[k].Parent);
        }
        AddStopRules();
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (!row.FromTrip.empty() &&
                (row.Type == kTimed || row.Type == kNotPossible || (row.Type == kMinimumTime && row.Minutes)))
                AddTripRule(row, places);
        }
    }

private:
    // The rows of two stops of one station. Where all give the station's own change time, which it takes anyway,
    // none is needed.
    void AddStopRules() {
        std::map<int, std::vector<const TTripTransfer*>> byStation;
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (row.FromTrip.empty())
                byStation[*feed_.StopIds.Find(row.FromStop)].push_back(&row);
        }
        for (const auto& [station, rows] : byStation) {
            const int own = feed_.Network.Stations[station].ChangeMinutes;
            const auto minutes = [](const TTripTransfer* row) {
                return row->Type == kNotPossible ? TChangeRules::kNoChange : *row->Minutes;
            };
            if (std::ranges::all_of(rows, [&](const TTripTransfer* row) { return minutes(row) == own; }))
                continue;
            for (const TTripTransfer* row : rows) {
                feed_.Network.ChangeRules.AddStopRule(station, feed_.RuleStops.at(row->FromStop),
                                                      feed_.RuleStops.at(row->ToStop), minutes(row));
            }
        }
    }

    void AddTripRule(const TTripTransfer& row, const std::vector<TPlace>& places) {
        const auto runs = Runs(row);
        if (!runs)
            return;
        const std::vector<TStopTime>& before = runs_[runs->first].Source->Stops;
        const std::vector<TStopTime>& after = runs_[runs->second].Source->Stops;
        // Without stops, the change is from the end of one trip to the start of the other.
        int from = int(before.size()) - 1;
        int to = 0;
        if (!row.FromStop.empty()) {
            const int station = *feed_.StopIds.Find(row.FromStop);
            for (from = int(before.size()) - 1; from > 0 && before[from].Station != station;)
                --from;
        }
        if (!row.ToStop.empty()) {
            const int station = *feed_.StopIds.Find(row.ToStop);
            for (to = 0; to + 1 < int(after.size()) && after[to].Station != station;)
                ++to;
        }
        const int station = before[from].Station;
        if (from == 0 || to + 1 == int(after.size()) || after[to].Station != station) {
            ++feed_.UnhonouredTransfers;
            return;
        }
        const TPlace& source = places[runs->first];
        const TPlace& target = places[runs->second];
        const int minutes = row.Type == kTimed ? 0 : row.Type == kNotPossible ? TChangeRules::kNoChange : *row.Minutes;
        feed_.Network.ChangeRules.AddTripRule(
            station, source.Pattern, source.FirstCall + from,
            {source.Trip, target.Pattern, target.Trip, target.FirstCall + to, minutes});
    }

    TFeed& feed_;
    const std::vector<TRun>& runs_;
    std::map<std::string, int, std::less<>> runById_;
};

} // namespace

void ReadTrips(TFeed& feed) {
    TIdTable ids;
    std::vector<TFeedTrip> trips = ReadTripRows(feed, ids);
    ReadStopTimes(feed, ids, trips);
    ReadFrequencies(feed, ids, trips);
    std::erase_if(trips, [](const TFeedTrip& trip) { return trip.LeftOut || trip.Stops.size() < 2; });
    GuessDirections(trips);
    const std::vector<TShape> shapes = FindShapes(feed.Network, trips);
    std::vector<TRun> runs = ExpandRuns(trips);
    TTripTransfers transfers(feed, ids, trips, runs);
    const std::vector<int> alike = feed.Network.Calendar.AlikeServices();
    LinkThroughRuns(runs, transfers.Linked(alike), alike);
    std::vector<TPlace> places;
    feed.Network.Patterns = BuildPatterns(shapes, runs, places);
    if (!feed.TripTransfers.empty())
        transfers.AddRules(places);
}

} // namespace norvel::localserver
