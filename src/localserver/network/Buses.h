#pragma once

#include "localserver/network/Network.h"

// The buses of a network as the bus pages see them. A route's code is its line's, a destination's its station's.
namespace norvel::localserver {

/// A station as served by one bus company.
struct TBusStop {
    int Operator = 0;
    int Station = 0;

    auto operator<=>(const TBusStop&) const = default;
};

inline int BusCompanyCode(int company) {
    return company + 1;
}
int BusStopCode(const TNetwork& network, const TBusStop& stop);
std::optional<TBusStop> FindBusStop(const TNetwork& network, int code);
/// Every bus stop, by company.
std::vector<TBusStop> BusStops(const TNetwork& network);
/// The calls at which the company's buses take passengers on there.
std::vector<TCallRef> BusCalls(const TNetwork& network, const TBusStop& stop);

} // namespace norvel::localserver
