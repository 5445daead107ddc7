#include "localserver/routing/Raptor.h"

#include "localserver/network/Parallel.h"
#include "localserver/routing/PatternView.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ranges>
#include <tuple>

namespace norvel::localserver {
namespace {

constexpr int kNever = INT_MAX / 2;
constexpr int kNone = -1;
constexpr int kNothingRefused = INT_MIN / 2;

// A state is a station together with the number of vias passed so far, its layer.
class TRaptor {
public:
    TRaptor(const TNetwork& network, const TQuery& query, const TSearchWindow& window);
    std::vector<TJourney> Run();
    // Reach is told and taken only where each station has one state and every change is the station's own; walks
    // that take times of their own between places make each place ready by itself, and those times count too.
    bool CanTellReach() const { return vias_.empty() && network_.ChangeRules.Empty(); }
    void TellReach(std::vector<int>& reach) const;

private:
    // How a state was reached in a round.
    struct TArrival {
        int Time = kNever;
        TRide Ride;
        int Previous = kNone; // the place of the arrival in the round before; in round 0 the index of the access
    };
    // From when a state can be boarded at, and after which arrival of the last round.
    struct TReady {
        int Time = kNever;
        int Previous = kNone;
        bool Walked = false; // from another station, so that it may only chase a trip
    };
    // What the last round made ready at a state, at one of its places or at all (kAnyPlace): each that it offered,
    // beside the soonest, for a walk can only chase some trips that a later one catches.
    struct TOffer {
        int Time = kNever;
        int Previous = kNone;
        int Place = TWalk::kAnyPlace;
        bool Walked = false;
    };
    // The trip that a layer is riding while a pattern is scanned.
    struct TSeat {
        int Trip = kNone;
        int Call = 0;
        int Previous = kNone;
    };
    // A round's arrivals, in the order of their states once the round is over.
    using TRound = std::vector<std::pair<int, TArrival>>;
    // By pattern, the first and the last calls where a marked state can board a trip, and those where it can board
    // one of the trips of the day of the search's time.
    struct TPatternCalls {
        int First = kNever;
        int Last = 0;
        int FirstOnDay = kNever;
        int LastOnDay = 0;
    };
    // A pattern to scan on a day.
    struct TScanItem {
        int Pattern = 0;
        int Day = 0;
        int FirstCall = 0;
        int LastCall = 0; // past it, no trip is boarded
    };
    // What a share of a round's scans found, in the order that they found it; and the seats they used. An arrival
    // no sooner than one the share found before at its state, where no rules apply, would arrive in vain, so while
    // the share is scanned, Soonest holds by state the time of the soonest such arrival that it found.
    struct TScanShare {
        TRound Arrivals;
        std::vector<TSeat> Seats;
        int* Soonest = nullptr;
    };
    // A ride's arrival at a station where the feed has rules for changes. A later arrival can make changes that an
    // earlier one cannot, so each that no other outdoes is kept.
    struct TKept {
        int Time = 0;
        int Soonest = 0;    // no trip can be boarded sooner after it
        int Ready = kNever; // from when any trip can be boarded; kNever where rules decide
        std::pair<int, int> Stops;
        bool OfTrips = false;

        // Whether every boarding that `other` allows is allowed after this, as soon or sooner.
        bool Outdoes(const TKept& other) const {
            return Ready <= other.Soonest || (!OfTrips && !other.OfTrips && Stops == other.Stops && Time <= other.Time);
        }
    };

    // Most searches have no vias, and so only states of layer 0, which need no division.
    int StationOf(int state) const { return state < stationCount_ ? state : state % stationCount_; }
    int LayerOf(int state) const { return state < stationCount_ ? 0 : state / stationCount_; }
    int Enter(int layer, int station) const;
    void Arrive(int state, const TArrival& arrival);
    void ArriveByRules(int state, const TArrival& arrival);
    // The place of its station that a ride arrives at: where it ends (in a backward search, where it begins).
    int PlaceOf(const TRide& ride) const {
        return network_.Patterns[ride.Pattern].Calls[window_.Backward ? ride.From : ride.To].Place;
    }
    // The most minutes that a walk from a state's station (in a backward search, to it) saves for leaving from one of
    // its places rather than another: an arrival at a place that is later than the station's soonest by as much or
    // more walks nowhere sooner.
    int PlaceGain(int state) const {
        if (!byPlace_)
            return 0;
        const TSearchIndex& index = network_.SearchIndex;
        return (window_.Backward ? index.WalkGainsIn : index.WalkGainsOut)[StationOf(state)];
    }
    // Whether a ride that arrives at `call` of `pattern` at `time` would be the soonest at that place of the state,
    // soon enough to walk on sooner from there.
    bool SoonerAtPlace(int state, int pattern, int call, int time) const {
        const int gain = PlaceGain(state);
        return gain > 0 && time < bestArrival_[state] + gain &&
               time < bestPlaceArrival_[PlaceSlot(state, network_.Patterns[pattern].Calls[call].Place)];
    }
    bool SoonestAtPlace(int state, const TArrival& arrival);
    TChangeRules::TSide RulesAfter(const TRide& ride) const;
    void EndRound();
    const TArrival& ArrivalIn(size_t round, int index) const { return rounds_[round][index].second; }
    void SpreadArrivals();
    void Mark(int state) {
        marked_.push_back(state);
        markedBits_[unsigned(state) / 64] |= uint64_t(1) << (unsigned(state) % 64);
    }
    bool IsMarked(int state) const { return markedBits_[unsigned(state) / 64] >> (unsigned(state) % 64) & 1; }
    void Offer(int state, int ready, int arrivedAt, int previous, bool walked);
    bool Readies(int state, int ready, int best, int thisRound) const;
    void NoteRefused(int state, int departure) const;
    void KeepOffer(int state, const TOffer& offer);
    // The walk from a station to each place of another, after an arrival at the place `known` of the one (in a
    // backward search, before a departure from it); kNever where the feed rules it out.
    int WalkedAt(const TWalk& walk, int known, int place, int time) const;
    void Walk(int state, const TWalk& walk, int known, const TArrival& arrival, int previous);
    int PlacesOf(int station) const {
        return network_.SearchIndex.PlaceStart[station + 1] - network_.SearchIndex.PlaceStart[station];
    }
    int PlaceSlot(int state, int place) const {
        return LayerOf(state) * placeCount_ + network_.SearchIndex.PlaceStart[StationOf(state)] + place;
    }
    // When a call can be boarded after what the last round made ready at its station, or at its place there.
    TReady ReadyAt(int state, int pattern, int call) const {
        return byPlace_ && PlacesOf(StationOf(state)) > 1 ? ReadyAtPlace(state, pattern, call) : ready_[state];
    }
    TReady ReadyAtPlace(int state, int pattern, int call) const;
    int SoonestReady(int state) const;
    bool RidesOnAsSoon(const TRide& ride, int station, int time) const;
    template <bool kMirrored>
    bool CalledWhereWalkBegan(const TPatternView<kMirrored>& view, int trip, int call, int station, int time) const;
    template <bool kMirrored>
    bool WalkOnlyChases(const TPatternView<kMirrored>& view, int pattern, int trip, int call,
                        const TReady& ready) const;
    template <bool kMirrored>
    int FirstToBoard(const TPatternView<kMirrored>& view, int pattern, int day, int call, const TReady& ready, int end,
                     int near) const;
    void ReachGoal(int state, int arrivedAt, int previous);
    void ScanPatterns();
    template <bool kMirrored>
    void ScanAll();
    void ScanShare(size_t first, size_t end, TScanShare* share);
    template <bool kMirrored>
    void ScanItem(const TScanItem& item, TScanShare* share, std::vector<TSeat>& seats);
    // With kRules, the feed has rules for changes; with kVias, the query has vias. Without a share, what a scan finds
    // arrives at once; with one, it is only gathered there, as far as what arrived before the round leaves it of
    // interest.
    template <bool kMirrored, bool kRules, bool kVias>
    void Scan(const TScanItem& item, TScanShare* share, std::vector<TSeat>& layerSeats);
    template <bool kMirrored>
    void Board(const TPatternView<kMirrored>& view, int pattern, int day, int call, int state, const TReady& ready,
               TSeat& seat) const;
    template <bool kMirrored>
    void BoardByRules(const TPatternView<kMirrored>& view, int pattern, int day, int call, const TReady& ready,
                      TSeat& seat) const;
    TJourney TraceGoal() const;
    // Whether a search the other way showed that a state needed at `time` cannot be reached by then.
    bool OutOfReach(int state, int time) const { return reach_ && (*reach_)[StationOf(state)] > -time; }
    // Whether a state at `time` cannot lead to the goal sooner than it is reached already, or than the bound.
    bool NoGain(int state, int time) const {
        return time + (window_.Least ? (*window_.Least)[StationOf(state)] : 0) >= goal_.Time;
    }

    // What a search works on. Each thread keeps it when a search ends, for the next one, which so finds its room
    // made already.
    struct TState {
        std::vector<std::vector<char>> Running;
        std::vector<TRound> Rounds;
        std::vector<TRound> SpareRounds;
        std::vector<int> Slots;
        std::vector<TPatternCalls> PatternCalls;
        std::vector<int> Scanned;
        std::vector<TScanItem> Items;
        std::vector<TScanShare> Shares;
        std::vector<uint64_t> ToScan;
        std::vector<TSeat> Seats;
        std::vector<int> BestArrival;
        std::vector<int> BestReady;
        std::vector<TReady> Ready;
        std::vector<int> Marked;
        std::vector<uint64_t> MarkedBits;
        std::vector<std::vector<TKept>> Kept;
        std::vector<std::vector<TReady>> RuledOut;
        std::vector<std::vector<TOffer>> Offers;
        std::vector<int> Refused;
    };
    // A state taken from those that the thread keeps, or made where it keeps none, and given back at the end.
    class TLease {
    public:
        TLease();
        ~TLease();
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        TState& State() { return *state_; }

    private:
        static std::vector<std::unique_ptr<TState>>& Kept();
        std::unique_ptr<TState> state_;
    };
    void NewRound();

    const TNetwork& network_;
    const TQuery& query_;
    const TSearchWindow window_;
    const std::vector<TAccess>& starts_;
    const std::vector<TAccess>& goals_;
    const int stationCount_;
    const int startTime_;
    const int mainDay_; // of the search's time, within the search's days
    // The query's lines as bytes, which the scan reads at every call.
    const std::vector<char> lineAllowed_;
    std::vector<int> vias_;
    TLease lease_;
    std::vector<std::vector<char>>& running_; // day, service
    std::vector<TRound>& rounds_;
    std::vector<int>& slots_; // where a state stands in the last round
    std::vector<TPatternCalls>& patternCalls_;
    std::vector<int>& scanned_;
    std::vector<TScanItem>& items_;
    std::vector<TScanShare>& shares_;
    std::vector<uint64_t>& toScan_; // the patterns to scan, until they are in scanned_
    std::vector<TSeat>& seats_;
    std::vector<int>& bestArrival_;
    std::vector<int>& bestReady_;
    std::vector<TReady>& ready_; // only what the last round improved; where rules apply, only what they do not decide
    std::vector<int>& marked_;
    std::vector<uint64_t>& markedBits_;          // the states of marked_, which the scan looks up at every call
    const bool rules_;                           // whether the feed has rules for changes
    std::vector<std::vector<TKept>>& kept_;      // by state, where rules apply
    std::vector<std::vector<TReady>>& ruledOut_; // what the last round made ready where rules decide the boardings
    std::vector<std::vector<TOffer>>& offers_;   // by state, what the last round offered where it made it ready
    // By state, the latest departure of a trip that a readiness there was refused for, as only chasing it, and that
    // was not boarded instead: a readiness no sooner than the soonest, from a later round, may still catch it.
    std::vector<int>& refused_;
    // Where walks take their own time to each place of a station: what the last round made ready at each place.
    const bool byPlace_;
    int placeCount_ = 0;
    std::vector<TReady> placeReady_;
    std::vector<int> bestPlaceReady_;
    // The soonest arrival of a ride at each place: a walk from one place may be shorter than from that where the
    // station is reached first, so a later arrival at it is kept too, and a round then has several of one state.
    std::vector<int> bestPlaceArrival_;
    bool severalOfAState_ = false;
    TReady goal_;
    int goalAccess_ = 0;
    const std::vector<int>* reach_ = nullptr;
};

TRaptor::TRaptor(const TNetwork& network, const TQuery& query, const TSearchWindow& window)
    : network_(network), query_(query), window_(window), starts_(window.Backward ? query.Destinations : query.Origins),
      goals_(window.Backward ? query.Origins : query.Destinations), stationCount_(int(network.Stations.size())),
      startTime_(window.Backward ? -window.Time : window.Time),
      mainDay_(std::clamp(int(std::floor(double(window.Time) / kMinutesPerDay)), window.FirstDay, window.LastDay)),
      lineAllowed_(query.LineAllowed.begin(), query.LineAllowed.end()), vias_(query.Vias),
      running_(lease_.State().Running), rounds_(lease_.State().Rounds), slots_(lease_.State().Slots),
      patternCalls_(lease_.State().PatternCalls), scanned_(lease_.State().Scanned), items_(lease_.State().Items),
      shares_(lease_.State().Shares), toScan_(lease_.State().ToScan), seats_(lease_.State().Seats),
      bestArrival_(lease_.State().BestArrival), bestReady_(lease_.State().BestReady), ready_(lease_.State().Ready),
      marked_(lease_.State().Marked), markedBits_(lease_.State().MarkedBits), rules_(!network.ChangeRules.Empty()),
      kept_(lease_.State().Kept), ruledOut_(lease_.State().RuledOut), offers_(lease_.State().Offers),
      refused_(lease_.State().Refused), byPlace_(network.ChangeRules.WalksByStop()) {
    if (window.Backward)
        std::ranges::reverse(vias_);
    running_.resize(window.LastDay - window.FirstDay + 1);
    for (int day = window.FirstDay; day <= window.LastDay; ++day) {
        const std::vector<bool> running = network.Calendar.RunningOn(query.Date.addDays(day));
        running_[day - window.FirstDay].assign(running.begin(), running.end());
    }
    // What a search before left behind is cleared, keeping its room.
    TState& state = lease_.State();
    for (TRound& round : state.Rounds) {
        round.clear();
        state.SpareRounds.push_back(std::move(round));
    }
    state.Rounds.clear();
    scanned_.clear();
    items_.clear();
    // Only the states marked last hold offers still.
    for (const int each : marked_) {
        if (size_t(each) < offers_.size())
            offers_[each].clear();
    }
    marked_.clear();
    const size_t states = stationCount_ * (vias_.size() + 1);
    bestArrival_.assign(states, kNever);
    bestReady_.assign(states, kNever);
    ready_.assign(states, {});
    refused_.assign(states, kNothingRefused);
    markedBits_.assign((states + 63) / 64, 0);
    slots_.assign(states, kNone);
    offers_.resize(states);
    if (rules_) {
        kept_.resize(states);
        ruledOut_.resize(states);
        for (size_t each = 0; each < states; ++each) {
            kept_[each].clear();
            ruledOut_[each].clear();
        }
    }
    if (byPlace_) {
        placeCount_ = network.SearchIndex.PlaceStart.back();
        placeReady_.resize(placeCount_ * (vias_.size() + 1));
        bestPlaceReady_.assign(placeReady_.size(), kNever);
        bestPlaceArrival_.assign(placeReady_.size(), kNever);
    }
    if (window.Bound)
        goal_.Time = window.Backward ? -*window.Bound : *window.Bound;
    patternCalls_.assign(network.Patterns.size(), {});
    toScan_.assign((network.Patterns.size() + 63) / 64, 0);
    if (window.Reach && CanTellReach())
        reach_ = window.Reach;
}

std::vector<std::unique_ptr<TRaptor::TState>>& TRaptor::TLease::Kept() {
    static thread_local std::vector<std::unique_ptr<TState>> kept;
    return kept;
}

TRaptor::TLease::TLease() {
    std::vector<std::unique_ptr<TState>>& kept = Kept();
    if (kept.empty()) {
        state_ = std::make_unique<TState>();
    } else {
        state_ = std::move(kept.back());
        kept.pop_back();
    }
}

TRaptor::TLease::~TLease() {
    Kept().push_back(std::move(state_));
}

void TRaptor::NewRound() {
    std::vector<TRound>& spare = lease_.State().SpareRounds;
    if (spare.empty()) {
        rounds_.emplace_back();
        return;
    }
    rounds_.push_back(std::move(spare.back()));
    spare.pop_back();
}

// What was neither reached nor made ready was left out only for being unable to reach the goal sooner than it was
// reached at that moment.
void TRaptor::TellReach(std::vector<int>& reach) const {
    reach.resize(stationCount_);
    for (int station = 0; station < stationCount_; ++station) {
        const int least = window_.Least ? (*window_.Least)[station] : 0;
        reach[station] = std::min({bestArrival_[station], bestReady_[station], goal_.Time - least});
        if (byPlace_) {
            for (int place = 0; place < PlacesOf(station); ++place)
                reach[station] = std::min(reach[station], bestPlaceReady_[PlaceSlot(station, place)]);
        }
    }
}

std::vector<TJourney> TRaptor::Run() {
    std::vector<TJourney> journeys;
    NewRound();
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
        NewRound();
        ScanPatterns();
    }
}

int TRaptor::Enter(int layer, int station) const {
    while (layer < int(vias_.size()) && vias_[layer] == station)
        ++layer;
    return layer * stationCount_ + station;
}

void TRaptor::Arrive(int state, const TArrival& arrival) {
    if (NoGain(state, arrival.Time) || OutOfReach(state, arrival.Time))
        return;
    const bool soonest = arrival.Time < bestArrival_[state];
    if (!SoonestAtPlace(state, arrival) && !soonest)
        return;
    TRound& round = rounds_.back();
    // The arrival that the state holds in the round gives way to a sooner one, unless it is the soonest at another
    // place of the station, from which walks may be shorter; an arrival that is the soonest only at its place walks on.
    if (soonest && slots_[state] != kNone &&
        (rounds_.size() == 1 || round[slots_[state]].second.Time >= arrival.Time + PlaceGain(state) ||
         PlaceOf(round[slots_[state]].second.Ride) == PlaceOf(arrival.Ride))) {
        round[slots_[state]].second = arrival;
    } else {
        severalOfAState_ = severalOfAState_ || !soonest || slots_[state] != kNone;
        if (soonest)
            slots_[state] = int(round.size());
        round.emplace_back(state, arrival);
    }
    if (soonest)
        bestArrival_[state] = arrival.Time;
}

bool TRaptor::SoonestAtPlace(int state, const TArrival& arrival) {
    const int gain = PlaceGain(state);
    if (gain == 0 || rounds_.size() == 1 || arrival.Time >= bestArrival_[state] + gain)
        return false;
    int& best = bestPlaceArrival_[PlaceSlot(state, PlaceOf(arrival.Ride))];
    if (arrival.Time >= best)
        return false;
    best = arrival.Time;
    return true;
}

// Where rules apply, the arrivals are kept by whether another outdoes them rather than by their time alone. What
// can board any trip from a time makes ready only then, so bestReady_ there holds only such readiness.
void TRaptor::ArriveByRules(int state, const TArrival& arrival) {
    const int station = StationOf(state);
    const TChangeRules::TSide side = RulesAfter(arrival.Ride);
    const int change = query_.ChangeMinutes(network_, station);
    TKept kept{arrival.Time, arrival.Time + change, arrival.Time + change, side.Stops, side.OfTrips};
    if (side.Any) {
        int shortest = std::min(change, side.ShortestOfTrips);
        if (side.ShortestOfStops != TChangeRules::kNoMinutes)
            shortest = std::min(
                shortest, *query_.ChangeMinutes(network_, station, TChangeRules::TRule{side.ShortestOfStops, false}));
        kept.Soonest = arrival.Time + shortest;
        kept.Ready = kNever;
    }
    std::vector<TKept>& all = kept_[state];
    const bool outdone = bestReady_[state] <= kept.Soonest ||
                         std::ranges::any_of(all, [&](const TKept& each) { return each.Outdoes(kept); });
    // An arrival that boards nothing sooner than another still reaches the goal and walks on sooner where it comes
    // first, or where it is the first at its place of the station.
    if (!SoonestAtPlace(state, arrival) && outdone && arrival.Time >= bestArrival_[state])
        return;
    if (!outdone) {
        std::erase_if(all, [&](const TKept& each) { return kept.Outdoes(each); });
        all.push_back(kept);
    }
    bestArrival_[state] = std::min(bestArrival_[state], arrival.Time);
    rounds_.back().emplace_back(state, arrival);
}

// The rules for changes after a ride; in a backward search, those for changes onto it.
TChangeRules::TSide TRaptor::RulesAfter(const TRide& ride) const {
    return window_.Backward ? network_.ChangeRules.Side(ride.Pattern, ride.Trip, ride.From, true)
                            : network_.ChangeRules.Side(ride.Pattern, ride.Trip, ride.To, false);
}

void TRaptor::EndRound() {
    TRound& round = rounds_.back();
    for (const auto& [state, arrival] : round)
        slots_[state] = kNone;
    // Only where rules apply, or where an arrival was kept for its place, can a state have several in a round.
    if (!rules_ && !std::exchange(severalOfAState_, false)) {
        std::ranges::sort(round, {}, &TRound::value_type::first);
        return;
    }
    // Arrivals of a state at one time stay in the order they were found in, so that which of them a journey takes
    // does not depend on what else the round holds, such as the states that a search leaves out.
    std::ranges::stable_sort(round, [](const TRound::value_type& one, const TRound::value_type& other) {
        return std::tie(one.first, one.second.Time) < std::tie(other.first, other.second.Time);
    });
}

// Changes and walks after the arrivals of the last round.
void TRaptor::SpreadArrivals() {
    EndRound();
    for (const int state : marked_) {
        ready_[state] = {};
        markedBits_[state / 64] = 0;
        offers_[state].clear();
        if (rules_)
            ruledOut_[state].clear();
        if (byPlace_) {
            for (int place = 0; place < PlacesOf(StationOf(state)); ++place)
                placeReady_[PlaceSlot(state, place)] = {};
        }
    }
    marked_.clear();
    const TRound& round = rounds_.back();
    for (int index = 0; index < int(round.size()); ++index) {
        const auto& [state, arrival] = round[index];
        const TNetStation& station = network_.Stations[StationOf(state)];
        if (rules_ && rounds_.size() > 1 && network_.ChangeRules.AnyAt(StationOf(state)) &&
            RulesAfter(arrival.Ride).Any) {
            // Which trips it can change to, and when, is for the rules to say as each is boarded.
            if (!NoGain(state, arrival.Time)) {
                if (!IsMarked(state))
                    Mark(state);
                ruledOut_[state].push_back({arrival.Time, index});
            }
            ReachGoal(state, arrival.Time, index);
        } else {
            const int change = rounds_.size() == 1 ? 0 : query_.ChangeMinutes(network_, StationOf(state));
            Offer(state, arrival.Time + change, arrival.Time, index, false);
        }
        // A walk leaves from the place where the ride ended (in a backward search, reaches the one where it began).
        const std::vector<TWalk>& walks = window_.Backward ? station.WalksIn : station.WalksOut;
        if (walks.empty())
            continue;
        const int known = rounds_.size() == 1 ? TWalk::kAnyPlace
                                              : network_.Patterns[arrival.Ride.Pattern]
                                                    .Calls[window_.Backward ? arrival.Ride.From : arrival.Ride.To]
                                                    .Place;
        for (const TWalk& walk : walks)
            Walk(Enter(LayerOf(state), walk.Station), walk, known, arrival, index);
    }
}

int TRaptor::WalkedAt(const TWalk& walk, int known, int place, int time) const {
    const int minutes = window_.Backward ? walk.MinutesAt(place, known) : walk.MinutesAt(known, place);
    return minutes == TWalk::kNoWalk ? kNever : time + std::max(1, minutes + query_.Margin);
}

// Where the walk reaches the places of a station at different times, each place is ready from its own.
void TRaptor::Walk(int state, const TWalk& walk, int known, const TArrival& arrival, int previous) {
    const bool byPlace = byPlace_ && !walk.ByPlace.empty() && PlacesOf(walk.Station) > 1;
    const int soonest = WalkedAt(walk, known, TWalk::kAnyPlace, arrival.Time);
    if (soonest == kNever || (rounds_.size() > 1 && RidesOnAsSoon(arrival.Ride, walk.Station, soonest)))
        return;
    if (!byPlace)
        return Offer(state, soonest, soonest, previous, true);
    for (int place = 0; place < PlacesOf(walk.Station); ++place) {
        const int ready = WalkedAt(walk, known, place, arrival.Time);
        const int slot = PlaceSlot(state, place);
        if (Readies(state, ready, bestPlaceReady_[slot], placeReady_[slot].Time)) {
            if (!IsMarked(state))
                Mark(state);
            bestPlaceReady_[slot] = std::min(bestPlaceReady_[slot], ready);
            placeReady_[slot] = {ready, previous, true};
        }
        KeepOffer(state, {ready, previous, place, true});
    }
    ReachGoal(state, soonest, previous);
}

// No boarding at the state is sooner than this.
int TRaptor::SoonestReady(int state) const {
    int soonest = ready_[state].Time;
    if (byPlace_) {
        for (int place = 0; place < PlacesOf(StationOf(state)); ++place)
            soonest = std::min(soonest, placeReady_[PlaceSlot(state, place)].Time);
    }
    if (rules_) {
        for (const TReady& each : ruledOut_[state])
            soonest = std::min(soonest, each.Time);
    }
    return soonest;
}

TRaptor::TReady TRaptor::ReadyAtPlace(int state, int pattern, int call) const {
    const TReady& atPlace = placeReady_[PlaceSlot(state, network_.Patterns[pattern].Calls[call].Place)];
    return atPlace.Time < ready_[state].Time ? atPlace : ready_[state];
}

// Whether the vehicle of `ride` goes on to `station`, on lines that the query allows, and is there as soon as a walk
// from where it was left: the walk would only get round the change there.
bool TRaptor::RidesOnAsSoon(const TRide& ride, int station, int time) const {
    const std::vector<TCall>& calls = network_.Patterns[ride.Pattern].Calls;
    // Only the calls until the vehicle is later than the walk matter.
    if (window_.Backward) {
        for (int call = ride.From - 1; call >= 0; --call) {
            if (!lineAllowed_[calls[call].Line] || -ride.TimeAt(network_, call).Departure > time)
                return false;
            if (calls[call].Station == station && calls[call].CanBoard)
                return true;
        }
        return false;
    }
    for (int call = ride.To + 1; call < int(calls.size()); ++call) {
        if (!lineAllowed_[calls[call - 1].Line] || ride.TimeAt(network_, call).Arrival > time)
            return false;
        if (calls[call].Station == station && calls[call].CanAlight)
            return true;
    }
    return false;
}

// Whether a trip that is boarded at `call` after a walk from `station` called there too, on lines that the query
// allows, no sooner than the traveller was there: the walk would only chase it.
template <bool kMirrored>
bool TRaptor::CalledWhereWalkBegan(const TPatternView<kMirrored>& view, int trip, int call, int station,
                                   int time) const {
    // Only the calls since the traveller was there matter.
    for (int earlier = call - 1; earlier >= 0; --earlier) {
        if (!lineAllowed_[view.LineInto(earlier + 1)] || view.Departure(trip, earlier) < time)
            return false;
        if (view.Station(earlier) == station && view.CanBoard(earlier))
            return true;
    }
    return false;
}

void TRaptor::Offer(int state, int ready, int arrivedAt, int previous, bool walked) {
    // A state that is ready no sooner than the goal is reached leads nowhere sooner.
    if (Readies(state, ready, bestReady_[state], ready_[state].Time)) {
        if (!IsMarked(state))
            Mark(state);
        bestReady_[state] = std::min(bestReady_[state], ready);
        ready_[state] = {ready, previous, walked};
        // It is tried for every trip from then on; where it is refused some, the scan tells so anew.
        refused_[state] = std::min(refused_[state], ready - 1);
    }
    KeepOffer(state, {ready, previous, TWalk::kAnyPlace, walked});
    ReachGoal(state, arrivedAt, previous);
}

// A readiness is of use where it is sooner than any before, or, no sooner than what refused a trip but still in time
// for it, sooner than what the round made ready there already. Either way, only where it can lead to the goal sooner.
bool TRaptor::Readies(int state, int ready, int best, int thisRound) const {
    return (ready < best || (ready <= refused_[state] && ready < thisRound)) && !NoGain(state, ready) &&
           !OutOfReach(state, ready);
}

// Only at a state that the round made ready, and only what could still lead to the goal sooner.
void TRaptor::KeepOffer(int state, const TOffer& offer) {
    if (IsMarked(state) && offer.Time != kNever && !NoGain(state, offer.Time) && !OutOfReach(state, offer.Time))
        offers_[state].push_back(offer);
}

void TRaptor::ReachGoal(int state, int arrivedAt, int previous) {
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

// A pattern is scanned from its first call at a marked state where a trip can be boarded until the last such call:
// before and after, no seat could be taken. On the day of the search's time, where most scans are, only the calls
// where one of that day's trips leaves after the state is ready count, and where there is none, it is not scanned
// that day. A trip's times never run backwards, so of the calls of one pattern at a station, the last (backward, the
// first) leaves latest; a pattern that calls at a station many times, as round a loop, is so told by few of them.
void TRaptor::ScanPatterns() {
    const TSearchIndex& index = network_.SearchIndex;
    const int shift = mainDay_ * kMinutesPerDay;
    for (const int state : marked_) {
        const int soonest = SoonestReady(state);
        const TStationCall* const end = index.CallsLast(StationOf(state));
        for (const TStationCall* ref = index.CallsFirst(StationOf(state)); ref != end; ref += ref->Later + 1) {
            const TStationCall* const runLast = ref + ref->Later;
            int first = kNever;
            int last = 0;
            int firstOnDay = kNever;
            if (!window_.Backward) {
                const TStationCall* from = ref;
                while (from <= runLast && !from->CanBoard)
                    ++from;
                if (from > runLast)
                    continue;
                const TStationCall* to = runLast;
                while (!to->CanBoard)
                    --to;
                first = from->Call;
                last = to->Call;
                for (const TStationCall* each = from; each <= to && firstOnDay == kNever; ++each) {
                    if (each->CanBoard && each->LastDeparture + shift >= soonest)
                        firstOnDay = each->Call;
                }
            } else {
                const TStationCall* from = runLast;
                while (from >= ref && !from->CanAlight)
                    --from;
                if (from < ref)
                    continue;
                const TStationCall* to = ref;
                while (!to->CanAlight)
                    ++to;
                first = from->FromEnd;
                last = to->FromEnd;
                for (const TStationCall* each = from; each >= to && firstOnDay == kNever; --each) {
                    if (each->CanAlight && -each->FirstArrival - shift >= soonest)
                        firstOnDay = each->FromEnd;
                }
            }
            TPatternCalls& calls = patternCalls_[ref->Pattern];
            if (calls.First == kNever) {
                toScan_[ref->Pattern / 64] |= uint64_t(1) << (ref->Pattern % 64);
                calls.Last = last;
            }
            calls.First = std::min(calls.First, first);
            calls.Last = std::max(calls.Last, last);
            if (firstOnDay == kNever)
                continue;
            if (calls.FirstOnDay == kNever)
                calls.LastOnDay = last;
            calls.FirstOnDay = std::min(calls.FirstOnDay, firstOnDay);
            calls.LastOnDay = std::max(calls.LastOnDay, last);
        }
    }
    // In the order of their numbers.
    for (size_t word = 0; word < toScan_.size(); ++word) {
        for (uint64_t bits = std::exchange(toScan_[word], 0); bits != 0; bits &= bits - 1)
            scanned_.push_back(int(word * 64) + std::countr_zero(bits));
    }
    if (window_.Backward)
        ScanAll<true>();
    else
        ScanAll<false>();
    for (const int pattern : scanned_)
        patternCalls_[pattern].First = patternCalls_[pattern].FirstOnDay = kNever;
    scanned_.clear();
}

// Each day by itself, for a late trip of one day can be overtaken by an early one of the next. A round with many
// patterns to scan is scanned in shares side by side: each share gathers its arrivals, and they then arrive share by
// share in the order of the scans, as they would have one scan after another. A share leaves out only what could not
// arrive then either, for what arrives within a round only ever makes a state harder to improve.
template <bool kMirrored>
void TRaptor::ScanAll() {
    // Nothing to do where the pattern's last time that day is before the start, or its first no sooner than the goal.
    items_.clear();
    for (int step = 0; step <= window_.LastDay - window_.FirstDay; ++step) {
        const int day = kMirrored ? window_.LastDay - step : window_.FirstDay + step;
        const int shift = day * kMinutesPerDay;
        for (const int pattern : scanned_) {
            const TPatternCalls& calls = patternCalls_[pattern];
            const TPatternSpan& span = network_.SearchIndex.Spans[pattern];
            if ((day == mainDay_ && calls.FirstOnDay == kNever) ||
                (kMirrored ? -span.FirstDeparture - shift : span.LastArrival + shift) < startTime_ ||
                (kMirrored ? -span.LastDeparture - shift : span.FirstArrival + shift) >= goal_.Time)
                continue;
            if (day == mainDay_)
                items_.push_back({pattern, day, calls.FirstOnDay, calls.LastOnDay});
            else
                items_.push_back({pattern, day, calls.First, calls.Last});
        }
    }
    // Fewer scans, or scans that no idle worker would share, are made here one after another.
    const TScanSharing& sharing = window_.Sharing;
    if (items_.size() < sharing.Least || items_.size() <= sharing.Each || TWorkers::Shared().Idle() == 0) {
        ScanShare(0, items_.size(), nullptr);
        return;
    }
    const size_t count = (items_.size() + sharing.Each - 1) / sharing.Each;
    if (shares_.size() < count)
        shares_.resize(count);
    ForEachInParallel(count, [&](size_t each) {
        TScanShare& share = shares_[each];
        share.Arrivals.clear();
        ScanShare(each * sharing.Each, std::min(items_.size(), (each + 1) * sharing.Each), &share);
    });
    for (size_t each = 0; each < count; ++each) {
        for (const auto& [state, arrival] : shares_[each].Arrivals) {
            if (rules_ && network_.ChangeRules.AnyAt(StationOf(state)))
                ArriveByRules(state, arrival);
            else
                Arrive(state, arrival);
        }
    }
}

void TRaptor::ScanShare(size_t first, size_t end, TScanShare* share) {
    // A thread scans one share at a time, so it keeps one Soonest for every share it scans, left all kNever.
    static thread_local std::vector<int> soonest;
    if (share) {
        const size_t states = size_t(stationCount_) * (vias_.size() + 1);
        if (soonest.size() < states)
            soonest.resize(states, kNever);
        share->Soonest = soonest.data();
    }
    std::vector<TSeat>& seats = share ? share->Seats : seats_;
    for (size_t i = first; i < end; ++i) {
        if (window_.Backward)
            ScanItem<true>(items_[i], share, seats);
        else
            ScanItem<false>(items_[i], share, seats);
    }
    if (share) {
        for (const auto& [state, arrival] : share->Arrivals)
            soonest[state] = kNever;
        share->Soonest = nullptr;
    }
}

template <bool kMirrored>
void TRaptor::ScanItem(const TScanItem& item, TScanShare* share, std::vector<TSeat>& seats) {
    if (rules_ && !vias_.empty())
        Scan<kMirrored, true, true>(item, share, seats);
    else if (rules_)
        Scan<kMirrored, true, false>(item, share, seats);
    else if (!vias_.empty())
        Scan<kMirrored, false, true>(item, share, seats);
    else
        Scan<kMirrored, false, false>(item, share, seats);
}

template <bool kMirrored, bool kRules, bool kVias>
void TRaptor::Scan(const TScanItem& item, TScanShare* share, std::vector<TSeat>& layerSeats) {
    const int pattern = item.Pattern;
    const int day = item.Day;
    const TPatternSpan& span = network_.SearchIndex.Spans[pattern];
    const TPatternView<kMirrored> view(network_.SearchIndex, span, network_.Patterns[pattern], day);
    // Without vias, there is one layer, and its seat is kept at hand.
    const int layers = kVias ? int(vias_.size()) + 1 : 1;
    TSeat single;
    if constexpr (kVias)
        layerSeats.assign(layers, {});
    TSeat* const seats = kVias ? layerSeats.data() : &single;
    // A trip's times never run backwards, and no trip of a pattern overtakes another: a seat whose arrival cannot
    // lead to the goal sooner than it is reached leads nowhere sooner further on either, for the least minutes to the
    // goal from a call are at most the least minutes of the ride on to a later one and those from there; it is left.
    // Once no seat is taken and no more calls can be boarded, the scan ends.
    const auto seated = [&] {
        return std::any_of(seats, seats + layers, [](const TSeat& seat) { return seat.Trip != kNone; });
    };
    for (int call = item.FirstCall; call < view.CallCount() && view.FirstArrival(call) < goal_.Time; ++call) {
        const int station = view.Station(call);
        if (call > 0 && !lineAllowed_[view.LineInto(call)])
            std::fill_n(seats, layers, TSeat{});
        if (call > item.LastCall && !seated())
            break;
        for (int layer = layers - 1; layer >= 0; --layer) {
            const TSeat seat = seats[layer];
            if (seat.Trip == kNone)
                continue;
            const int state = kVias ? Enter(layer, station) : station;
            if (view.CanAlight(call)) {
                const int time = view.Arrival(seat.Trip, call);
                if (NoGain(state, time)) {
                    seats[layer] = {};
                    continue;
                }
                const auto arrival = [&] {
                    const auto [from, to] = std::minmax({view.RealCall(seat.Call), view.RealCall(call)});
                    return TArrival{time, {pattern, view.RealTrip(seat.Trip), day, from, to}, seat.Previous};
                };
                if (kRules && network_.ChangeRules.AnyAt(station)) {
                    if (share)
                        share->Arrivals.emplace_back(state, arrival());
                    else
                        ArriveByRules(state, arrival());
                } else if (time < bestArrival_[state]) {
                    if (!share) {
                        Arrive(state, arrival());
                    } else if (time < share->Soonest[state] && !OutOfReach(state, time)) {
                        share->Soonest[state] = time;
                        share->Arrivals.emplace_back(state, arrival());
                    } else if (SoonerAtPlace(state, pattern, view.RealCall(call), time)) {
                        share->Arrivals.emplace_back(state, arrival());
                    }
                } else if (SoonerAtPlace(state, pattern, view.RealCall(call), time)) {
                    if (!share)
                        Arrive(state, arrival());
                    else if (!OutOfReach(state, time))
                        share->Arrivals.emplace_back(state, arrival());
                }
            }
            // A via is also passed by staying on a train that calls there.
            if constexpr (kVias) {
                TSeat& onward = seats[LayerOf(state)];
                if (!query_.ChangeAtVias && (onward.Trip == kNone || seat.Trip < onward.Trip))
                    onward = seat;
            }
        }
        if (!view.CanBoard(call))
            continue;
        for (int layer = 0; layer < layers; ++layer) {
            const int state = layer * stationCount_ + station;
            if (!IsMarked(state))
                continue;
            // Only where some trip leaves in time, and where a seat is taken, it does.
            const TReady ready = ReadyAt(state, pattern, view.RealCall(call));
            const TSeat& seat = seats[layer];
            if (ready.Time != kNever &&
                (seat.Trip == kNone ? view.LastDeparture(call) : view.Departure(seat.Trip, call)) >= ready.Time)
                Board(view, pattern, day, call, state, ready, seats[layer]);
            if constexpr (kRules) {
                for (const TReady& ready : ruledOut_[state])
                    BoardByRules(view, pattern, day, call, ready, seats[layer]);
            }
        }
    }
}

// Boarding the same trip further on is preferred too: it avoids riding out and back to meet a train. Some trip of
// those up to the seat's leaves in time.
template <bool kMirrored>
void TRaptor::Board(const TPatternView<kMirrored>& view, int pattern, int day, int call, int state, const TReady& ready,
                    TSeat& seat) const {
    const int end = seat.Trip == kNone ? view.TripCount() : seat.Trip + 1;
    int trip = view.FirstLeaving(call, ready.Time, end, seat.Trip);
    const std::vector<char>& running = running_[day - window_.FirstDay];
    while (trip < end && !running[view.Service(trip)])
        ++trip;
    if (trip == end || !WalkOnlyChases(view, pattern, trip, call, ready)) {
        if (trip < end)
            seat = {trip, call, ready.Previous};
        return;
    }
    // The walk that made the state ready soonest only chases that trip. Another that the round offered, a little
    // later, may catch it or one before the next that the soonest catches: the soonest alone would hide it.
    const int refused = trip;
    TReady chosen = ready;
    trip = FirstToBoard(view, pattern, day, call, ready, end, trip + 1);
    const int place = byPlace_ ? network_.Patterns[pattern].Calls[view.RealCall(call)].Place : TWalk::kAnyPlace;
    for (const TOffer& offer : offers_[state]) {
        if ((offer.Place != TWalk::kAnyPlace && offer.Place != place) || offer.Previous == ready.Previous)
            continue;
        const TReady other{offer.Time, offer.Previous, offer.Walked};
        if (const int each = FirstToBoard(view, pattern, day, call, other, trip, kNone); each < trip) {
            trip = each;
            chosen = other;
        }
    }
    // What none of them boards, a readiness of a later round may.
    if (trip > refused)
        NoteRefused(state, view.Departure(trip - 1, call));
    if (trip < end)
        seat = {trip, call, chosen.Previous};
}

// Scans side by side may tell it at once.
void TRaptor::NoteRefused(int state, int departure) const {
    std::atomic_ref<int> latest(refused_[state]);
    for (int known = latest.load(std::memory_order_relaxed);
         known < departure && !latest.compare_exchange_weak(known, departure, std::memory_order_relaxed);) {
    }
}

// The first trip before `end` that runs, leaves in time for `ready` and is not one that a walk to it only chases.
template <bool kMirrored>
int TRaptor::FirstToBoard(const TPatternView<kMirrored>& view, int pattern, int day, int call, const TReady& ready,
                          int end, int near) const {
    const std::vector<char>& running = running_[day - window_.FirstDay];
    int trip = near == kNone ? view.FirstLeaving(call, ready.Time, end, kNone) : near;
    while (trip < end && (!running[view.Service(trip)] || WalkOnlyChases(view, pattern, trip, call, ready)))
        ++trip;
    return trip;
}

// Whether the walk that made a state ready only chases a trip boarded there: the trip called where the walk began
// after the traveller was there, or the vehicle left where the walk began goes on to where it ends and is there as
// soon as the walk. Forward, the vehicle left is known when the walk is made, and tried then. Backward, it is the trip
// boarded here: the walk is timed from the stop where that trip is left, as forward, and the trip after the walk,
// known when the walk was made, is tried against the time that this one gets there, not against its own departure.
template <bool kMirrored>
bool TRaptor::WalkOnlyChases(const TPatternView<kMirrored>& view, int pattern, int trip, int call,
                             const TReady& ready) const {
    if (!ready.Walked)
        return false;
    const auto& [walkedFrom, before] = rounds_[rounds_.size() - 2][ready.Previous];
    const int from = StationOf(walkedFrom);
    const int station = view.Station(call);
    if (from == station)
        return false;
    if constexpr (!kMirrored) {
        return CalledWhereWalkBegan(view, trip, call, from, before.Time);
    } else {
        const std::vector<TWalk>& walks = network_.Stations[station].WalksOut;
        const auto walk = std::ranges::find(walks, from, &TWalk::Station);
        const int departure = view.Departure(trip, call);
        if (walk != walks.end()) {
            const int place = network_.Patterns[pattern].Calls[view.RealCall(call)].Place;
            const int minutes = walk->MinutesAt(place, TWalk::kAnyPlace);
            if (minutes != TWalk::kNoWalk &&
                CalledWhereWalkBegan(view, trip, call, from, departure - std::max(1, minutes + query_.Margin)))
                return true;
        }
        return rounds_.size() > 2 && RidesOnAsSoon(before.Ride, station, departure);
    }
}

// As Board after a ride whose changes the feed's rules decide: they may rule a change out or give it its own time.
template <bool kMirrored>
void TRaptor::BoardByRules(const TPatternView<kMirrored>& view, int pattern, int day, int call, const TReady& ready,
                           TSeat& seat) const {
    const TArrival& before = ArrivalIn(rounds_.size() - 2, ready.Previous);
    const int end = seat.Trip == kNone ? view.TripCount() : seat.Trip + 1;
    const auto trips = std::views::iota(0, end);
    const std::vector<char>& running = running_[day - window_.FirstDay];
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
        const std::optional<TChangeRules::TRule> rule =
            window_.Backward ? network_.ChangeRules.Between(pattern, realTrip, view.RealCall(call), ride.Pattern,
                                                            ride.Trip, ride.From, sameDay)
                             : network_.ChangeRules.Between(ride.Pattern, ride.Trip, ride.To, pattern, realTrip,
                                                            view.RealCall(call), sameDay);
        const std::optional<int> minutes = query_.ChangeMinutes(network_, station, rule);
        if (minutes && view.Departure(trip, call) >= before.Time + *minutes) {
            seat = {trip, call, ready.Previous};
            return;
        }
    }
}

TJourney TRaptor::TraceGoal() const {
    TJourney journey;
    int previous = goal_.Previous;
    for (size_t round = rounds_.size(); round-- > 0;) {
        const TArrival& arrival = ArrivalIn(round, previous);
        if (round > 0)
            journey.Rides.push_back(arrival.Ride);
        previous = arrival.Previous;
    }
    if (window_.Backward) {
        journey = {goalAccess_, previous, journey.Rides, -goal_.Time, window_.Time};
    } else {
        journey = {previous, goalAccess_, {journey.Rides.rbegin(), journey.Rides.rend()}, window_.Time, goal_.Time};
    }
    if (!journey.Rides.empty()) {
        StaySeated(network_, query_, journey.Rides);
        SetTimes(network_, query_, journey);
    }
    return journey;
}

} // namespace

std::vector<TJourney> BestJourneys(const TNetwork& network, const TQuery& query, const TSearchWindow& window,
                                   std::vector<int>* reach) {
    TRaptor raptor(network, query, window);
    std::vector<TJourney> journeys = raptor.Run();
    if (reach) {
        reach->clear();
        if (raptor.CanTellReach())
            raptor.TellReach(*reach);
    }
    return journeys;
}

} // namespace norvel::localserver
