#pragma once

#include "localserver/network/Network.h"
#include "stations/db/TableWriter.h"

namespace norvel::localserver {

class TExportFolder;

/// Writes the shipped tables, data files and guessed readings of a network into a folder, which is created when
/// missing. All or nothing: a failure leaves what an earlier export wrote as it was. What the earlier export wrote and
/// this one does not is removed. The link table leads to the server at `origin`. Throws TError naming the file and the
/// cause.
void ExportNetwork(const TNetwork& network, const QString& folder, const QString& origin);

/// Where an export lists the readings that it guessed, as rows of a translations.txt that the user can correct and
/// add to the feed.
inline constexpr char kGuessedReadingsFile[] = "guessed_translations.txt";
/// Writes that list into the export's draft, so that it takes its place with the tables, or has an earlier one removed
/// with them when nothing was guessed. Throws TError.
void WriteGuessedReadings(const TNetwork& network, TExportFolder& out);

/// The part of it that concerns buses.
void ExportBusTables(const TNetwork& network, const TDatabase& database);

/// Writes one table of an export; a failure names the table's file and the cause. Throws TError.
void WriteExportTable(const TDatabase& database, const QString& table, const TTableRows& rows);

} // namespace norvel::localserver
