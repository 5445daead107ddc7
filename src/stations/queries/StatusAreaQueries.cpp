#include "stations/queries/StatusAreaQueries.h"

namespace norvel {

std::vector<TStatusGroupRow> ReadStatusGroups(const TDatabase& database) {
    std::vector<TStatusGroupRow> groups;
    for (const TRow& row : database.Rows("SELECT DH0_COL1, DH0_COL2, DH0_COL3 FROM DH000000 ORDER BY rowid"))
        groups.push_back({row.Text(0), row.Deciphered(1), row.Deciphered(2)});
    return groups;
}

std::vector<TStatusAreaRow> ReadStatusAreas(const TDatabase& database) {
    std::vector<TStatusAreaRow> areas;
    for (const TRow& row : database.Rows("SELECT DG0_COL1, DG0_COL2, DG0_COL3, DG0_COL4 FROM DG000000 ORDER BY rowid"))
        areas.push_back({row.Text(0), row.Text(1), row.Deciphered(2), row.Deciphered(3)});
    return areas;
}

} // namespace norvel
