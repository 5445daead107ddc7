#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/Error.h"
#include "stations/db/SqlValue.h"

struct sqlite3;

namespace norvel {

/// A failed statement or connection. The user reads "データベースエラー", followed by the file and the cause where the
/// disk or a permission is at fault; the rest is for diagnosis.
class TDatabaseError : public TError {
public:
    TDatabaseError(int code, QString detail, int systemError = 0, std::optional<TWriteFailure> failure = std::nullopt);

    /// True when the file's content is at fault, rather than a lock, a permission or the disk.
    bool MeansDamage() const;
    /// True when the disk had no room for what was written.
    bool MeansFullDisk() const;
    const QString& Detail() const { return detail_; }
    /// The errno of the failed system call, or 0.
    int SystemError() const { return systemError_; }

private:
    int code_;
    QString detail_;
    int systemError_;
};

/// How a table file is opened. Only Create makes a file that is not there. Untouched reads a file as it
/// lies, ignoring locks and journals, so that reading a damaged file cannot change it.
enum class TOpenMode { ReadOnly, ReadWrite, Create, Untouched };

class TStatement;

/// A statement prepared once for many runs. It must not outlive its connection.
class TPreparedStatement {
public:
    TPreparedStatement(TPreparedStatement&&) noexcept;
    ~TPreparedStatement();

    /// As TConnection::ReadUntilFault.
    bool ReadUntilFault(const TSqlValues& parameters, const std::function<void(TRow)>& each);

private:
    friend class TConnection;
    explicit TPreparedStatement(std::unique_ptr<TStatement> statement);

    std::unique_ptr<TStatement> statement_;
};

/// A short-lived SQLite connection. Every failure throws TDatabaseError.
class TConnection {
public:
    TConnection(const QString& path, TOpenMode mode);

    void Attach(const QString& path, const QString& name, TOpenMode mode);

    /// Runs one statement with its "?" parameters bound and returns all its rows.
    TRows RunSql(const QString& sql, const TSqlValues& parameters = {});
    /// The first row of the statement, or a row that does not exist.
    TRow FirstRow(const QString& sql, const TSqlValues& parameters = {});
    /// Hands the rows of the statement to `each` as they are read; false when a row could not be read,
    /// after the rows before it. A statement that cannot be prepared throws.
    bool ReadUntilFault(const QString& sql, const TSqlValues& parameters, const std::function<void(TRow)>& each);
    /// Prepares a statement for ReadUntilFault with many parameters.
    TPreparedStatement Prepare(const QString& sql);
    /// Runs one statement once for each list of parameters.
    void RunSqlForEach(const QString& sql, const std::vector<TSqlValues>& parameterLists);
    /// The number of rows that the last INSERT, UPDATE or DELETE touched.
    int ChangedRows() const;

    /// Writes a consistent copy of the first file to a new file.
    void CopyTo(const QString& path);

private:
    struct TCloser {
        void operator()(sqlite3* handle) const;
    };
    std::unique_ptr<sqlite3, TCloser> handle_;
};

} // namespace norvel
