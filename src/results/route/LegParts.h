#pragma once

#include "foundation/model/Route.h"

#include <vector>

namespace norvel {

/// A stretch of a leg. A leg is one part, unless a commuter pass begins or ends on the way.
struct TLegPart {
    int PassEntry = -1;  ///< the entry of the commuter section at which the part ends; -1 for the leg's last part
    bool OnPass = false; ///< whether the commuter pass covers it
    std::vector<const TLineTransitInfo*> Stations = {}; ///< its intermediate stations
    bool Expanded = false;                              ///< whether the user has opened their list

    bool IsLast() const { return PassEntry < 0; }
};

/// Never empty. The stations point into the leg.
std::vector<TLegPart> SplitLeg(const TLine& leg, bool passMode);

/// Whether the part has intermediate stations to open and close.
bool IsExpandable(const TLine& leg, const TLegPart& part);
void SetExpanded(TLine& leg, int passEntry, bool expanded);

/// Whether the train passes the station without stopping.
inline bool IsSkipped(const TLineTransitInfo& station) {
    return station.Type == u"skip";
}

} // namespace norvel
