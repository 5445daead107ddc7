#include "localserver/routing/LeastMinutes.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace norvel::localserver {
namespace {

// The stations still to be settled, by their minutes. Those within a turn of the ring from the minute being settled
// are in its slots, one minute a slot; those further on wait in a heap until the ring comes near. A station reached
// again at fewer minutes stays where it was too; it is passed over there, as its minutes no longer match.
class TOpenStations {
public:
    explicit TOpenStations(int first) : now_(first) {
        for (std::vector<int>& slot : slots_)
            slot.clear();
    }

    void Add(int station, int minutes) {
        if (minutes - now_ < kSlots) {
            slots_[minutes & kMask].push_back(station);
            ++near_;
        } else {
            far_.emplace(minutes, station);
        }
    }

    /// Calls `settle(station, minutes)` for each station in order of its minutes until none is open, and `ahead` for
    /// a station a few places before it is settled, so that what it needs can be fetched meanwhile.
    template <typename TSettle, typename TAhead>
    void Settle(const std::vector<int>& least, TSettle&& settle, TAhead&& ahead) {
        while (near_ > 0 || !far_.empty()) {
            if (near_ == 0)
                now_ = far_.top().first;
            for (; !far_.empty() && far_.top().first - now_ < kSlots; far_.pop()) {
                slots_[far_.top().first & kMask].push_back(far_.top().second);
                ++near_;
            }
            // Steps of no minutes add to the slot being settled, so its stations are taken out of it first.
            std::vector<int>& slot = slots_[now_ & kMask];
            while (!slot.empty()) {
                taken_.swap(slot);
                near_ -= int(taken_.size());
                for (size_t i = 0; i < taken_.size(); ++i) {
                    if (i + kAhead < taken_.size())
                        ahead(taken_[i + kAhead]);
                    if (least[taken_[i]] == now_)
                        settle(taken_[i], now_);
                }
                taken_.clear();
            }
            ++now_;
        }
    }

private:
    static constexpr int kSlots = 256;
    static constexpr int kMask = kSlots - 1;
    static constexpr size_t kAhead = 4;

    using TFar = std::pair<int, int>; // minutes, station
    static thread_local std::vector<std::vector<int>> slots_;
    static thread_local std::vector<int> taken_;
    std::priority_queue<TFar, std::vector<TFar>, std::greater<>> far_;
    int now_;
    int near_ = 0;
};

thread_local std::vector<std::vector<int>> TOpenStations::slots_(kSlots);
thread_local std::vector<int> TOpenStations::taken_;

} // namespace

// Dijkstra's search over the stations, from the ends outwards. The minutes are small whole numbers, so the stations
// still open are kept by their minutes in a ring of slots instead of a heap.
std::vector<int> LeastMinutes(const TNetwork& network, const TQuery& query, bool fromOrigins) {
    const TStationGraph& graph = network.SearchIndex.Graph;
    const std::vector<TAccess>& ends = fromOrigins ? query.Origins : query.Destinations;
    std::vector<int> least(network.Stations.size(), kNoWay);
    if (ends.empty())
        return least;
    // One byte a line reads faster than one bit.
    const std::vector<char> allowed(query.LineAllowed.begin(), query.LineAllowed.end());
    TOpenStations open(std::ranges::min(ends, {}, &TAccess::Minutes).Minutes);
    const auto reach = [&](int station, int minutes) {
        if (minutes < least[station]) {
            least[station] = minutes;
            open.Add(station, minutes);
        }
    };
    for (const TAccess& end : ends)
        reach(end.Station, end.Minutes);
    open.Settle(
        least,
        [&](int station, int minutes) {
            for (const TStationLink& link : fromOrigins ? graph.Leaving(station) : graph.Reaching(station)) {
                if (link.Line == TStationLink::kWalk)
                    reach(link.Station, minutes + query.WalkMinutes({link.Station, link.Minutes}));
                else if (allowed[link.Line])
                    reach(link.Station, minutes + link.Minutes);
            }
        },
        // The links of the stations are far apart, and reading them is most of the work.
        [&](int station) {
            __builtin_prefetch((fromOrigins ? graph.Leaving(station) : graph.Reaching(station)).First);
        });
    return least;
}

} // namespace norvel::localserver
