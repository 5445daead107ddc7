#pragma once

#include "maps/outside/RoutePlot.h"

#include <QStringList>

// Map-server scripts (".mps"), line by line.

namespace norvel {

QStringList MakePlaceScript(const QString& name, TLatLong position);
QStringList MakeRouteScript(const TPlotRequest& request, const TRoutePlot& plot);

} // namespace norvel
