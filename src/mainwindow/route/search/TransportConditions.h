#pragma once

#include "stations/queries/Choice.h"

#include <optional>

// The conditions under which a shown result can be searched again: means of transport (`TU`) and lines (`BL`) to avoid.

namespace norvel {

struct TRoute;

/// `BL` without any line.
inline constexpr char kNoAvoidedLines[] = "00000000";

/// The presets that would change the route, each with its `TU` as the code. While a preset is in force
/// (`currentPreset`), the first entry lifts it.
TChoices ListTransportPresets(const TRoute& route, bool passMode, const QString& currentPreset);

/// `BL` with these decimal line codes added; nothing when there is no code, or no room for one of them.
std::optional<QString> AddAvoidedLines(QString condition, const QStringList& lineCodes);

} // namespace norvel
