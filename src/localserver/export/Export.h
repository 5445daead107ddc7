#pragma once

#include "localserver/network/Network.h"

namespace norvel {
class TDatabase;
}

namespace norvel::localserver {

/// Writes the shipped tables and data files of a network into a folder, which is created when missing.
/// The link table leads to the server at `origin`. Throws TError.
void ExportNetwork(const TNetwork& network, const QString& folder, const QString& origin);

/// Where an export lists the readings that it guessed, as rows of a translations.txt that the user can correct and
/// add to the feed.
inline constexpr char kGuessedReadingsFile[] = "guessed_translations.txt";
/// Writes that list into the folder, or removes an earlier one when nothing was guessed. Throws TError.
void WriteGuessedReadings(const TNetwork& network, const QString& folder);

/// The part of it that concerns buses.
void ExportBusTables(const TNetwork& network, const TDatabase& database);

} // namespace norvel::localserver
