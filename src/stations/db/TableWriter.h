#pragma once

#include "stations/db/Database.h"
#include "stations/db/Schema.h"

namespace norvel {

/// Rows for WriteTable: plain values in the order of the table's columns (see Schema.h).
using TTableRows = std::vector<TSqlValues>;

/// Writes a whole table file, replacing an existing one atomically. The folder must exist.
/// Enciphered columns are enciphered here; cells missing at the end of a row are NULL. Throws TError.
void WriteTable(const TDatabase& database, const QString& table, const TTableRows& rows);

/// Removes the drafts that WriteTable left in the folder when its process was killed; those of a process that still
/// runs are its own.
void RemoveDraftsOfEndedWriters(const TDatabase& database);

} // namespace norvel
