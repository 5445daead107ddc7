#include "localserver/network/Buses.h"

#include <set>

namespace norvel::localserver {
namespace {

/// A stop's code is its company's code followed by five digits of its station's.
constexpr int kStopsPerCompany = 100000;

} // namespace

int BusStopCode(const TNetwork& network, const TBusStop& stop) {
    return BusCompanyCode(stop.Operator) * kStopsPerCompany + network.Stations[stop.Station].Code;
}

std::optional<TBusStop> FindBusStop(const TNetwork& network, int code) {
    const int company = code / kStopsPerCompany - BusCompanyCode(0);
    const std::optional<int> station = network.FindStation(code % kStopsPerCompany);
    if (!station || company < 0 || company >= int(network.Operators.size()))
        return std::nullopt;
    return TBusStop{company, *station};
}

std::vector<TBusStop> BusStops(const TNetwork& network) {
    std::set<TBusStop> stops;
    for (const TNetLine& line : network.Lines)
        for (const int station : line.Stations)
            if (line.IsBus())
                stops.insert({line.Operator, station});
    return {stops.begin(), stops.end()};
}

std::vector<TCallRef> BusCalls(const TNetwork& network, const TBusStop& stop) {
    std::vector<TCallRef> calls = network.Stations[stop.Station].Calls;
    std::erase_if(calls, [&](const TCallRef& ref) {
        const TCall& call = network.Patterns[ref.Pattern].Calls[ref.Call];
        const TNetLine& line = network.Lines[call.Line];
        return !call.CanBoard || !line.IsBus() || line.Operator != stop.Operator;
    });
    return calls;
}

} // namespace norvel::localserver
