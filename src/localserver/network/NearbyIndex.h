#pragma once

#include "localserver/network/Geography.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace norvel::localserver {

/// Places in square cells of a fixed size, so that those near a point are found without looking at all of them.
class TNearbyIndex {
public:
    /// Cells `km` high; a search reaches at most that far.
    explicit TNearbyIndex(double km) : degrees_(km / kKmPerDegree), km_(km) {}

    void Add(TPosition position, int item) { cells_[CellOf(position)].push_back({position, item}); }

    /// Calls `visit(item, distance)` for each item within `km` of the position.
    template <typename TVisit>
    void ForEachWithin(TPosition position, TVisit visit) const {
        // Cells are square in degrees, so they are narrower than high away from the equator.
        const double cellKm =
            degrees_ * KmPerDegreeOfLongitude(std::min(std::abs(position.Latitude) + degrees_, kHighestLatitude));
        const int across = int(std::ceil(km_ / std::max(cellKm, 1e-6)));
        const auto [row, column] = CellOf(position);
        for (int y = row - 1; y <= row + 1; ++y) {
            for (int x = column - across; x <= column + across; ++x) {
                const auto cell = cells_.find({y, x});
                if (cell == cells_.end())
                    continue;
                for (const TEntry& entry : *cell)
                    if (const double km = DistanceKm(position, entry.Position); km < km_)
                        visit(entry.Item, km);
            }
        }
    }

private:
    struct TEntry {
        TPosition Position;
        int Item;
    };

    std::pair<int, int> CellOf(TPosition position) const {
        return {int(std::floor(position.Latitude / degrees_)), int(std::floor(position.Longitude / degrees_))};
    }

    double degrees_;
    double km_;
    QHash<std::pair<int, int>, std::vector<TEntry>> cells_;
};

} // namespace norvel::localserver
