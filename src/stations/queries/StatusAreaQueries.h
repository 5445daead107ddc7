#pragma once

#include "stations/db/Database.h"

namespace norvel {

/// A heading of the service-status page.
struct TStatusGroupRow {
    QString Code;
    QString Name;
    QString Note; ///< a backslash and "n" separate its lines
};

/// An area whose service status can be watched.
struct TStatusAreaRow {
    QString Code;
    QString Group;
    QString Key; ///< in the settings, and in the server's list of areas with reports
    QString Name;
};

/// Both in table order; none when the table cannot be read.
std::vector<TStatusGroupRow> ReadStatusGroups(const TDatabase& database);
std::vector<TStatusAreaRow> ReadStatusAreas(const TDatabase& database);

} // namespace norvel
