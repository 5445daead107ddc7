#pragma once

#include "foundation/model/Route.h"

namespace norvel {

/// What the lines of a leg tell besides its stations, times and line.
enum class TLegDetail { None, Charges, IntermediateStations };

/// The route from "●" to "■", one line for each station, time and leg. Throws TError for a broken route. The first
/// time of each new day bears its date, and so does the departure where it is not on `searchDate` (when that is valid).
QStringList LegLines(const TRoute& route, bool passMode, TLegDetail detail, const QDate& searchDate = {});

/// "7:05": the hour as the reply has it.
QString ClockText(const TStationPoint& point);

} // namespace norvel
