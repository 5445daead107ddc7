#pragma once

#include "localserver/routing/Fares.h"
#include "localserver/routing/Retiming.h"

#include <array>
#include <atomic>

namespace norvel::localserver {

enum class TTiming { Departure, Arrival, LastTrain };

/// What the routes are ranked by. The values are those of the protocol.
enum class TPriority { Time = 0, Fare = 1, Changes = 2 };

/// Where the time of planning goes: for each kind of search, how many ran and how long they took, summed over the
/// threads that ran them.
struct TSearchShares {
    enum TKind { First, OtherLines, OtherTimes, Tightening, kKinds };
    std::array<std::atomic<long>, kKinds> Searches{};
    std::array<std::atomic<long>, kKinds> Microseconds{};
};

/// When to travel, and how to choose among the routes.
struct TPlanOptions {
    TTiming Timing = TTiming::Departure;
    int Time = 0;
    /// For the last train, the latest arrival where it is not the first trains of the next morning.
    std::optional<int> LatestArrival;
    /// How many service days before that of the time the runs sought begin.
    int DaysBefore = 1;
    TPriority Priority = TPriority::Time;
    int Count = 3;
    bool Suggest = false; ///< the last place may go to a route that is better in another respect
    TFareOptions Fares;
    TSearchShares* Shares = nullptr; ///< where given, told what each kind of search took
};

enum class TSuggestion { None, Cheaper, FewerChanges };

/// A journey with all that is told about it.
struct TPlannedRoute {
    TJourney Journey;
    std::vector<TLeg> Legs;
    TRouteFare Fare;
    TSuggestion Suggestion = TSuggestion::None;

    int Changes() const { return Legs.back().Group - Legs.front().Group; }
    int WalkingMinutes() const;
};

/// Whether `one` leaves no earlier, arrives no later, changes no more often, costs no more and walks no longer than
/// `other`, so that `other` adds nothing beside it. Two routes equal in all five beat each other only on the same
/// lines.
bool Beats(const TPlannedRoute& one, const TPlannedRoute& other);

TPlannedRoute Describe(const TNetwork& network, const TQuery& query, const TJourney& journey,
                       const TFareOptions& fares);
/// Up to `options.Count` routes, the best first. The same question always gets the same answer.
std::vector<TPlannedRoute> PlanRoutes(const TNetwork& network, const TQuery& query, const TPlanOptions& options);

/// The route that a follow-up asks for beside `shown`: the previous arrival is the latest that arrives before it, the
/// next departure the earliest that leaves after it, and so on, on the shown stations and lines or on others, whichever
/// is nearer; none that only waits for what the shown route does, leaving no later and arriving no sooner. Nothing
/// where no such route lies within the service day of the shown route, which runs from 03:00 to 03:00 of the next
/// day: none sets out before it begins or after it ends, and none arrives after it ends, unless the shown route does
/// (then by the end of the day after).
std::optional<TPlannedRoute> PlanNeighbour(const TNetwork& network, const TQuery& query, const TPlanOptions& options,
                                           const TJourney& shown, TNeighbour which);

} // namespace norvel::localserver
