#pragma once

#include <QStringList>
#include <functional>
#include <optional>

#include "stations/db/Connection.h"

namespace norvel {

/// The local database: a folder with one SQLite file per table ("D2000000.DAT").
///
/// It is a plain value and usable from any thread. Each call opens the tables that its statement
/// names, reads all rows and closes again, so a table file can be replaced at any time.
/// Statements name tables by their bare names, and every value is a "?" parameter.
class TDatabase {
public:
    explicit TDatabase(const QString& folder);

    /// The folder, ending in "/".
    const QString& Folder() const { return folder_; }
    QString TablePath(const QString& table) const;

    /// Runs one statement and returns its rows. Throws TDatabaseError.
    TRows RunSql(const QString& sql, const TSqlValues& parameters = {}) const;
    /// The same, but a failure gives nothing.
    std::optional<TRows> TryRunSql(const QString& sql, const TSqlValues& parameters = {}) const;
    /// Runs a statement that changes rows; a failure names the file and the cause where the disk refused it.
    TWriteResult TryWriteSql(const QString& sql, const TSqlValues& parameters = {}) const;
    /// The rows of the statement; none when it fails.
    TRows Rows(const QString& sql, const TSqlValues& parameters = {}) const;
    /// The first row; with no row or on failure, a row that does not exist and reads as "" and 0.
    TRow FirstRow(const QString& sql, const TSqlValues& parameters = {}) const;

    /// A connection for several statements. Shipped tables are read-only. Throws TDatabaseError.
    TConnection Open(const QStringList& tables) const;
    /// Runs `work` as one transaction; the first table must be a user table. Throws, having changed nothing.
    void Transaction(const QStringList& tables, const std::function<void(TConnection&)>& work) const;
    /// The same, but a database failure gives false.
    bool TryTransaction(const QStringList& tables, const std::function<void(TConnection&)>& work) const;
    /// The same, but a failure names the file and the cause where the disk refused it.
    TWriteResult TryWriteTransaction(const QStringList& tables, const std::function<void(TConnection&)>& work) const;

    /// A transaction across tables lists the journals of their files in a super-journal beside the first
    /// ("L9000002.DAT-mj…"), which the engine needs only while one of those journals is left to roll back. Removes
    /// those of the folder that no such journal needs any longer, as a commit that the disk refused can leave them.
    void RemoveStaleSuperJournals() const;

private:
    QString folder_;
};

/// "?, ?, ?" for a list of `count` parameters.
QString SqlPlaceholders(qsizetype count);

} // namespace norvel
