#pragma once

#include "foundation/model/Route.h"

// What the transit detail changes in its own copy of a route.

namespace norvel {

/// Opens the intermediate stations at the start and at the end of the journey, and closes all others.
void ExpandEnds(TRoute& route, bool passMode);
void ExpandAll(TRoute& route, bool passMode, bool expanded);

/// Chooses on every leg the seat class that the same leg of `chosen` has, and corrects the fare.
/// A leg that does not offer it keeps its own.
void MirrorCharges(TRoute& route, const TRoute& chosen, bool passMode);

} // namespace norvel
