#pragma once

#include "foundation/model/Route.h"

namespace norvel {

class TDatabase;

/// Whether the leg offers its service-status button.
bool HasDisruption(const TRoute& route, const TLine& leg);

/// The reports that concern the leg, line by line, under a heading for each operator.
QStringList DisruptionLines(const TDatabase& database, const TRoute& route, const TLine& leg);

/// The line codes that a detour around the leg must avoid.
QStringList LinesToAvoid(const TLine& leg);

} // namespace norvel
