#pragma once

#include <map>

#include "stations/db/Schema.h"
#include "stations/db/SqlValue.h"

namespace norvel {

/// Rows of a table file in their stored form, by rowid.
using TStoredRows = std::map<qint64, TSqlValues>;

/// Every row of the table that can still be read from the file at `path`, reading around damaged pages.
/// The file is not changed; one that cannot be opened at all gives no rows.
TStoredRows SalvageRows(const QString& path, const TTableSchema& schema);

/// The rows of a save copy joined with those read from the damaged table, in table order. A row of the
/// damaged table is newer than the copy's row with the same key, and takes its place.
std::vector<TSqlValues> MergeRows(const TStoredRows& damaged, const TStoredRows& copy, const TTableSchema& schema);

/// How much a new table file holds: its rows, and the user's entries that they make.
struct TWrittenRows {
    int Rows = 0;
    int Entries = 0;
};

/// Writes stored rows as a new table file at `path`, leaving out rows that the schema refuses.
/// Throws TDatabaseError.
TWrittenRows WriteStoredRows(const QString& path, const TTableSchema& schema, const std::vector<TSqlValues>& rows);

} // namespace norvel
