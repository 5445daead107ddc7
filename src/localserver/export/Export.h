#pragma once

#include "localserver/network/Network.h"

namespace norvel {
class TDatabase;
}

namespace norvel::localserver {

/// Writes the shipped tables and data files of a network into a folder, which is created when missing.
/// The link table leads to the server at `origin`. Throws TError.
void ExportNetwork(const TNetwork& network, const QString& folder, const QString& origin);

/// The part of it that concerns buses.
void ExportBusTables(const TNetwork& network, const TDatabase& database);

} // namespace norvel::localserver
