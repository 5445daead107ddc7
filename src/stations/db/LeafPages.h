#pragma once

#include <QByteArray>
#include <map>

#include "stations/db/SqlValue.h"

namespace norvel {

/// The rows that the leaf pages of a table file hold, by rowid, read from the file's bytes page by page without the
/// tree above them: what a damaged root, a damaged inner page or a cut file leaves of a table. Only files of one
/// table with `columnCount` columns are meant; the schema's own rows and pages on the free list are passed over, and
/// so are cells that do not decode as a whole row of that many columns.
std::map<qint64, TSqlValues> ReadLeafPages(const QByteArray& file, int columnCount);

} // namespace norvel
