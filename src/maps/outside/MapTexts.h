#pragma once

#include "stations/queries/StationQueries.h"

// Names and positions as the files of the map programs want them.

namespace norvel {

/// A text that cannot end its quotes or its line in a map-server script.
QString ScriptText(QString text);

/// A text that cannot end its column, or bring markup, in an import file.
QString CsvText(QString text);

/// "35/40/48.05,139/46/0.00": latitude first.
QString ScriptPosition(TLatLong position);

/// "503160.00,128448.05": longitude first.
QString CsvPosition(TLatLong position);

/// "d/m/s" as seconds with at most two decimals, cut and not rounded; empty for any other text.
QString DmsToSeconds(const QString& text);

} // namespace norvel
