#include "localserver/routing/Itinerary.h"

#include <algorithm>

namespace norvel::localserver {
namespace {

// Collects legs, keeping the place and the time that the traveller has reached.
class TLegList {
public:
    TLegList(const TNetwork& network, const TQuery& query, int place, int time)
        : network_(network), query_(query), place_(place), time_(time) {}

    void Access(const TAccess& access, int to) {
        if (!access.Means.isEmpty())
            Move(to, access.Minutes, access.Means).AccessFare = access.Fare;
    }

    /// To the place of the station where the next ride boards, or to the goal.
    void WalkTo(int station, int toPlace = TWalk::kAnyPlace) {
        if (station == place_)
            return;
        const double km = DistanceKm(PositionOf(place_, stationPlace_), PositionOf(station, toPlace));
        Move(station, WalkBetween(network_, query_, place_, station, stationPlace_, toPlace).value(), kOnFoot).Km = km;
    }

    void Ride(const TRide& ride, int index) {
        const std::vector<TCall>& calls = network_.Patterns[ride.Pattern].Calls;
        TRide part = ride;
        for (part.To = ride.From + 1; part.To <= ride.To; ++part.To) {
            const TCall& first = calls[part.From];
            const TCall& last = calls[part.To];
            // A through train makes a leg of each line, kind and destination that it runs as.
            if (part.To < ride.To && last.Line == first.Line && last.Kind == first.Kind &&
                last.Headsign == first.Headsign)
                continue;
            Legs.push_back({index + 1,
                            first.Station,
                            last.Station,
                            part.Departure(network_),
                            part.Arrival(network_),
                            last.Km - first.Km,
                            part,
                            index,
                            first.Line,
                            {},
                            0});
            part.From = part.To;
        }
        place_ = Legs.back().To;
        time_ = Legs.back().Arrival;
        stationPlace_ = ride.Alighting(network_).Place;
    }

    std::vector<TLeg> Legs;

private:
    TLeg& Move(int to, int minutes, const QString& means) {
        Legs.push_back({0, place_, to, time_, time_ + minutes, 0, std::nullopt, 0, 0, means, 0});
        place_ = to;
        time_ += minutes;
        stationPlace_ = TWalk::kAnyPlace;
        return Legs.back();
    }

    TPosition PositionOf(int station, int place) const {
        const TNetStation& at = network_.Stations[station];
        return place == TWalk::kAnyPlace ? at.Position : at.Places[place].Position;
    }

    const TNetwork& network_;
    const TQuery& query_;
    int place_;
    int time_;
    int stationPlace_ = TWalk::kAnyPlace; // where in the station the last ride ended
};

// Riders count the rides, and the route finder counts the changes as the last leg's group minus the first's. A walk or
// a way by other means before the first ride or after the last is part of the ride beside it; one between two rides
// has a group of its own above those of the rides, so that the arrival before it and the departure after it are still
// told apart.
void NumberGroups(std::vector<TLeg>& legs, int rides) {
    const int last = std::max(rides, 1);
    int between = last;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (!legs[i].Ride)
            legs[i].Group = i == 0 ? 1 : i + 1 == legs.size() ? last : ++between;
    }
}

} // namespace

std::vector<TLeg> LegsOf(const TNetwork& network, const TQuery& query, const TJourney& journey) {
    const TAccess& origin = query.Origins[journey.Origin];
    const TAccess& destination = query.Destinations[journey.Destination];
    TLegList list(network, query, origin.Means.isEmpty() ? origin.Station : kPlace, journey.Departure);
    list.Access(origin, origin.Station);
    for (int index = 0; const TRide& ride : journey.Rides) {
        list.WalkTo(ride.Boarding(network).Station, ride.Boarding(network).Place);
        list.Ride(ride, index++);
    }
    list.WalkTo(destination.Station);
    list.Access(destination, kPlace);
    NumberGroups(list.Legs, int(journey.Rides.size()));
    return list.Legs;
}

std::vector<int> StationsAlong(const TNetwork& network, const TRide& ride) {
    std::vector<int> stations;
    for (int i = ride.From; i <= ride.To; ++i) {
        const TCall& call = network.Patterns[ride.Pattern].Calls[i];
        stations.push_back(call.Station);
        if (i < ride.To)
            stations.insert(stations.end(), call.Passed.begin(), call.Passed.end());
    }
    return stations;
}

} // namespace norvel::localserver
