#include "localserver/routing/Planner.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <tuple>
#include <utility>

#include "foundation/calendar/Dates.h"
#include "localserver/network/Parallel.h"
#include "localserver/network/TripTable.h"
#include "localserver/routing/LeastMinutes.h"
#include "localserver/routing/Raptor.h"
#include "localserver/routing/Retiming.h"

namespace norvel::localserver {
namespace {

// Last trains arrive before the first ones of the next morning leave.
constexpr int kEndOfServiceDay = 28 * 60;
// A service day runs from 03:00 to 03:00 of the next day.
constexpr int kFirstTrains = kServiceDayStartHour * 60;
// An alternative may be this much worse than the best route, or take that route's time again.
constexpr int kLeastTolerance = 45;
constexpr size_t kMostLinesAvoided = 4;
// Routes ranked by time alone seldom arrive later than this many minutes for each route asked for after the best.
constexpr int kHorizonPerRoute = 20;
// How often the places of routes that add nothing are sought again among further departures.
constexpr int kMostRefills = 3;
// A wait between two rides that spans the start of a service day and lasts this long is a night spent at a stop.
constexpr int kLeastOvernightWait = 3 * 60;
// How much later than a route that waits overnight a journey that sets out after the wait may arrive and replace it;
// by arrival and for the last train, how much sooner than it one that arrives before the wait ends may set out.
constexpr int kReasonableLatenessAfterNight = 60;
// How many searches go past the nights of one departure after another before the last, made from the morning itself.
constexpr int kMostSearchesPastNights = 4;

// The start of the service day that a minute (from midnight of the asked date) lies in: 03:00 of that day, or of the
// day before where the minute lies before 03:00.
int ServiceDayStart(int minute) {
    const int since = minute - kFirstTrains;
    return minute - (since % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
}

// A night spent at a stop between two rides: from the first's arrival to the next's departure.
struct TNightWait {
    int Begins;
    int Ends;
};

// Where the traveller would wait overnight between two rides of a journey: a wait of hours that the start of a
// service day, 03:00, falls in. Nothing where the journey waits no night.
std::optional<TNightWait> OvernightWait(const TNetwork& network, const TJourney& journey) {
    for (size_t i = 1; i < journey.Rides.size(); ++i) {
        const int begins = journey.Rides[i - 1].Arrival(network);
        const int ends = journey.Rides[i].Departure(network);
        const int nextDay = ServiceDayStart(begins) + kMinutesPerDay;
        if (ends - begins >= kLeastOvernightWait && nextDay <= ends)
            return TNightWait{begins, ends};
    }
    return std::nullopt;
}

TPlannedRoute WithCheapestChanges(const TNetwork& network, const TQuery& query, TPlannedRoute route,
                                  const TFareOptions& fares);
TJourney BoardedAtStart(const TNetwork& network, const TQuery& query, const TJourney& journey, int since);
bool WalksAfterFirstVehicle(const TNetwork& network, const TQuery& query, const TJourney& journey);
std::vector<TJourney> WithWalksFromTheirStops(const TNetwork& network, const TQuery& query,
                                              std::vector<TJourney> journeys);

// Gathers candidates from several searches and ranks them.
class TPlanner {
public:
    TPlanner(const TNetwork& network, const TQuery& query, const TPlanOptions& options);
    std::vector<TPlannedRoute> Plan();
    /// The journeys of one search from the asked time, one for each number of rides that beats all fewer, each
    /// leaving as late (by arrival: arriving as early) as it can: journeys of the profile between the query's ends.
    /// Only those that arrive before `bound` (by arrival: leave after it) are sought.
    std::vector<TPlannedRoute> Profile(int bound);

private:
    // What one search found, with where it could be in time, and its journeys as they are kept.
    struct TFound {
        std::vector<TJourney> Journeys;
        std::vector<int> Reach;
        std::vector<TJourney> Tightened; ///< for each journey that is kept
    };

    std::vector<TPlannedRoute> PlanAll();
    std::optional<TJourney> SearchFirst();
    TFound FindWithin(const TQuery& query, int time, int likelyBound, TSearchShares::TKind kind) const;
    TFound Find(const TQuery& query, int time, std::optional<int> bound, const std::vector<int>& least,
                TSearchShares::TKind kind) const;
    std::vector<TJourney> Timed(TSearchShares::TKind kind, const TQuery& query, const TSearchWindow& window,
                                std::vector<int>* reach = nullptr) const;
    // Tightens the journeys that Keep keeps, or with `all` every journey found.
    void TightenKept(const TQuery& query, TFound& found, bool all = false) const;
    std::optional<TJourney> Keep(TFound found);
    // The lateness that the alternatives found with `quickest` may reach.
    int Limit(const TJourney& quickest) const {
        return Lateness(quickest) + std::max(kLeastTolerance, Duration(quickest));
    }
    TJourney Tighten(const TQuery& query, const TJourney& journey, const std::vector<int>& reach) const;
    void SearchOtherLines(const TJourney& best);
    std::vector<TFound> FindOtherTimes(const TJourney& best, TJourney journey, int count) const;
    bool LeftOut(const TPlannedRoute& route, const TJourney& best, bool first) const;
    void DropPoorRoutes(const TJourney& best);
    void DropBeatenRoutes(const TJourney& best, bool settled = false);
    void Rank();
    void Suggest();

    // Smaller is better: how late a journey arrives or, when the search runs backward, how early it leaves.
    int Lateness(const TJourney& journey) const { return window_.Backward ? -journey.Departure : journey.Arrival; }
    // Whether a journey waits overnight, reckoned by the service day of the asked time: by arrival, it sets out before
    // that day begins; otherwise it arrives after the first trains of the next day.
    bool Overnight(const TJourney& journey) const {
        return window_.Backward ? journey.Departure < serviceDayStart_
                                : journey.Arrival > serviceDayStart_ + (kEndOfServiceDay - kFirstTrains);
    }
    static int Duration(const TJourney& journey) { return journey.Arrival - journey.Departure; }

    const TNetwork& network_;
    const TQuery& query_;
    const TPlanOptions& options_;
    TSearchWindow window_;
    // Where the service day of the asked time begins; for the last train, that of the asked date.
    int serviceDayStart_ = kFirstTrains;
    // The least minutes from each station to the goal of the searches, and to their start, for the lines of query_.
    std::vector<int> towardGoal_;
    std::vector<int> towardStart_;
    // The least minutes toward the start while they are reckoned beside the first search, which needs none of them.
    std::optional<TPending<std::vector<int>>> reckoningStart_;
    // Whether only what lies before a horizon near the best journey is sought, and that horizon once it is known:
    // what is no less late is not sought.
    bool nearOnly_ = false;
    std::optional<int> horizon_;
    std::vector<TPlannedRoute> routes_;
    // The first search near the best journey, and the bound it was sought within (none for the whole network): when
    // all is sought, a first search within a bound no later than that finds what of it is less late than its bound.
    std::optional<std::pair<TFound, std::optional<int>>> firstFound_;
};

TPlanner::TPlanner(const TNetwork& network, const TQuery& query, const TPlanOptions& options)
    : network_(network), query_(query), options_(options) {
    const int day = options.Time / kMinutesPerDay;
    window_ = options.Timing == TTiming::LastTrain
                  ? TSearchWindow{options.LatestArrival.value_or(kEndOfServiceDay), true, 0, 0}
                  : TSearchWindow{options.Time, options.Timing == TTiming::Arrival, day - options.DaysBefore, day + 1};
    if (options.Timing != TTiming::LastTrain)
        serviceDayStart_ = ServiceDayStart(options.Time);
    reckoningStart_.emplace(RunOnWorkers(
        [&network, &query, backward = !window_.Backward] { return LeastMinutes(network, query, backward); }));
    towardGoal_ = LeastMinutes(network, query, window_.Backward);
}

// Where routes are ranked by time alone and none is suggested, those that arrive later than the last one shown
// do not matter. So only what is less late than a horizon near the best journey is sought first, which finds the
// same routes less late than that; when they are enough, the rest could not be shown. Otherwise all is sought.
std::vector<TPlannedRoute> TPlanner::Plan() {
    if (options_.Priority == TPriority::Time && !options_.Suggest) {
        nearOnly_ = true;
        std::vector<TPlannedRoute> routes = PlanAll();
        nearOnly_ = false;
        const std::optional<int> horizon = std::exchange(horizon_, std::nullopt);
        const bool enough =
            int(routes.size()) == options_.Count &&
            std::ranges::all_of(routes, [&](const TPlannedRoute& route) { return Lateness(route.Journey) < *horizon; });
        if (!horizon || enough)
            return routes;
        routes_.clear();
    }
    return PlanAll();
}

std::vector<TPlannedRoute> TPlanner::Profile(int bound) {
    TFound found = Find(query_, window_.Time, window_.Backward ? -bound : bound, towardGoal_, TSearchShares::First);
    if (reckoningStart_) {
        towardStart_ = reckoningStart_->get();
        reckoningStart_.reset();
    }
    TightenKept(query_, found, true);
    std::vector<TPlannedRoute> routes;
    for (const TJourney& journey : found.Tightened) {
        TPlannedRoute route = Describe(network_, query_, journey, options_.Fares);
        if (!route.Legs.empty())
            routes.push_back(WithCheapestChanges(network_, query_, std::move(route), options_.Fares));
    }
    return routes;
}

std::vector<TPlannedRoute> TPlanner::PlanAll() {
    const std::optional<TJourney> best = SearchFirst();
    if (!best)
        return {};
    // The later departures follow from the best journey alone, so they are sought while the other lines are; what
    // they find is kept after those, as if they had been sought after them.
    TPending<std::vector<TFound>> later =
        RunOnWorkers([this, &best] { return FindOtherTimes(*best, *best, options_.Count - 1); });
    SearchOtherLines(*best);
    DropPoorRoutes(*best);
    std::optional<TJourney> last = best;
    for (TFound& found : later.get())
        last = Keep(std::move(found));
    Rank();
    DropBeatenRoutes(*best);
    // The places of routes that added nothing go to the next departures (or, by arrival, the preceding ones).
    for (int round = 0; round < kMostRefills && last && int(routes_.size()) < options_.Count; ++round) {
        std::vector<TFound> more = FindOtherTimes(*best, *last, options_.Count - int(routes_.size()));
        if (more.empty())
            break;
        for (TFound& found : more)
            last = Keep(std::move(found));
        Rank();
        DropBeatenRoutes(*best);
    }
    for (TPlannedRoute& route : routes_)
        route = WithCheapestChanges(network_, query_, std::move(route), options_.Fares);
    Rank();
    DropBeatenRoutes(*best, true);
    if (options_.Suggest)
        Suggest();
    if (int(routes_.size()) > options_.Count)
        routes_.resize(options_.Count);
    return routes_;
}

// Adds what the search at the asked time finds, and returns the quickest of it. The best journey seldom takes much
// more than twice the least time that the rides to the goal take, and what is kept seldom as long again; where only
// what lies near the best is sought, the best seldom takes more than one and a half times that least time and two
// hours. The horizon is set from the best journey.
std::optional<TJourney> TPlanner::SearchFirst() {
    int least = kNoWay;
    for (const TAccess& start : window_.Backward ? query_.Destinations : query_.Origins)
        least = std::min(least, start.Minutes + towardGoal_[start.Station]);
    const int now = window_.Backward ? -window_.Time : window_.Time;
    TFound found;
    std::optional<int> bound;
    const auto likely = [&] { return now + least * 5 / 2 + 2 * kLeastTolerance; };
    if (least >= kNoWay) {
        found = Find(query_, window_.Time, std::nullopt, towardGoal_, TSearchShares::First);
    } else if (nearOnly_) {
        bound = now + least * 3 / 2 + 120;
        found = Find(query_, window_.Time, bound, towardGoal_, TSearchShares::First);
        if (found.Journeys.empty()) {
            bound.reset();
            found = Find(query_, window_.Time, std::nullopt, towardGoal_, TSearchShares::First);
        }
    } else if (!firstFound_ || firstFound_->first.Journeys.empty()) {
        found = FindWithin(query_, window_.Time, likely(), TSearchShares::First);
    } else {
        // The search near the best journey found the quickest already, and so the bound that FindWithin would come
        // to: only that search is made.
        const TJourney& quickest = firstFound_->first.Journeys.back();
        const std::optional<int> within = Lateness(quickest) >= likely() ? std::nullopt
                                          : Limit(quickest) >= likely()  ? std::optional(Limit(quickest) + 1)
                                                                         : std::optional(likely());
        found = Find(query_, window_.Time, within, towardGoal_, TSearchShares::First);
    }
    if (nearOnly_ && !found.Journeys.empty()) {
        horizon_ = Lateness(found.Journeys.back()) + kHorizonPerRoute * options_.Count;
        if (bound && *horizon_ > *bound) {
            found = Find(query_, window_.Time, std::nullopt, towardGoal_, TSearchShares::First);
            bound = horizon_;
        }
    }
    if (nearOnly_)
        firstFound_ = {found, bound};
    if (reckoningStart_) {
        towardStart_ = reckoningStart_->get();
        reckoningStart_.reset();
    }
    TightenKept(query_, found);
    return Keep(std::move(found));
}

// As Find without a bound, first tried within one that is likely to hold all that is kept. A search that is bounded
// finds the same journeys among those that are less late than its bound, so its result stands when the limit of what
// it keeps lies below that bound. Otherwise the quickest journey found gives that limit, and a search within it
// finds all that is kept; only where nothing was found is the whole network searched.
TPlanner::TFound TPlanner::FindWithin(const TQuery& query, int time, int likelyBound, TSearchShares::TKind kind) const {
    if (horizon_)
        return Find(query, time, std::nullopt, towardGoal_, kind);
    TFound found = Find(query, time, likelyBound, towardGoal_, kind);
    if (found.Journeys.empty())
        found = Find(query, time, std::nullopt, towardGoal_, kind);
    else if (const int limit = Limit(found.Journeys.back()); limit >= likelyBound)
        found = Find(query, time, limit + 1, towardGoal_, kind);
    return found;
}

std::vector<TJourney> TPlanner::Timed(TSearchShares::TKind kind, const TQuery& query, const TSearchWindow& window,
                                      std::vector<int>* reach) const {
    const auto search = [&] {
        std::vector<TJourney> found = BestJourneys(network_, query, window, reach);
        return window.Backward ? WithWalksFromTheirStops(network_, query, std::move(found)) : found;
    };
    if (!options_.Shares)
        return search();
    const auto start = std::chrono::steady_clock::now();
    std::vector<TJourney> found = search();
    const auto took = std::chrono::steady_clock::now() - start;
    ++options_.Shares->Searches[kind];
    options_.Shares->Microseconds[kind] += std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    return found;
}

TPlanner::TFound TPlanner::Find(const TQuery& query, int time, std::optional<int> bound, const std::vector<int>& least,
                                TSearchShares::TKind kind) const {
    // Where the search near the best journey reached at least as far, what it found stands; the places it could
    // be in time also hold for what it keeps, as they hold no less than those of the narrower search.
    if (kind == TSearchShares::First && firstFound_ && !nearOnly_ &&
        (!firstFound_->second || (bound && *bound <= *firstFound_->second))) {
        TFound found = firstFound_->first;
        if (bound)
            std::erase_if(found.Journeys, [&](const TJourney& journey) { return Lateness(journey) >= *bound; });
        return found;
    }
    TSearchWindow window = window_;
    window.Time = time;
    window.Least = &least;
    if (horizon_)
        bound = std::min(bound.value_or(*horizon_), *horizon_);
    if (bound)
        window.Bound = window_.Backward ? -*bound : *bound;
    TFound found;
    found.Journeys = Timed(kind, query, window, &found.Reach);
    return found;
}

// Side by side.
void TPlanner::TightenKept(const TQuery& query, TFound& found, bool all) const {
    found.Tightened = found.Journeys;
    if (found.Journeys.empty())
        return;
    const int limit = all ? INT_MAX : Limit(found.Journeys.back());
    std::vector<std::pair<size_t, TPending<TJourney>>> others;
    for (size_t i = 0; i + 1 < found.Journeys.size(); ++i) {
        if (Lateness(found.Journeys[i]) <= limit) {
            others.emplace_back(
                i, RunOnWorkers([this, &query, &found, i] { return Tighten(query, found.Journeys[i], found.Reach); }));
        }
    }
    found.Tightened.back() = Tighten(query, found.Journeys.back(), found.Reach);
    for (auto& [i, tightened] : others)
        found.Tightened[i] = tightened.get();
}

// Adds what a search found, tightened, and returns the quickest of it.
std::optional<TJourney> TPlanner::Keep(TFound found) {
    if (found.Journeys.empty())
        return std::nullopt;
    const int limit = Limit(found.Journeys.back());
    for (size_t i = 0; i < found.Journeys.size(); ++i) {
        if (Lateness(found.Journeys[i]) > limit)
            continue;
        // By departure, a vehicle that called at the start after the time asked is boarded there, not walked after.
        const TJourney journey =
            window_.Backward ? found.Tightened[i] : BoardedAtStart(network_, query_, found.Tightened[i], window_.Time);
        if (std::ranges::find(routes_, journey, &TPlannedRoute::Journey) != routes_.end())
            continue;
        TPlannedRoute route = Describe(network_, query_, journey, options_.Fares);
        if (!route.Legs.empty())
            routes_.push_back(std::move(route));
    }
    return found.Tightened.back();
}

// Searches back from the far end, so that the traveller sets out no earlier (or arrives no later) than needed.
TJourney TPlanner::Tighten(const TQuery& query, const TJourney& journey, const std::vector<int>& reach) const {
    if (journey.Rides.empty())
        return journey;
    TSearchWindow back = window_;
    back.Backward = !window_.Backward;
    back.Time = window_.Backward ? journey.Departure : journey.Arrival;
    back.MostRides = int(journey.Rides.size());
    // Only a journey that sets out later (or arrives sooner) would replace this one.
    back.Bound = window_.Backward ? journey.Arrival : journey.Departure;
    // Where the search that found the journey could not be in time, no journey between its ends passes.
    if (!reach.empty())
        back.Reach = &reach;
    // The lines of query_ include those of any narrower query.
    back.Least = &towardStart_;
    const std::vector<TJourney> found = Timed(TSearchShares::Tightening, query, back);
    const bool shorter = !found.empty() && !found.back().Rides.empty() && Duration(found.back()) < Duration(journey);
    // Setting out later only to walk after the vehicle that the journey boards at the start is no shorter way.
    const bool chasing = shorter && WalksAfterFirstVehicle(network_, query_, found.back()) &&
                         !WalksAfterFirstVehicle(network_, query_, journey);
    return shorter && !chasing ? found.back() : journey;
}

// Leaves out each line of the best journey in turn, then all that cost extra, then all but one operator.
void TPlanner::SearchOtherLines(const TJourney& best) {
    std::set<std::vector<bool>> tried{query_.LineAllowed};
    std::vector<TQuery> narrowed;
    const auto searchWithout = [&](auto avoided) {
        TQuery narrower = query_;
        for (int line = 0; line < int(network_.Lines.size()); ++line) {
            if (avoided(line, network_.Lines[line]))
                narrower.LineAllowed[line] = false;
        }
        if (tried.insert(narrower.LineAllowed).second)
            narrowed.push_back(std::move(narrower));
    };
    for (size_t i = 0; i < std::min(best.Rides.size(), kMostLinesAvoided); ++i) {
        searchWithout([&](int index, const TNetLine&) { return index == best.Rides[i].Boarding(network_).Line; });
    }
    searchWithout([](int, const TNetLine& line) { return line.Means == TMeans::Air; });
    searchWithout([](int, const TNetLine& line) { return line.Means == TMeans::Air || !line.Charges.empty(); });
    std::set<int> operators;
    for (const TAccess& origin : query_.Origins) {
        for (const int line : network_.Stations[origin.Station].Lines)
            operators.insert(network_.Lines[line].Operator);
    }
    for (const int company : operators) {
        searchWithout([&](int, const TNetLine& line) { return line.Operator != company || !line.Charges.empty(); });
    }
    // The searches are sought side by side and kept in turn. What arrives later than the limit is dropped with the
    // poor routes, so it is not sought, and where the lines left lead nowhere near the goal, nothing is.
    std::vector<TPending<TFound>> found;
    for (const TQuery& narrower : narrowed) {
        found.push_back(RunOnWorkers([this, &narrower, bound = Limit(best) + 1] {
            const std::vector<int> least = LeastMinutes(network_, narrower, window_.Backward);
            const std::vector<TAccess>& starts = window_.Backward ? narrower.Destinations : narrower.Origins;
            if (std::ranges::all_of(starts, [&](const TAccess& start) { return least[start.Station] >= kNoWay; }))
                return TFound{};
            TFound each = Find(narrower, window_.Time, bound, least, TSearchShares::OtherLines);
            TightenKept(narrower, each);
            return each;
        }));
    }
    for (TPending<TFound>& each : found)
        Keep(each.get());
}

// Whether a route is not shown for what it is, whatever else was found: it waits overnight where the best journey
// does not (it leaves the service day of the asked time, or sits at a stop through a night), or it only walks after a
// vehicle that left the start. The first route is not left out for that: by departure, a vehicle that left the start
// after the time asked is boarded there as the route is kept, so the walk that stays is the only way to catch it,
// and what else was found, which hangs on how many routes were asked for, takes no route's place.
bool TPlanner::LeftOut(const TPlannedRoute& route, const TJourney& best, bool first) const {
    const TJourney& journey = route.Journey;
    if (!(journey == best) && ((!Overnight(best) && Overnight(journey)) ||
                               (!OvernightWait(network_, best) && OvernightWait(network_, journey))))
        return true;
    return !first && WalksAfterFirstVehicle(network_, query_, journey);
}

// An alternative must be near the best route, and not lose against another in every respect by much. Only a route
// that may be shown outclasses another.
void TPlanner::DropPoorRoutes(const TJourney& best) {
    constexpr int kNegligibleMinutes = 5;
    const int limit = Limit(best);
    std::vector<TPlannedRoute> all;
    std::ranges::copy_if(routes_, std::back_inserter(all),
                         [&](const TPlannedRoute& route) { return !LeftOut(route, best, false); });
    std::erase_if(routes_, [&](const TPlannedRoute& route) {
        const auto outclasses = [&](const TPlannedRoute& other) {
            return Lateness(other.Journey) <= Lateness(route.Journey) && other.Changes() <= route.Changes() &&
                   other.Fare.NoDearerThan(route.Fare) &&
                   Duration(other.Journey) * 5 / 4 + kNegligibleMinutes < Duration(route.Journey);
        };
        return Lateness(route.Journey) > limit || std::ranges::any_of(all, outclasses);
    });
}

// Of routes ranked as the reply shows them, those that are left out for what they are, and those that a route that
// is shown beats (of two that beat each other, the latter). A route that is left out beats none, so that what is
// shown does not hang on what else was found. Until the routes are `settled` in their final form and ranks, the first
// may yet become an alternative: then only what would be shown in any place beats others.
void TPlanner::DropBeatenRoutes(const TJourney& best, bool settled) {
    std::vector<bool> beaten(routes_.size());
    std::vector<bool> beats(routes_.size());
    for (size_t i = 0; i < routes_.size(); ++i) {
        beaten[i] = LeftOut(routes_[i], best, i == 0);
        beats[i] = !beaten[i] && (settled || i > 0 || !LeftOut(routes_[i], best, false));
    }
    for (size_t i = 0; i < routes_.size(); ++i) {
        for (size_t j = 0; j < routes_.size() && !beaten[i]; ++j)
            beaten[i] =
                j != i && beats[j] && Beats(routes_[j], routes_[i]) && (j < i || !Beats(routes_[i], routes_[j]));
    }
    size_t index = 0;
    std::erase_if(routes_, [&](const TPlannedRoute&) { return beaten[index++]; });
}

// The following (or preceding) departures, each sought after the quickest of the one before. Once that one waits
// overnight where the best journey does not, so do all that follow it, and they are dropped as beaten: they are not
// sought.
std::vector<TPlanner::TFound> TPlanner::FindOtherTimes(const TJourney& best, TJourney journey, int count) const {
    std::vector<TFound> all;
    const bool pointless = !Overnight(best);
    for (int more = 0; more < count && !journey.Rides.empty() && !(pointless && Overnight(journey)); ++more) {
        // The next departure seldom arrives more than the last one's tolerance later, nor takes longer.
        const int likely = Lateness(journey) + 2 * std::max(kLeastTolerance, Duration(journey)) + 1;
        TFound found = FindWithin(query_, window_.Backward ? journey.Arrival - 1 : journey.Departure + 1, likely,
                                  TSearchShares::OtherTimes);
        if (found.Journeys.empty())
            break;
        // The next is sought after the quickest as it is kept, tightened.
        TightenKept(query_, found);
        journey = found.Tightened.back();
        all.push_back(std::move(found));
    }
    return all;
}

// Of routes that arrive together: fewer changes, then the lower fare, then less walking, then the later departure.
void TPlanner::Rank() {
    std::ranges::stable_sort(routes_, {}, [&](const TPlannedRoute& route) {
        const std::pair<bool, int> first = options_.Priority == TPriority::Fare      ? route.Fare.Rank()
                                           : options_.Priority == TPriority::Changes ? std::pair(false, route.Changes())
                                                                                     : std::pair(false, 0);
        return std::tuple(first, Lateness(route.Journey), route.Changes(), route.Fare.Rank(), route.WalkingMinutes(),
                          Duration(route.Journey));
    });
}

void TPlanner::Suggest() {
    if (options_.Count < 2 || int(routes_.size()) <= options_.Count)
        return;
    const auto hidden = routes_.begin() + options_.Count;
    const auto promote = [&](auto measure, TSuggestion reason) {
        const auto best = std::ranges::min_element(routes_, {}, measure);
        if (best < hidden)
            return false;
        best->Suggestion = reason;
        std::iter_swap(best, hidden - 1);
        return true;
    };
    // Only a fare known in yen can be told to be cheaper.
    const bool knownFares = std::ranges::all_of(routes_, [](const TPlannedRoute& route) { return route.Fare.Known; });
    if (!knownFares || !promote([](const TPlannedRoute& route) { return route.Fare.Total(); }, TSuggestion::Cheaper)) {
        promote(&TPlannedRoute::Changes, TSuggestion::FewerChanges);
    }
}

std::vector<int> LinesOf(const TPlannedRoute& route) {
    std::vector<int> lines;
    for (const TLeg& leg : route.Legs)
        lines.push_back(leg.Ride ? leg.Line : -1);
    return lines;
}

// A search back from the goal walks from a station in the shortest time of any of its stops, before it knows the ride
// that ends there; where the stop that ride ends at gives the walk a longer time, the rides before it move earlier,
// and a journey that no earlier rides connect is left out.
std::vector<TJourney> WithWalksFromTheirStops(const TNetwork& network, const TQuery& query,
                                              std::vector<TJourney> journeys) {
    std::vector<TJourney> kept;
    for (TJourney& journey : journeys) {
        std::optional<TJourney> mended = std::move(journey);
        for (int i = int(mended->Rides.size()) - 1; mended && i > 0; --i) {
            const TRide& before = mended->Rides[i - 1];
            const TRide& after = mended->Rides[i];
            const std::optional<int> walk = TransferMinutes(network, query, before, after);
            if (before.Alighting(network).Station != after.Boarding(network).Station &&
                (!walk || before.Arrival(network) + *walk > after.Departure(network)))
                mended = ConnectedBefore(network, query, std::move(*mended), i);
        }
        if (mended)
            kept.push_back(std::move(*mended));
    }
    return kept;
}

// Where a journey begins with a walk to a stop of its first vehicle, the call of that vehicle at the start before, on
// lines that the query allows and where it may be boarded. Nothing where the journey does not walk after it.
std::optional<int> CallAtStart(const TNetwork& network, const TQuery& query, const TJourney& journey) {
    if (journey.Rides.empty())
        return std::nullopt;
    const TRide& first = journey.Rides.front();
    const int start = query.Origins[journey.Origin].Station;
    const std::vector<TCall>& calls = network.Patterns[first.Pattern].Calls;
    for (int call = first.From - 1; call >= 0 && first.Boarding(network).Station != start; --call) {
        if (!query.LineAllowed[calls[call].Line])
            return std::nullopt;
        if (calls[call].Station == start && calls[call].CanBoard)
            return call;
    }
    return std::nullopt;
}

// Whether a journey begins with a walk to a stop of its first vehicle that called at the start before, on lines that
// the query allows: it only walks after a vehicle that the traveller could have boarded at the start.
bool WalksAfterFirstVehicle(const TNetwork& network, const TQuery& query, const TJourney& journey) {
    return CallAtStart(network, query, journey).has_value();
}

// A journey that only walks after its first vehicle boards that vehicle at the start instead, where the traveller
// sets out no sooner than `since`: the same rides on, so the same arrival, with less walking. Any other stays as it is.
TJourney BoardedAtStart(const TNetwork& network, const TQuery& query, const TJourney& journey, int since) {
    const std::optional<int> call = CallAtStart(network, query, journey);
    if (!call)
        return journey;
    TJourney boarded = journey;
    boarded.Rides.front().From = *call;
    if (!SetTimes(network, query, boarded) || boarded.Departure < since || boarded.Arrival > journey.Arrival)
        return journey;
    return boarded;
}

// Whether a ride may run on from call `from` to call `to` of its pattern (either way round) on the lines the query
// allows.
bool AllowedBetween(const TNetwork& network, const TQuery& query, const TRide& ride, int from, int to) {
    const std::vector<TCall>& calls = network.Patterns[ride.Pattern].Calls;
    for (int call = std::min(from, to); call < std::max(from, to); ++call) {
        if (!query.LineAllowed[calls[call].Line])
            return false;
    }
    return true;
}

// Where two vehicles of a journey share stops, the change may be made at any of them that leaves time enough, also
// in the place of a walk between them: the same trips, so the same times and changes. The fare decides among them,
// and of equal fares, the one with less walking.
TPlannedRoute WithCheapestChanges(const TNetwork& network, const TQuery& query, TPlannedRoute route,
                                  const TFareOptions& fares) {
    std::vector<TRide>& rides = route.Journey.Rides;
    int walking = route.WalkingMinutes();
    for (size_t i = 0; i + 1 < rides.size(); ++i) {
        const TRide before = rides[i];
        const TRide after = rides[i + 1];
        const std::vector<TCall>& on = network.Patterns[before.Pattern].Calls;
        const std::vector<TCall>& off = network.Patterns[after.Pattern].Calls;
        for (int to = before.From + 1; to < int(on.size()); ++to) {
            if (!on[to].CanAlight)
                continue;
            for (int from = 0; from < after.To; ++from) {
                if ((to == before.To && from == after.From) || off[from].Station != on[to].Station ||
                    !off[from].CanBoard)
                    continue;
                TPlannedRoute other = route;
                other.Journey.Rides[i].To = to;
                other.Journey.Rides[i + 1].From = from;
                const TRide& sooner = other.Journey.Rides[i];
                const TRide& later = other.Journey.Rides[i + 1];
                const std::optional<int> change = TransferMinutes(network, query, sooner, later);
                if (!change || sooner.Arrival(network) + *change > later.Departure(network) ||
                    !AllowedBetween(network, query, sooner, before.To, to) ||
                    !AllowedBetween(network, query, later, from, after.From) ||
                    !SetTimes(network, query, other.Journey) || other.Journey.Departure != route.Journey.Departure ||
                    other.Journey.Arrival != route.Journey.Arrival)
                    continue;
                other = Describe(network, query, other.Journey, fares);
                if (other.Legs.empty() || other.Changes() > route.Changes() || other.Fare.Rank() > route.Fare.Rank())
                    continue;
                const int otherWalking = other.WalkingMinutes();
                if (std::tuple(other.Fare.Rank(), otherWalking, other.Changes()) <
                    std::tuple(route.Fare.Rank(), walking, route.Changes())) {
                    route = std::move(other);
                    walking = otherWalking;
                }
            }
        }
    }
    return route;
}

} // namespace

int TPlannedRoute::WalkingMinutes() const {
    int minutes = 0;
    for (const TLeg& leg : Legs) {
        if (!leg.Ride && leg.Means == kOnFoot)
            minutes += leg.Arrival - leg.Departure;
    }
    return minutes;
}

bool Beats(const TPlannedRoute& one, const TPlannedRoute& other) {
    const auto measures = [](const TPlannedRoute& route) {
        return std::tuple(-route.Journey.Departure, route.Journey.Arrival, route.Changes(), route.Fare.Rank(),
                          route.WalkingMinutes());
    };
    const auto [departure, arrival, changes, fare, walking] = measures(one);
    const auto [otherDeparture, otherArrival, otherChanges, otherFare, otherWalking] = measures(other);
    if (departure > otherDeparture || arrival > otherArrival || changes > otherChanges ||
        !one.Fare.NoDearerThan(other.Fare) || walking > otherWalking)
        return false;
    return measures(one) != measures(other) || LinesOf(one) == LinesOf(other);
}

TPlannedRoute Describe(const TNetwork& network, const TQuery& query, const TJourney& journey,
                       const TFareOptions& fares) {
    TPlannedRoute route{journey, LegsOf(network, query, journey), {}};
    route.Fare = FareOf(network, route.Legs, fares, query.Date);
    return route;
}

// A traveller would rather set out in the morning than sit at a stop through the night, and rather arrive the evening
// before: where the best route waits overnight on the way, the search is made again from just after that wait begins
// (by arrival and for the last train, to just before it ends), and its routes are taken where the best of them waits
// no night and arrives (sets out) within reason of the best route. Where that best waits a night of its own, as the
// next of the night's last trains may, the search goes on past its wait in turn.
std::vector<TPlannedRoute> WithoutNeedlessNight(const TNetwork& network, const TQuery& query,
                                                const TPlanOptions& options, std::vector<TPlannedRoute> routes) {
    if (routes.empty())
        return routes;
    const TJourney& best = routes.front().Journey;
    const bool forward = options.Timing == TTiming::Departure;
    std::optional<TNightWait> wait = OvernightWait(network, best);
    for (int searches = 0; wait && searches <= kMostSearchesPastNights; ++searches) {
        // Where one departure after another waits for the same morning, as where a bus leaves every hour all day,
        // the searches past each wait in turn run out before the evening: the last is made from the start of the
        // service day that the wait spans (by arrival, to just before it), so that what it finds sits through none
        // of that night, whichever departure of the evening before found it.
        const bool morning = searches == kMostSearchesPastNights;
        const int nextDay = ServiceDayStart(wait->Begins) + kMinutesPerDay;
        const int from = morning ? (forward ? nextDay : nextDay - 1) : (forward ? wait->Begins + 1 : wait->Ends - 1);
        TPlanOptions without = options;
        if (options.Timing == TTiming::LastTrain)
            without.LatestArrival = from;
        else
            without.Time = from;
        std::vector<TPlannedRoute> others = TPlanner(network, query, without).Plan();
        if (others.empty())
            break;
        const TJourney& other = others.front().Journey;
        const bool reasonable = forward ? other.Arrival <= best.Arrival + kReasonableLatenessAfterNight
                                        : other.Departure >= best.Departure - kReasonableLatenessAfterNight;
        if (!reasonable)
            break;
        wait = OvernightWait(network, other);
        if (!wait)
            return others;
    }
    return routes;
}

std::vector<TPlannedRoute> PlanRoutes(const TNetwork& network, const TQuery& query, const TPlanOptions& options) {
    std::vector<TPlannedRoute> routes =
        WithoutNeedlessNight(network, query, options, TPlanner(network, query, options).Plan());
    // Where no train of the day gets there before its service day ends, as where the last way is a night ferry that
    // arrives in the morning, the last train is the last of the day's trains that gets there at all. One that sits at a
    // stop through the night is no last train of the day.
    if (routes.empty() && options.Timing == TTiming::LastTrain && !options.LatestArrival) {
        TPlanOptions later = options;
        later.LatestArrival = trips::kLatestMinute;
        routes = WithoutNeedlessNight(network, query, later, TPlanner(network, query, later).Plan());
        if (!routes.empty() && OvernightWait(network, routes.front().Journey))
            routes.clear();
    }
    // By arrival, where nothing of the days around the time gets there in time, as where the night ferry of every
    // evening arrives just after it the next morning, the way there is one of the day before them: a run arrives
    // before the end of the day after its own.
    if (routes.empty() && options.Timing == TTiming::Arrival && options.DaysBefore == 1) {
        TPlanOptions earlier = options;
        earlier.DaysBefore = 2;
        routes = WithoutNeedlessNight(network, query, earlier, TPlanner(network, query, earlier).Plan());
    }
    // Beside a best route that waits no night, one that sits at a stop through it is none to choose: by arrival, the
    // night's last train that waits there for the first of the morning would otherwise follow the morning's routes.
    if (!routes.empty() && !OvernightWait(network, routes.front().Journey))
        std::erase_if(routes,
                      [&](const TPlannedRoute& route) { return OvernightWait(network, route.Journey).has_value(); });
    return routes;
}

std::optional<TPlannedRoute> PlanNeighbour(const TNetwork& network, const TQuery& query, const TPlanOptions& options,
                                           const TJourney& shown, TNeighbour which) {
    const bool byArrival = which == TNeighbour::NextArrival || which == TNeighbour::PreviousArrival;
    const bool later = which == TNeighbour::NextDeparture || which == TNeighbour::NextArrival;
    // The follow-ups keep to the service day of the shown route, the suite's own: from 03:00 of one day to 03:00 of
    // the next; where the shown route itself arrives after that, to the end of the next day.
    const int dayStart = ServiceDayStart(shown.Departure);
    const int dayEnd = dayStart + (shown.Arrival > dayStart + kMinutesPerDay ? 2 : 1) * kMinutesPerDay;
    // How far a journey lies from the shown one in the asked direction; nothing where it does not lie that way, or
    // where it only waits for what the shown route does: leaving no later and arriving no sooner than it. A journey
    // sets out within the shown route's service day.
    const auto distance = [&](const TJourney& journey) -> std::optional<int> {
        const int gap = byArrival ? journey.Arrival - shown.Arrival : journey.Departure - shown.Departure;
        const int away = later ? gap : -gap;
        const bool sameDay =
            journey.Departure >= dayStart && journey.Departure < dayStart + kMinutesPerDay && journey.Arrival <= dayEnd;
        const bool waits = journey.Departure <= shown.Departure && journey.Arrival >= shown.Arrival;
        return away > 0 && sameDay && !waits ? std::optional(away) : std::nullopt;
    };
    std::optional<TPlannedRoute> nearest;
    std::optional<int> nearestDistance;
    const auto offer = [&](const TJourney& journey) {
        const std::optional<int> away = distance(journey);
        if (!away || (nearestDistance && *nearestDistance <= *away))
            return false;
        TPlannedRoute route = Describe(network, query, journey, options.Fares);
        if (route.Legs.empty())
            return false;
        nearest = std::move(route);
        nearestDistance = away;
        return true;
    };
    // Whether `other` leaves no sooner and arrives no later than `journey`, and differs from it in either: then
    // `journey` only waits for what `other` does, and is no neighbour however near it lies. Where the traveller chose
    // the minutes of a change, the shown lines keep them, and another way that is quicker only by changing elsewhere
    // does not replace them unless it is nearer.
    const auto outwaits = [&](const TJourney& journey, const TJourney& other) {
        return query.ChosenChanges.empty() && other.Departure >= journey.Departure &&
               other.Arrival <= journey.Arrival &&
               (other.Departure != journey.Departure || other.Arrival != journey.Arrival);
    };
    // The shown stations and lines come first where another way is no nearer.
    if (const std::optional<TJourney> sameLines = NeighbourOf(network, query, shown, which))
        offer(*sameLines);
    // The journeys of the profile beyond the shown route: a search by departure from just after it finds, for each
    // number of rides, what arrives soonest, and a search by arrival from just before it what leaves latest, each
    // made as tight as it goes. The nearest of them in the asked direction is taken. Where none lies that way, such
    // as a next arrival where all arrive no later than the shown route, they are sought again beyond them.
    TPlanOptions fresh = options;
    fresh.Timing = later ? TTiming::Departure : TTiming::Arrival;
    fresh.Time = later ? shown.Departure + 1 : shown.Arrival - 1;
    constexpr int kMostTries = 3;
    for (int tries = 0; tries < kMostTries; ++tries) {
        // What arrives after the day ends (by arrival: leaves before it begins) is of no interest.
        const std::vector<TPlannedRoute> found =
            TPlanner(network, query, fresh).Profile(later ? dayEnd + 1 : dayStart - 1);
        if (found.empty())
            break;
        std::optional<TPlannedRoute> best;
        std::optional<int> bestDistance;
        for (const TPlannedRoute& route : found) {
            // A way on the shown lines that only waits for one of these is none, even where this lies outside the
            // day.
            if (nearest && outwaits(nearest->Journey, route.Journey)) {
                nearest.reset();
                nearestDistance.reset();
            }
            const std::optional<int> away = distance(route.Journey);
            if (away && (!bestDistance || *away < *bestDistance)) {
                best = route;
                bestDistance = away;
            }
        }
        if (best) {
            if (!nearestDistance || *bestDistance < *nearestDistance || outwaits(nearest->Journey, best->Journey)) {
                nearest = std::move(best);
                nearestDistance = bestDistance;
            }
            break;
        }
        // Beyond journeys that leave or arrive outside the day, no other lies within it.
        const auto [soonest, latest] =
            std::ranges::minmax(found, {}, [](const TPlannedRoute& route) { return route.Journey.Departure; });
        const TPlannedRoute& first =
            std::ranges::min(found, {}, [](const TPlannedRoute& route) { return route.Journey.Arrival; });
        if (later ? soonest.Journey.Departure >= dayStart + kMinutesPerDay || first.Journey.Arrival > dayEnd
                  : latest.Journey.Departure < dayStart)
            break;
        fresh.Time = later ? latest.Journey.Departure + 1 : first.Journey.Arrival - 1;
    }
    return nearest;
}

} // namespace norvel::localserver
