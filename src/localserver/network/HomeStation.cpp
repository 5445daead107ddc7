#include "localserver/network/Feed.h"

#include <algorithm>

namespace norvel::localserver {
namespace {

// Station codes that the programs know without asking: the ticker starts on 149 until the user chooses a board, and
// the sample landmark lists three stations near it. Each goes to the station of its name; 149 otherwise to the busiest
// station, and the others to none.
struct TBuiltInCode {
    int Code;
    const char* Name;
    bool OrBusiest;
};
constexpr TBuiltInCode kBuiltInCodes[] = {
    {149, "東京", true}, {2186, "桜木町", false}, {9313, "みなとみらい", false}, {2451, "関内", false}};

int Departures(const TNetwork& network, const TNetStation& station) {
    int departures = 0;
    for (const TCallRef& ref : station.Calls) {
        const TPattern& pattern = network.Patterns[ref.Pattern];
        if (pattern.Calls[ref.Call].CanBoard)
            departures += int(pattern.Trips.size());
    }
    return departures;
}

int Busiest(const TNetwork& network) {
    int home = 0;
    int most = -1;
    for (int index = 0; index < int(network.Stations.size()); ++index) {
        const int departures = Departures(network, network.Stations[index]);
        if (departures > most) {
            home = index;
            most = departures;
        }
    }
    return home;
}

} // namespace

void GiveHomeCode(TFeed& feed) {
    TNetwork& network = feed.Network;
    if (network.Stations.empty())
        return;
    for (const TBuiltInCode& builtIn : kBuiltInCodes) {
        const std::optional<int> holder = network.FindStation(builtIn.Code);
        std::optional<int> owner = network.FindStationNamed(builtIn.Name);
        if (!owner && builtIn.OrBusiest)
            owner = Busiest(network);
        // Codes that stations.txt gives are kept, so that they stay what the user's data refers to.
        if (holder == owner || (owner && feed.FixedCodes.contains(*owner)) ||
            (holder && feed.FixedCodes.contains(*holder)))
            continue;
        int freed = 0;
        if (owner) {
            freed = network.Stations[*owner].Code;
            network.StationByCode.remove(freed);
            network.Stations[*owner].Code = builtIn.Code;
            network.StationByCode[builtIn.Code] = *owner;
        } else {
            network.StationByCode.remove(builtIn.Code);
            freed = 1;
            while (network.FindStation(freed) ||
                   std::ranges::any_of(kBuiltInCodes, [&](const TBuiltInCode& other) { return other.Code == freed; }) ||
                   freed == kStartPlaceCode || freed == kGoalPlaceCode || freed == kAirportHeadingCode)
                ++freed;
        }
        if (holder) {
            network.Stations[*holder].Code = freed;
            network.StationByCode[freed] = *holder;
        }
    }
}

} // namespace norvel::localserver
