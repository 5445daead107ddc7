#include <algorithm>
#include <climits>
#include <set>
#include <tuple>

#include "localserver/network/Feed.h"

namespace norvel::localserver {
namespace {

constexpr int kNoTime = -1;
constexpr int kNoPassengers = 1;
constexpr int kLongestThroughStop = 5; // minutes

// A row of stop_times.txt; times in minutes.
struct TStopTime {
    int Sequence;
    int FileLine;
    int Station;
    int Zone;
    TCallTime Time;
    bool CanBoard;
    bool CanAlight;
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

// One departure of a trip, and the run that the vehicle goes on as.
struct TRun {
    const TFeedTrip* Source;
    TTrip Trip;
    int Next = -1;
    bool Continues = false;
};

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
        // A short name that begins with a digit is a train number, any other the kind of train.
        const QString shortName = CleanName(file.Text("trip_short_name"));
        trip.Number = shortName.toUShort();
        if (!shortName.isEmpty() && !shortName.front().isDigit())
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

// A trip without direction_id runs in direction 0 when it meets its stations in the order of the line's first trip.
void GuessDirections(std::vector<TFeedTrip>& trips) {
    std::map<int, const TFeedTrip*> firstOfLine;
    for (TFeedTrip& trip : trips) {
        const TFeedTrip& first = *firstOfLine.emplace(trip.Line, &trip).first->second;
        if (trip.Direction)
            continue;
        int agreement = 0;
        auto previous = first.Stops.end();
        for (const TStopTime& stop : trip.Stops) {
            const auto found = std::ranges::find(first.Stops, stop.Station, &TStopTime::Station);
            if (found == first.Stops.end())
                continue;
            if (previous != first.Stops.end())
                agreement += found > previous ? 1 : -1;
            previous = found;
        }
        const int reference = first.Direction.value_or(0);
        trip.Direction = agreement >= 0 ? reference : 1 - reference;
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

int StartOf(const TTrip& trip) {
    return trip.Times.front().Departure;
}

std::vector<TRun> ExpandRuns(const std::vector<TFeedTrip>& trips) {
    std::vector<TRun> runs;
    for (const TFeedTrip& source : trips) {
        TTrip trip{source.Service, source.Number, FilledTimes(source.Stops)};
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

// Passengers stay seated when a run of the same block leaves at once from the terminus, without turning back.
void LinkThroughRuns(std::vector<TRun>& runs) {
    std::map<std::tuple<std::string, int, int>, std::vector<int>> starting;
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = *runs[i].Source;
        if (!source.Block.empty())
            starting[{source.Block, source.Service, source.Stops.front().Station}].push_back(i);
    }
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = *runs[i].Source;
        const auto candidates = starting.find({source.Block, source.Service, source.Stops.back().Station});
        if (candidates == starting.end())
            continue;
        for (const int next : candidates->second) {
            const TFeedTrip& onward = *runs[next].Source;
            const int wait = StartOf(runs[next].Trip) - runs[i].Trip.Times.back().Arrival;
            const bool turnsBack = onward.Line == source.Line
                                       ? onward.Direction != source.Direction
                                       : onward.Stops[1].Station == source.Stops.end()[-2].Station;
            if (next <= i || runs[next].Continues || wait < 0 || wait > kLongestThroughStop || turnsBack)
                continue;
            runs[i].Next = next;
            runs[next].Continues = true;
            break;
        }
    }
}

TPattern JoinShapes(const std::vector<TShape>& shapes, const std::vector<int>& chain) {
    TPattern pattern{shapes[chain.front()].Kind, {}, {}};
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

bool StaysBehind(const TTrip& trip, const TTrip& ahead) {
    return std::ranges::equal(trip.Times, ahead.Times, [](TCallTime time, TCallTime earlier) {
        return time.Arrival >= earlier.Arrival && time.Departure >= earlier.Departure;
    });
}

std::vector<TPattern> BuildPatterns(const std::vector<TShape>& shapes, std::vector<TRun> runs) {
    std::vector<TPattern> patterns;
    std::map<std::vector<int>, std::vector<size_t>> byChain;
    for (TRun& run : runs) {
        if (run.Continues)
            continue;
        TTrip trip = std::move(run.Trip);
        std::vector<int> chain{run.Source->Shape};
        for (int next = run.Next; next >= 0; next = runs[next].Next) {
            const std::vector<TCallTime>& times = runs[next].Trip.Times;
            trip.Times.back().Departure = times.front().Departure;
            trip.Times.insert(trip.Times.end(), times.begin() + 1, times.end());
            chain.push_back(runs[next].Source->Shape);
        }
        std::vector<size_t>& alike = byChain[chain];
        auto home =
            std::ranges::find_if(alike, [&](size_t index) { return StaysBehind(trip, patterns[index].Trips.back()); });
        if (home == alike.end()) {
            home = alike.insert(alike.end(), patterns.size());
            patterns.push_back(JoinShapes(shapes, chain));
        }
        patterns[*home].Trips.push_back(std::move(trip));
    }
    return patterns;
}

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
    LinkThroughRuns(runs);
    feed.Network.Patterns = BuildPatterns(shapes, std::move(runs));
}

} // namespace norvel::localserver
