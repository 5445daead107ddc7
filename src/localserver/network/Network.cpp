#include "localserver/network/Network.h"

#include <algorithm>
#include <numeric>

namespace norvel::localserver {
namespace {

template <typename TItems, typename TMatch>
std::optional<int> IndexWhere(const TItems& items, TMatch match) {
    const auto found = std::ranges::find_if(items, match);
    return found == items.end() ? std::nullopt : std::optional(int(found - items.begin()));
}

} // namespace

int TWalk::MinutesBetweenPlaces(int from, int to) const {
    const int rows = int(ByPlace.size()) / PlacesTo;
    int shortest = kNoWalk;
    for (int row = from == kAnyPlace ? 0 : from; row < (from == kAnyPlace ? rows : from + 1); ++row) {
        for (int column = to == kAnyPlace ? 0 : to; column < (to == kAnyPlace ? PlacesTo : to + 1); ++column) {
            const int minutes = ByPlace[size_t(row) * PlacesTo + column];
            if (minutes != kNoWalk && (shortest == kNoWalk || minutes < shortest))
                shortest = minutes;
        }
    }
    return shortest;
}

std::optional<int> TNetwork::FindStation(int code) const {
    const auto found = StationByCode.find(code);
    return found == StationByCode.end() ? std::nullopt : std::optional(*found);
}

std::optional<int> TNetwork::FindStationNamed(const QString& name) const {
    return IndexWhere(Stations, [&](const TNetStation& station) { return station.Name == name; });
}

std::optional<int> TNetwork::FindLine(int code) const {
    return IndexWhere(Lines, [&](const TNetLine& line) { return line.Code == code; });
}

std::vector<int> TNetwork::NearestStations(TPosition position, int count) const {
    std::vector<int> stations(Stations.size());
    std::iota(stations.begin(), stations.end(), 0);
    const auto end = stations.begin() + std::min(count, int(stations.size()));
    std::ranges::partial_sort(stations, end, {},
                              [&](int station) { return DistanceKm(position, Stations[station].Position); });
    return {stations.begin(), end};
}

bool TNetwork::IsAirport(int station) const {
    return std::ranges::any_of(Stations[station].Lines, [&](int line) { return Lines[line].Means == TMeans::Air; });
}

bool TNetwork::HasStationTimetables(const TNetLine& line) const {
    return !line.Stations.empty() &&
           (line.IsRail() || (line.IsBus() && std::ranges::none_of(Lines, &TNetLine::IsRail)));
}

QString TNetwork::FlightName(const TNetLine& line, const TTrip& trip) const {
    return Operators[line.Operator].Name + (trip.Number == 0 ? QString() : QString("%1便").arg(trip.Number));
}

QString TNetwork::LineStationCode(int station, int line) const {
    const std::vector<int>& lines = Stations[station].Lines;
    return QString("%1-%2").arg(Stations[station].Code).arg(std::ranges::find(lines, line) - lines.begin());
}

std::vector<TCallRef> TNetwork::Departures(int station, int line, int direction) const {
    std::vector<TCallRef> departures;
    for (const TCallRef& ref : Stations[station].Calls) {
        const TCall& call = Patterns[ref.Pattern].Calls[ref.Call];
        if (call.CanBoard && call.Line == line && call.Direction == direction)
            departures.push_back(ref);
    }
    return departures;
}

QString TNetwork::DirectionName(int station, int line, int direction) const {
    constexpr int kLoopLookAhead = 8;
    std::vector<int> order = Lines[line].Stations;
    if (direction == 1)
        std::ranges::reverse(order);
    const auto here = std::ranges::find(order, station);
    if (Lines[line].IsLoop) {
        std::rotate(order.begin(), here, order.end());
        order.resize(std::min<size_t>(order.size(), kLoopLookAhead + 1));
    } else {
        order.erase(order.begin(), here);
    }
    if (order.size() < 2)
        return Lines[line].Name + (direction == 0 ? "下り" : "上り");

    // The biggest junction on the way, and the end of the way.
    const auto junction = std::ranges::max_element(order.begin() + 1, order.end(), {},
                                                   [&](int other) { return Stations[other].Lines.size(); });
    const QString last = Stations[order.back()].Name;
    if (Lines[line].IsLoop)
        return Stations[*junction].Name + "方面";
    return (*junction == order.back() ? last : Stations[*junction].Name + "・" + last) + "方面";
}

} // namespace norvel::localserver
