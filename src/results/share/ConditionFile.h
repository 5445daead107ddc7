#pragma once

#include "foundation/collections/HashMap.h"
#include "foundation/settings/Settings.h"

namespace norvel {

/// Writes the launch file (".nto") that repeats the search with these request parameters.
TWriteResult WriteConditionFile(const QString& path, THashString params, TTimeKind timeKind);

} // namespace norvel
