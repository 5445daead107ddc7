#pragma once

#include <map>
#include <vector>

#include "localserver/network/Network.h"

// Times of a search are minutes from the midnight that begins its date; they can be negative or pass a day.
namespace norvel::localserver {

struct TRide;

/// A station through which a journey can begin or end, and the way between it and the traveller's place.
struct TAccess {
    int Station = 0;
    int Minutes = 0;
    QString Means = {}; ///< empty when the station itself is the end
    int Fare = 0;
};

/// What a traveller asks for, apart from the time.
struct TQuery {
    QDate Date;
    std::vector<TAccess> Origins;
    std::vector<TAccess> Destinations;
    std::vector<int> Vias;
    bool ChangeAtVias = false;
    std::vector<bool> LineAllowed;
    int Margin = 0;                   ///< minutes added to every change and walk
    std::map<int, int> ChosenChanges; ///< station: the minutes that the traveller wants for changing there

    int StandardChange(const TNetwork& network, int station) const;
    /// As the station's, where the feed gives a time of its own for a change between the stops of two rides.
    int StandardChange(const TNetwork& network, const TRide& before, const TRide& after) const;
    int ChangeMinutes(const TNetwork& network, int station) const;
    /// The minutes of a change at a station under the feed's rule for it (none: the station's own), or nothing where
    /// the rule rules it out. The time of two stops is the station's for them; that of two trips holds as it stands.
    std::optional<int> ChangeMinutes(const TNetwork& network, int station,
                                     const std::optional<TChangeRules::TRule>& rule) const;
    /// A walk's minutes from a place of the station that it leaves to one of the station that it reaches, the nearest
    /// where a place is not known.
    int WalkMinutes(const TWalk& walk, int fromPlace = TWalk::kAnyPlace, int toPlace = TWalk::kAnyPlace) const;
};

/// A stretch in one vehicle, from call `From` to call `To` of a trip that runs `Day` days after the query's date.
struct TRide {
    int Pattern = 0;
    int Trip = 0;
    int Day = 0;
    int From = 0;
    int To = 0;

    bool operator==(const TRide&) const = default;

    const TCall& Boarding(const TNetwork& network) const { return network.Patterns[Pattern].Calls[From]; }
    const TCall& Alighting(const TNetwork& network) const { return network.Patterns[Pattern].Calls[To]; }
    TCallTime TimeAt(const TNetwork& network, int call) const;
    int Departure(const TNetwork& network) const { return TimeAt(network, From).Departure; }
    int Arrival(const TNetwork& network) const { return TimeAt(network, To).Arrival; }
};

/// One answer to a query. Where one ride ends at another station than the next begins, there is a walk.
struct TJourney {
    int Origin = 0; ///< index into the query's origins
    int Destination = 0;
    std::vector<TRide> Rides;
    int Departure = 0;
    int Arrival = 0;

    bool operator==(const TJourney&) const = default;
};

/// The minutes on foot between two stations: 0 for the same, nothing where there is no footpath. The walk runs from
/// the place of the one where a ride ends (kAnyPlace at the start: the nearest) to the place of the other where the
/// next one boards (kAnyPlace at the goal).
std::optional<int> WalkBetween(const TNetwork& network, const TQuery& query, int from, int to,
                               int fromPlace = TWalk::kAnyPlace, int toPlace = TWalk::kAnyPlace);
/// The least time between two successive rides, as the feed's rules for their trips give it; nothing when they do
/// not meet or the feed rules the change out.
std::optional<int> TransferMinutes(const TNetwork& network, const TQuery& query, const TRide& before,
                                   const TRide& after);
/// Sets departure and arrival from the rides, of which there is at least one. False when the pieces do not join up.
bool SetTimes(const TNetwork& network, const TQuery& query, TJourney& journey);
/// Whether `after` goes on in the vehicle of `before`: the same run of one pattern, boarded where `before` ends or
/// further on, so that the traveller stays aboard in between. That is no change, unless the traveller asks for one
/// there: at a via with ChangeAtVias, or at a station whose change they gave their own minutes.
bool RidesOn(const TNetwork& network, const TQuery& query, const TRide& before, const TRide& after);
/// Makes one ride of successive rides that RidesOn joins.
void JoinRidesOn(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides);
/// A traveller stays seated where getting off gains nothing: one vehicle that reaches another's stop no later
/// replaces both, and a walk to a stop that the vehicle reaches in time for the next one, or to meet a vehicle that
/// calls where one is, gives way to changing there. Arrival and departure stay as they are. Nothing changes where
/// the query has vias.
void StaySeated(const TNetwork& network, const TQuery& query, std::vector<TRide>& rides);

} // namespace norvel::localserver
