#include "localserver/routing/Raptor.h"

#include <algorithm>
#include <climits>
#include <ranges>

namespace norvel::localserver {
namespace {

constexpr int kNever = INT_MAX / 2;
constexpr int kNone = -1;

// A pattern as the search sees it. A backward search is a forward search in a mirror:
// calls and trips come in reverse order, and times are negated.
class TPatternView {
public:
    TPatternView(const TPattern& pattern, int day, bool mirrored)
        : pattern_(pattern), shift_(day * kMinutesPerDay), mirrored_(mirrored) {}

    int CallCount() const { return int(pattern_.Calls.size()); }
    int TripCount() const { return int(pattern_.Trips.size()); }
    int RealCall(int call) const { return mirrored_ ? CallCount() - 1 - call : call; }
    int RealTrip(int trip) const { return mirrored_ ? TripCount() - 1 - trip : trip; }
    int Station(int call) const { return Call(call).Station; }
    bool CanBoard(int call) const { return mirrored_ ? Call(call).CanAlight : Call(call).CanBoard; }
    bool CanAlight(int call) const { return mirrored_ ? Call(call).CanBoard : Call(call).CanAlight; }
    int LineInto(int call) const { return Call(mirrored_ ? call : call - 1).Line; }
    int Service(int trip) const { return pattern_.Trips[RealTrip(trip)].Service; }
    int Arrival(int trip, int call) const { return Time(trip, call).Arrival; }
    int Departure(int trip, int call) const { return Time(trip, call).Departure; }

private:
    const TCall& Call(int call) const { return pattern_.Calls[RealCall(call)]; }
    TCallTime Time(int trip, int call) const {
        const TCallTime time = pattern_.Trips[RealTrip(trip)].Times[RealCall(call)];
        if (mirrored_)
            return {-time.Departure - shift_, -time.Arrival - shift_};
        return {time.Arrival + shift_, time.Departure + shift_};
    }

    const TPattern& pattern_;
    int shift_;
    bool mirrored_;
};

// A state is a station together with the number of vias passed so far, its layer.
class TRaptor {
public:
    TRaptor(const TNetwork& network, const TQuery& query, const TSearchWindow& window);
    std::vector<TJourney> Run();

private:
    // How a state was reached in a round.
    struct TArrival {
        int Time = kNever;
        TRide Ride;
        int Previous = kNone; // the arrival of the round before; in round 0 the index of the access
    };
    // From when a state can be boarded at, and after which arrival.
    struct TReady {
        int Time = kNever;
        int Previous = kNone;
    };
    // The trip that a layer is riding while a pattern is scanned.
    struct TSeat {
        int Trip = kNone;
        int Call = 0;
        int Previous = kNone;
    };
    using TRound = std::map<int, TArrival>;

    int StationOf(int state) const { return state % stationCount_; }
    int LayerOf(int state) const { return state / stationCount_; }
    int Enter(int layer, int station) const;
    void Arrive(int state, const TArrival& arrival);
    void SpreadArrivals();
    void Offer(int state, int ready, int arrivedAt, int previous);
    void ScanPatterns();
    void Scan(int pattern, int day, int firstCall);
    void Board(const TPatternView& view, int day, int call, const TReady& ready, TSeat& seat) const;
    const TArrival* ChangingFrom(int station, const TReady& ready) const;
    void BoardByRules(const TPatternView& view, int pattern, int day, int call, const TArrival& before,
                      const TReady& ready, TSeat& seat) const;
    TJourney TraceGoal() const;

    const TNetwork& network_;
    const TQuery& query_;
    const TSearchWindow window_;
    const std::vector<TAccess>& starts_;
    const std::vector<TAccess>& goals_;
    const int stationCount_;
    const int startTime_;
    std::vector<int> vias_;
    std::vector<std::vector<bool>> running_; // day, service
    std::vector<TRound> rounds_;
    std::vector<int> bestArrival_;
    std::vector<int> bestReady_;
    std::vector<TReady> ready_; // only what the last round improved
    std::vector<int> marked_;
    TReady goal_;
    int goalAccess_ = 0;
};

TRaptor::TRaptor(const TNetwork& network, const TQuery& query, const TSearchWindow& window)
    : network_(network), query_(query), window_(window), starts_(window.Backward ? query.Destinations : query.Origins),
      goals_(window.Backward ? query.Origins : query.Destinations), stationCount_(int(network.Stations.size())),
      startTime_(window.Backward ? -window.Time : window.Time), vias_(query.Vias) {
    if (window.Backward)
        std::ranges::reverse(vias_);
    for (int day = window.FirstDay; day <= window.LastDay; ++day) {
        running_.push_back(network.Calendar.RunningOn(query.Date.addDays(day)));
    }
    const size_t states = stationCount_ * (vias_.size() + 1);
    bestArrival_.assign(states, kNever);
    bestReady_.assign(states, kNever);
    ready_.resize(states);
}

std::vector<TJourney> TRaptor::Run() {
    std::vector<TJourney> journeys;
    rounds_.emplace_back();
    for (int access = 0; access < int(starts_.size()); ++access) {
        Arrive(Enter(0, starts_[access].Station), {startTime_ + starts_[access].Minutes, {}, access});
    }
    for (;;) {
        const int goalBefore = goal_.Time;
        SpreadArrivals();
        if (goal_.Time < goalBefore)
            journeys.push_back(TraceGoal());
        if (marked_.empty() || int(rounds_.size()) > window_.MostRides)
            return journeys;
        rounds_.emplace_back();
        ScanPatterns();
    }
}

int TRaptor::Enter(int layer, int station) const {
    while (layer < int(vias_.size()) && vias_[layer] == station)
        ++layer;
    return layer * stationCount_ + station;
}

void TRaptor::Arrive(int state, const TArrival& arrival) {
    if (arrival.Time >= std::min(bestArrival_[state], goal_.Time))
        return;
    bestArrival_[state] = arrival.Time;
    rounds_.back()[state] = arrival;
}

// Changes and walks after the arrivals of the last round.
void TRaptor::SpreadArrivals() {
    for (const int state : marked_)
        ready_[state] = {};
    marked_.clear();
    for (const auto& [state, arrival] : rounds_.back()) {
        const TNetStation& station = network_.Stations[StationOf(state)];
        const int change = rounds_.size() == 1 ? 0 : query_.ChangeMinutes(network_, StationOf(state));
        Offer(state, arrival.Time + change, arrival.Time, state);
        for (const TWalk& walk : window_.Backward ? station.WalksIn : station.WalksOut) {
            const int time = arrival.Time + query_.WalkMinutes(walk);
            Offer(Enter(LayerOf(state), walk.Station), time, time, state);
        }
    }
}

void TRaptor::Offer(int state, int ready, int arrivedAt, int previous) {
    if (ready < bestReady_[state]) {
        if (ready_[state].Time == kNever)
            marked_.push_back(state);
        bestReady_[state] = ready;
        ready_[state] = {ready, previous};
    }
    if (LayerOf(state) < int(vias_.size()))
        return;
    for (int access = 0; access < int(goals_.size()); ++access) {
        const int time = arrivedAt + goals_[access].Minutes;
        if (goals_[access].Station != StationOf(state) || time >= goal_.Time)
            continue;
        goal_ = {time, previous};
        goalAccess_ = access;
    }
}

void TRaptor::ScanPatterns() {
    std::vector<int> firstCalls(network_.Patterns.size(), kNever);
    for (const int state : marked_) {
        for (const TCallRef& ref : network_.Stations[StationOf(state)].Calls) {
            const int call = TPatternView(network_.Patterns[ref.Pattern], 0, window_.Backward).RealCall(ref.Call);
            firstCalls[ref.Pattern] = std::min(firstCalls[ref.Pattern], call);
        }
    }
    // Each day by itself, for a late trip of one day can be overtaken by an early one of the next.
    for (int step = 0; step <= window_.LastDay - window_.FirstDay; ++step) {
        const int day = window_.Backward ? window_.LastDay - step : window_.FirstDay + step;
        for (int pattern = 0; pattern < int(firstCalls.size()); ++pattern) {
            if (firstCalls[pattern] != kNever)
                Scan(pattern, day, firstCalls[pattern]);
        }
    }
}

void TRaptor::Scan(int pattern, int day, int firstCall) {
    const TPatternView view(network_.Patterns[pattern], day, window_.Backward);
    if (view.Arrival(view.TripCount() - 1, view.CallCount() - 1) < startTime_)
        return;
    const int layers = int(vias_.size()) + 1;
    std::vector<TSeat> seats(layers);
    for (int call = firstCall; call < view.CallCount() && view.Arrival(0, call) < goal_.Time; ++call) {
        const int station = view.Station(call);
        if (call > 0 && !query_.LineAllowed[view.LineInto(call)])
            seats.assign(layers, {});
        for (int layer = layers - 1; layer >= 0; --layer) {
            const TSeat seat = seats[layer];
            if (seat.Trip == kNone)
                continue;
            const int state = Enter(layer, station);
            if (view.CanAlight(call)) {
                const auto [from, to] = std::minmax({view.RealCall(seat.Call), view.RealCall(call)});
                Arrive(
                    state,
                    {view.Arrival(seat.Trip, call), {pattern, view.RealTrip(seat.Trip), day, from, to}, seat.Previous});
            }
            // A via is also passed by staying on a train that calls there.
            TSeat& onward = seats[LayerOf(state)];
            if (!query_.ChangeAtVias && (onward.Trip == kNone || seat.Trip < onward.Trip))
                onward = seat;
        }
        if (!view.CanBoard(call))
            continue;
        for (int layer = 0; layer < layers; ++layer) {
            const TReady& ready = ready_[layer * stationCount_ + station];
            if (ready.Time == kNever)
                continue;
            if (const TArrival* before = ChangingFrom(station, ready))
                BoardByRules(view, pattern, day, call, *before, ready, seats[layer]);
            else
                Board(view, day, call, ready, seats[layer]);
        }
    }
}

// Boarding the same trip further on is preferred too: it avoids riding out and back to meet a train.
void TRaptor::Board(const TPatternView& view, int day, int call, const TReady& ready, TSeat& seat) const {
    const int end = seat.Trip == kNone ? view.TripCount() : seat.Trip + 1;
    if (view.Departure(end - 1, call) < ready.Time)
        return;
    const auto trips = std::views::iota(0, end);
    int trip = *std::ranges::partition_point(trips, [&](int each) { return view.Departure(each, call) < ready.Time; });
    const std::vector<bool>& running = running_[day - window_.FirstDay];
    while (trip < end && !running[view.Service(trip)])
        ++trip;
    if (trip < end)
        seat = {trip, call, ready.Previous};
}

// The ride that a change at a station where the feed has rules for changes comes from; nothing for a walk or a start.
const TRaptor::TArrival* TRaptor::ChangingFrom(int station, const TReady& ready) const {
    if (!network_.ChangeRules.AnyAt(station) || rounds_.size() < 3 || StationOf(ready.Previous) != station)
        return nullptr;
    return &rounds_[rounds_.size() - 2].at(ready.Previous);
}

// As Board, where the feed may rule a change out or give it its own time.
void TRaptor::BoardByRules(const TPatternView& view, int pattern, int day, int call, const TArrival& before,
                           const TReady& ready, TSeat& seat) const {
    const int end = seat.Trip == kNone ? view.TripCount() : seat.Trip + 1;
    const auto trips = std::views::iota(0, end);
    const std::vector<bool>& running = running_[day - window_.FirstDay];
    const TRide& ride = before.Ride;
    const int station = view.Station(call);
    for (int trip =
             *std::ranges::partition_point(trips, [&](int each) { return view.Departure(each, call) < before.Time; });
         trip < end; ++trip) {
        if (!running[view.Service(trip)])
            continue;
        // Rules run forward in time; in a backward search the ride before is the later one.
        const int realTrip = view.RealTrip(trip);
        const bool sameDay = ride.Day == day;
        std::optional<int> rule = window_.Backward
                                      ? network_.ChangeRules.Between(station, pattern, realTrip, view.RealCall(call),
                                                                     ride.Pattern, ride.Trip, ride.From)
                                      : network_.ChangeRules.Between(station, ride.Pattern, ride.Trip, ride.To, pattern,
                                                                     realTrip, view.RealCall(call));
        if (rule && *rule != TChangeRules::kNoChange && !sameDay)
            rule.reset();
        if (rule == TChangeRules::kNoChange)
            continue;
        const int earliest = rule ? before.Time + *rule : ready.Time;
        if (view.Departure(trip, call) >= earliest) {
            seat = {trip, call, ready.Previous};
            return;
        }
    }
}

TJourney TRaptor::TraceGoal() const {
    TJourney journey;
    int previous = goal_.Previous;
    for (size_t round = rounds_.size(); round-- > 0;) {
        const TArrival& arrival = rounds_[round].at(previous);
        if (round > 0)
            journey.Rides.push_back(arrival.Ride);
        previous = arrival.Previous;
    }
    if (window_.Backward) {
        journey = {goalAccess_, previous, journey.Rides, -goal_.Time, window_.Time};
    } else {
        journey = {previous, goalAccess_, {journey.Rides.rbegin(), journey.Rides.rend()}, window_.Time, goal_.Time};
    }
    if (!journey.Rides.empty())
        SetTimes(network_, query_, journey);
    return journey;
}

} // namespace

std::vector<TJourney> BestJourneys(const TNetwork& network, const TQuery& query, const TSearchWindow& window) {
    return TRaptor(network, query, window).Run();
}

} // namespace norvel::localserver
