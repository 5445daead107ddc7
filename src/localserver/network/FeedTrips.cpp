#include <algorithm>
#include <map>
#include <set>

#include "localserver/network/Feed.h"
#include "localserver/network/TripTable.h"

namespace norvel::localserver {

using namespace trips;

namespace {

// The rows of transfers.txt that name trips, with the runs of those trips. A trip of frequencies.txt has many runs,
// so no row can name one of them.
class TTripTransfers {
public:
    TTripTransfers(TFeed& feed, const TTripTable& table, const std::vector<TRun>& runs)
        : feed_(feed), table_(table), runs_(runs) {
        if (std::ranges::all_of(feed.TripTransfers, [](const TTripTransfer& row) { return row.FromTrip.empty(); }))
            return;
        runOf_.assign(table.Trips.size(), kNoRun);
        for (int i = 0; i < int(runs.size()); ++i) {
            int& run = runOf_[runs[i].Trip];
            run = run == kNoRun ? i : kRepeated;
        }
        for (const TTripTransfer& row : feed.TripTransfers) {
            if (row.FromTrip.empty())
                continue;
            if (RunOf(row.FromTrip) == kRepeated || RunOf(row.ToTrip) == kRepeated)
                ++feed.UnhonouredTransfers;
            for (const auto& [column, id] :
                 {std::pair("from_trip_id", row.FromTrip), std::pair("to_trip_id", row.ToTrip)}) {
                if (!table.Ids.Find(id) && feed.Warnings) {
                    feed.Warnings(QString("transfers.txt:%1: %2 \"%3\" is unknown; the row is left out")
                                      .arg(row.FileLine)
                                      .arg(column, QString::fromStdString(id)));
                }
            }
        }
    }

    // The runs of the trips of a row, or nothing when the row names a trip that is not served.
    std::optional<std::pair<int, int>> Runs(const TTripTransfer& row) const {
        const int from = RunOf(row.FromTrip);
        const int to = RunOf(row.ToTrip);
        if (from >= 0 && to >= 0)
            return std::pair(from, to);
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
            const bool meet = table_.StationOf(table_.StopsOf(table_.Trips[before.Trip]).back()) ==
                                  table_.StationOf(table_.StopsOf(table_.Trips[after.Trip]).front()) &&
                              after.Start >= before.End && to > from;
            const bool sameDays = alike[table_.Trips[before.Trip].Service] == alike[table_.Trips[after.Trip].Service];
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
            const std::span<const TStopTime> stops = table_.StopsOf(table_.Trips[runs_[i].Trip]);
            // Where a through train goes on, the call is the stop of its arrival.
            for (int k = places[i].FirstCall == 0 ? 0 : 1; k < int(stops.size()); ++k) {
                const TStopPlace& place = table_.Places[stops[k].Place];
                rules.SetStop(places[i].Pattern, places[i].FirstCall + k, place.Stop, place.Parent);
            }
        }
        AddStopRules();
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (!row.FromTrip.empty() &&
                (row.Type == kTimed || row.Type == kNotPossible || (row.Type == kMinimumTime && row.Minutes)))
                AddTripRule(row, places);
        }
    }

private:
    static constexpr int kNoRun = -1;
    static constexpr int kRepeated = -2;

    // The run of a trip that is served once, kRepeated for one that frequencies.txt repeats, else kNoRun.
    int RunOf(const std::string& id) const {
        const std::optional<int> trip = table_.Ids.Find(id);
        return trip ? runOf_[*trip] : kNoRun;
    }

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
        const std::span<const TStopTime> before = table_.StopsOf(table_.Trips[runs_[runs->first].Trip]);
        const std::span<const TStopTime> after = table_.StopsOf(table_.Trips[runs_[runs->second].Trip]);
        // Without stops, the change is from the end of one trip to the start of the other.
        int from = int(before.size()) - 1;
        int to = 0;
        if (!row.FromStop.empty()) {
            const int station = *feed_.StopIds.Find(row.FromStop);
            for (from = int(before.size()) - 1; from > 0 && table_.StationOf(before[from]) != station;)
                --from;
        }
        if (!row.ToStop.empty()) {
            const int station = *feed_.StopIds.Find(row.ToStop);
            for (to = 0; to + 1 < int(after.size()) && table_.StationOf(after[to]) != station;)
                ++to;
        }
        const int station = table_.StationOf(before[from]);
        const TPlace& source = places[runs->first];
        const TPlace& target = places[runs->second];
        // A change between trips that do not meet, the second leaving before the first arrives, cannot be made. The
        // patterns' times are those of the runs, with estimates where the feed gives none.
        const std::vector<TPattern>& patterns = feed_.Network.Patterns;
        const bool meet = from == 0 || to + 1 == int(after.size()) ||
                          patterns[source.Pattern].TimeAt(source.Trip, source.FirstCall + from).Arrival <=
                              patterns[target.Pattern].TimeAt(target.Trip, target.FirstCall + to).Departure;
        if (from == 0 || to + 1 == int(after.size()) || table_.StationOf(after[to]) != station ||
            (row.Type != kNotPossible && !meet)) {
            ++feed_.UnhonouredTransfers;
            return;
        }
        const int minutes = row.Type == kTimed ? 0 : row.Type == kNotPossible ? TChangeRules::kNoChange : *row.Minutes;
        feed_.Network.ChangeRules.AddTripRule(
            station, source.Pattern, source.FirstCall + from,
            {source.Trip, target.Pattern, target.Trip, target.FirstCall + to, minutes});
    }

    TFeed& feed_;
    const TTripTable& table_;
    const std::vector<TRun>& runs_;
    std::vector<int> runOf_; // by trip
};

} // namespace

void ReadTrips(TFeed& feed) {
    TTripTable table;
    ReadTripRows(feed, table);
    ReadStopTimes(feed, table);
    ReadFrequencies(feed, table);
    // A trip of fewer than two stops goes nowhere, as one without stop times does: told, as a trip left out.
    for (TFeedTrip& trip : table.Trips) {
        if (trip.LeftOut || trip.Stops >= 2)
            continue;
        trip.LeftOut = true;
        ++feed.LeftOutTrips;
        if (feed.Warnings) {
            const std::string_view id = table.IdOf(trip);
            feed.Warnings(QString("trips.txt:%1: %2; trip \"%3\" is left out")
                              .arg(trip.Row)
                              .arg(trip.Stops == 0 ? "it has no stop times" : "it has a single stop time")
                              .arg(QString::fromUtf8(id.data(), qsizetype(id.size()))));
        }
    }
    GuessDirections(table);
    std::vector<TShape> shapes = FindShapes(feed.Network, table);
    std::vector<TRun> runs = ExpandRuns(table);
    TTripTransfers transfers(feed, table, runs);
    const std::vector<int> alike = feed.Network.Calendar.AlikeServices();
    LinkThroughRuns(table, runs, transfers.Linked(alike), alike);
    std::vector<TPlace> places;
    feed.Network.Patterns = BuildPatterns(table, std::move(shapes), runs, places);
    // Walks from particular stops need the stops of the calls too.
    if (!feed.TripTransfers.empty() || !feed.RuleStops.empty())
        transfers.AddRules(places);
}

} // namespace norvel::localserver
