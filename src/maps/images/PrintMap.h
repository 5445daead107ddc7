#pragma once

#include <QString>

namespace norvel {

struct TTrainDoc;

/// The maps that go onto the printed page of one route.
struct TPrintMap {
    /// Tells one shown route from another.
    struct TKey {
        QString Date;
        QString Time;
        QString StartCode;
        QString GoalCode;
        int RouteIndex = 0;
        bool operator==(const TKey&) const = default;
    };
    /// The map of one end of the route.
    struct TEnd {
        QString Image; ///< a path; the file is missing when the map could not be fetched
        QString Text;  ///< of a place only: the server's HTML about the way
    };

    /// Names the route and forgets the maps.
    void SetRoute(const TTrainDoc& result, int routeIndex);

    TKey Key;
    TEnd Start;
    TEnd Goal;
};

} // namespace norvel
