#pragma once

#include "maps/outside/RoutePlot.h"

#include <QStringList>

// The import files of the INV program, line by line.

namespace norvel {

struct TTrafficInfoNotice;

QStringList MakePlaceCsv(const QString& name, TLatLong position);
QStringList MakeLegCsv(const TPlotLeg& leg);

/// The first line of the file of service-status icons, and the icons along one leg, which link to its page.
QString ServiceIconHeader();
QStringList MakeServiceIconRows(const TPlotLeg& leg, const QString& pagePath);

/// The reports with these ids. `criteriaUrl` is the operator's page on when reports are issued.
QStringList MakeServiceInfoPage(const TTrafficInfoNotice& notice, const QStringList& ids, const TDatabase& database,
                                const QString& criteriaUrl);

} // namespace norvel
