#include "stations/db/TableSalvage.h"

#include <QFileInfo>
#include <set>

#include "stations/db/Connection.h"
#include "stations/db/Database.h"

namespace norvel {
namespace {

/// Seeks into damaged pages that are given up before the end of the table is taken to be reached, per page of the
/// file: more than the rows that a page can hold of any user table.
constexpr qint64 kFailedSeeksPerPage = 256;
constexpr qint64 kPageSize = 4096;

TSqlValues CellsAfterRowid(const TRow& row) {
    TSqlValues cells;
    for (int column = 1; column < row.ColumnCount(); ++column)
        cells.push_back(row.At(column));
    return cells;
}

/// The positions of the columns that identify a row: those of the first unique index, for the expense
/// memo its recorded search and candidate, and otherwise all.
std::vector<int> KeyColumnsOf(const TTableSchema& schema) {
    QStringList names;
    for (const TIndexSchema& index : schema.Indexes)
        if (index.Unique && names.isEmpty())
            names = index.Columns.split(", ");
    if (names.isEmpty() && schema.Name == kExpenseTable)
        names = QStringList{"L20_COL1", "L20_COL3"};
    const QStringList columns = schema.ColumnNames();
    std::vector<int> positions;
    for (const QString& name : names)
        positions.push_back(static_cast<int>(columns.indexOf(name)));
    if (positions.empty())
        for (int position = 0; position < columns.size(); ++position)
            positions.push_back(position);
    return positions;
}

/// A row's key as one comparable text; NULL differs from every text.
QString KeyOf(const TSqlValues& row, const std::vector<int>& columns) {
    QString key;
    for (const int column : columns) {
        const TSqlValue& value = row.at(static_cast<size_t>(column));
        key += value.IsNull() ? QString("\x01") : "\x02" + value.Text();
        key += '\0';
    }
    return key;
}

} // namespace

TStoredRows SalvageRows(const QString& path, const TTableSchema& schema) {
    TStoredRows rows;
    try {
        TConnection connection(path, TOpenMode::Untouched);
        const QString select = "SELECT rowid, " + schema.ColumnNames().join(", ") + " FROM " + schema.Name;
        std::optional<qint64> last;
        const auto forward = [&](TRow row) {
            last = row.At(0).Int();
            rows.emplace(*last, CellsAfterRowid(row));
        };
        if (connection.ReadUntilFault(select + " ORDER BY rowid", {}, forward))
            return rows;

        // From the other end up to the damage, so that the stretch between is known.
        std::optional<qint64> bottom;
        connection.ReadUntilFault(select + " ORDER BY rowid DESC", {}, [&](TRow row) {
            bottom = row.At(0).Int();
            rows.emplace(*bottom, CellsAfterRowid(row));
        });

        // Seek past the damaged pages one rowid at a time; each seek reads on until the next fault.
        const qint64 maxFailed = kFailedSeeksPerPage * (QFileInfo(path).size() / kPageSize + 1);
        TPreparedStatement seek = connection.Prepare(select + " WHERE rowid >= ? ORDER BY rowid");
        qint64 next = last ? *last + 1 : 1;
        for (qint64 failed = 0; failed < maxFailed && (!bottom || next < *bottom);) {
            const qint64 from = next;
            const bool ended = seek.ReadUntilFault({from}, [&](TRow row) {
                next = row.At(0).Int() + 1;
                rows.emplace(next - 1, CellsAfterRowid(row));
            });
            if (ended)
                break;
            if (next == from) {
                ++next;
                ++failed;
            }
        }
    } catch (const TDatabaseError&) {
        // Not even the schema can be read: nothing is left in this file.
    }
    return rows;
}

std::vector<TSqlValues> MergeRows(const TStoredRows& damaged, const TStoredRows& copy, const TTableSchema& schema) {
    const std::vector<int> keyColumns = KeyColumnsOf(schema);
    std::set<QString> keys;
    for (const auto& [rowid, row] : damaged)
        keys.insert(KeyOf(row, keyColumns));

    // Rowids are kept by the copy, so both files agree on the order of the rows they share.
    std::multimap<std::pair<qint64, int>, const TSqlValues*> ordered;
    for (const auto& [rowid, row] : copy)
        if (!keys.contains(KeyOf(row, keyColumns)))
            ordered.emplace(std::pair(rowid, 0), &row);
    for (const auto& [rowid, row] : damaged)
        ordered.emplace(std::pair(rowid, 1), &row);

    std::vector<TSqlValues> rows;
    rows.reserve(ordered.size());
    for (const auto& [position, row] : ordered)
        rows.push_back(*row);
    return rows;
}

int WriteStoredRows(const QString& path, const TTableSchema& schema, const std::vector<TSqlValues>& rows) {
    TConnection connection(path, TOpenMode::Create);
    connection.RunSql("PRAGMA journal_mode = OFF"); // nobody sees the file before it is complete
    connection.RunSql("BEGIN");
    connection.RunSql(schema.CreateTableSql());
    for (const QString& statement : schema.CreateIndexSql())
        connection.RunSql(statement);
    const QString insert =
        QString("INSERT INTO %1 VALUES (%2)").arg(schema.Name, SqlPlaceholders(std::ssize(schema.Columns)));
    int written = 0;
    for (const TSqlValues& row : rows) {
        try {
            connection.RunSql(insert, row);
            ++written;
        } catch (const TDatabaseError&) {
            // A row that a damaged page garbled breaks the schema's rules; it is no entry of the user's.
        }
    }
    connection.RunSql("COMMIT");
    return written;
}

} // namespace norvel
