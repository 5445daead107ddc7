#include "stations/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "platform/Files.h"

#include "stations/db/Schema.h"

namespace norvel {
namespace {

QStringList TablesNamedIn(const QString& sql) {
    static const QRegularExpression kTableName(R"(\b[DL][0-9A-Z]00000[0-9]\b)");
    QStringList tables;
    for (const QRegularExpressionMatch& match : kTableName.globalMatch(sql))
        tables << match.captured();
    tables.removeDuplicates();
    return tables;
}

/// A user table is writable even for a query: a read-only connection cannot recover a crash journal.
TOpenMode ModeOf(const QString& table) {
    return IsUserTable(table) ? TOpenMode::ReadWrite : TOpenMode::ReadOnly;
}

} // namespace

TDatabase::TDatabase(const QString& folder) : folder_(folder.endsWith('/') ? folder : folder + '/') {}

QString TDatabase::TablePath(const QString& table) const {
    return folder_ + table + kTableFileExtension;
}

TRows TDatabase::RunSql(const QString& sql, const TSqlValues& parameters) const {
    return Open(TablesNamedIn(sql)).RunSql(sql, parameters);
}

std::optional<TRows> TDatabase::TryRunSql(const QString& sql, const TSqlValues& parameters) const {
    try {
        return RunSql(sql, parameters);
    } catch (const TDatabaseError&) {
        return std::nullopt;
    }
}

TWriteResult TDatabase::TryWriteSql(const QString& sql, const TSqlValues& parameters) const {
    try {
        RunSql(sql, parameters);
        return {};
    } catch (const TDatabaseError& error) {
        return error.Failure().value_or(TWriteFailure{});
    }
}

TRows TDatabase::Rows(const QString& sql, const TSqlValues& parameters) const {
    return TryRunSql(sql, parameters).value_or(TRows());
}

TRow TDatabase::FirstRow(const QString& sql, const TSqlValues& parameters) const {
    TRows rows = Rows(sql, parameters);
    return rows.empty() ? TRow() : std::move(rows.front());
}

TConnection TDatabase::Open(const QStringList& tables) const {
    const QString first = tables.value(0);
    TConnection connection(TablePath(first), ModeOf(first));
    for (const QString& table : tables.mid(1))
        connection.Attach(TablePath(table), table, ModeOf(table));
    return connection;
}

void TDatabase::Transaction(const QStringList& tables, const std::function<void(TConnection&)>& work) const {
    try {
        // Closing the connection rolls back whatever was not committed.
        TConnection connection = Open(tables);
        connection.RunSql("BEGIN IMMEDIATE");
        work(connection);
        connection.RunSql("COMMIT");
    } catch (...) {
        if (tables.size() > 1)
            RemoveStaleSuperJournals();
        throw;
    }
}

void TDatabase::RemoveStaleSuperJournals() const {
    const QDir folder(folder_);
    for (const QString& name : folder.entryList({QString("*") + kTableFileExtension + "-mj*"}, QDir::Files)) {
        const std::optional<QByteArray> bytes = ReadFileBytes(folder.filePath(name));
        if (!bytes)
            continue;
        // The journals of the transaction's tables, each name ended by a zero byte.
        const bool needed = std::ranges::any_of(bytes->split('\0'), [](const QByteArray& journal) {
            return !journal.isEmpty() && QFileInfo::exists(QFile::decodeName(journal));
        });
        if (!needed)
            QFile::remove(folder.filePath(name));
    }
}

bool TDatabase::TryTransaction(const QStringList& tables, const std::function<void(TConnection&)>& work) const {
    try {
        Transaction(tables, work);
        return true;
    } catch (const TDatabaseError&) {
        return false;
    }
}

TWriteResult TDatabase::TryWriteTransaction(const QStringList& tables,
                                            const std::function<void(TConnection&)>& work) const {
    try {
        Transaction(tables, work);
        return {};
    } catch (const TDatabaseError& error) {
        // What the disk did not name is still a failure of the first table's file.
        return error.Failure().value_or(
            TWriteFailure{tables.isEmpty() ? QString() : TablePath(tables.front()), error.SystemError()});
    }
}

QString SqlPlaceholders(qsizetype count) {
    return QStringList(count, "?").join(", ");
}

} // namespace norvel
