#pragma once

#include "foundation/model/Route.h"

namespace norvel {

/// What the lines of a leg tell besides its stations, times and line.
enum class TLegDetail { None, Charges, IntermediateStations };

/// The route from "●" to "■", one line for each station, time and leg. Throws TError for a broken route.
QStringList LegLines(const TRoute& route, bool passMode, TLegDetail detail);

/// "7:05": the hour as the reply has it.
QString ClockText(const TStationPoint& point);

} // namespace norvel
