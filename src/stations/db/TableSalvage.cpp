#include "stations/db/TableSalvage.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "stations/db/Connection.h"
#include "stations/db/Database.h"
#include "stations/db/LeafPages.h"

namespace norvel {
namespace {

TSqlValues CellsAfterRowid(const TRow& row) {
    TSqlValues cells;
    for (int column = 1; column < row.ColumnCount(); ++column)
        cells.push_back(row.At(column));
    return cells;
}

/// The positions of the columns that identify a row: those that the first unique index names, in its expressions
/// too (a via that may be missing is indexed through IFNULL), for the expense memo its recorded search and
/// candidate, and otherwise all.
std::vector<int> KeyColumnsOf(const TTableSchema& schema) {
    QStringList names;
    const auto unique = std::ranges::find_if(schema.Indexes, &TIndexSchema::Unique);
    if (unique != schema.Indexes.end()) {
        const QRegularExpression name("\\b" + QRegularExpression::escape(schema.Prefix) + "_COL[0-9A-Z]+\\b");
        for (const QRegularExpressionMatch& match : name.globalMatch(unique->Columns))
            names << match.captured();
    } else if (schema.Name == kExpenseTable) {
        names = QStringList{"L20_COL1", "L20_COL3"};
    }
    const QStringList columns = schema.ColumnNames();
    std::vector<int> positions;
    for (const QString& name : names)
        if (const qsizetype position = columns.indexOf(name); position >= 0)
            positions.push_back(static_cast<int>(position));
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
        const auto keep = [&](TRow row) { rows.emplace(row.At(0).Int(), CellsAfterRowid(row)); };
        if (!connection.ReadUntilFault(select + " ORDER BY rowid", {}, keep))
            connection.ReadUntilFault(select + " ORDER BY rowid DESC", {}, keep);
    } catch (const TDatabaseError&) {
        // Not even the schema can be read: the pages tell what is left.
    }
    // The tree above the rows may be what was damaged, or the file may be cut short: every leaf page that is still
    // in the file is read, wherever it lies. Also where the tree read without a fault: a root that a torn write left
    // as an earlier commit wrote it reads cleanly, but no longer reaches the pages written since.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        rows.merge(ReadLeafPages(file.readAll(), static_cast<int>(std::ssize(schema.Columns))));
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

TWrittenRows WriteStoredRows(const QString& path, const TTableSchema& schema, const std::vector<TSqlValues>& rows) {
    TConnection connection(path, TOpenMode::Create);
    connection.RunSql("PRAGMA journal_mode = OFF"); // nobody sees the file before it is complete
    connection.RunSql("BEGIN");
    connection.RunSql(schema.CreateTableSql());
    for (const QString& statement : schema.CreateIndexSql())
        connection.RunSql(statement);
    const QString insert =
        QString("INSERT INTO %1 VALUES (%2)").arg(schema.Name, SqlPlaceholders(std::ssize(schema.Columns)));
    // An entry of the expense memo is one recorded search, whose sections are rows of one key.
    const int entryColumn = schema.Name == kExpenseTable ? 0 : -1;
    std::set<QString> entries;
    TWrittenRows written;
    for (const TSqlValues& row : rows) {
        try {
            connection.RunSql(insert, row);
            ++written.Rows;
            if (entryColumn < 0 || entries.insert(row.at(entryColumn).Text()).second)
                ++written.Entries;
        } catch (const TDatabaseError&) {
            // A row that a damaged page garbled breaks the schema's rules; it is no entry of the user's.
        }
    }
    connection.RunSql("COMMIT");
    return written;
}

} // namespace norvel
