#include "stations/db/Connection.h"

#include "stations/db/FileFaults.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace norvel {
namespace {

constexpr int kBusyTimeoutMs = 3000;

/// The errno of the call that failed. The engine records one only for some failures, and then the errno of whatever
/// call it made last; the noted call is the one that failed.
int SystemErrorOf(sqlite3* handle) {
    const std::optional<TFileFault> fault = LastFileFault();
    if (fault && fault->ErrorNumber != 0)
        return fault->ErrorNumber;
    return handle != nullptr ? sqlite3_system_errno(handle) : 0;
}

/// The file and the cause of a failure that the disk or a permission is behind.
std::optional<TWriteFailure> WriteFailureOf(sqlite3* handle, int code) {
    const std::optional<TFileFault> fault = LastFileFault();
    const int systemError = SystemErrorOf(handle);
    const char* file = handle != nullptr ? sqlite3_db_filename(handle, "main") : nullptr;
    const QString path = fault && !fault->Path.isEmpty() ? fault->Path
                         : file != nullptr               ? QString::fromUtf8(file)
                                                         : QString();
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return TWriteFailure{path, systemError == EDQUOT || systemError == EFBIG ? systemError : ENOSPC};
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return TWriteFailure{path, systemError == EACCES || systemError == EPERM ? systemError : EROFS};
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return TWriteFailure{path, systemError};
    default:
        return std::nullopt;
    }
}

void Check(sqlite3* handle, int code) {
    if (code != SQLITE_OK)
        throw TDatabaseError(code, QString::fromUtf8(sqlite3_errmsg(handle)), SystemErrorOf(handle),
                             WriteFailureOf(handle, code));
}

QByteArray FileUri(const QString& path, TOpenMode mode) {
    const char* access = mode == TOpenMode::ReadOnly    ? "ro"
                         : mode == TOpenMode::ReadWrite ? "rw"
                         : mode == TOpenMode::Create    ? "rwc"
                                                        : "ro&immutable=1";
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return "file://" + name.toPercentEncoding("/") + "?mode=" + access;
}

} // namespace

/// A prepared statement that can be run several times.
class TStatement {
public:
    TStatement(sqlite3* handle, const QString& sql) : handle_(handle) {
        Check(handle_, sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement_, nullptr));
    }
    ~TStatement() { sqlite3_finalize(statement_); }
    Q_DISABLE_COPY_MOVE(TStatement)

    TRows Run(const TSqlValues& parameters) {
        TRows rows;
        const int code = Step(parameters, [&](TRow row) { rows.push_back(std::move(row)); });
        if (code != SQLITE_DONE)
            Check(handle_, code);
        return rows;
    }

    /// Binds, hands over each row and resets; the code of the last step.
    int Step(const TSqlValues& parameters, const std::function<void(TRow)>& each) {
        ForgetFileFault();
        if (std::ssize(parameters) != sqlite3_bind_parameter_count(statement_))
            throw TDatabaseError(SQLITE_RANGE, "wrong number of parameters");
        int position = 0;
        for (const TSqlValue& value : parameters)
            Check(handle_, Bind(++position, value));
        int code = SQLITE_OK;
        while ((code = sqlite3_step(statement_)) == SQLITE_ROW)
            each(ReadRow());
        sqlite3_reset(statement_);
        return code;
    }

private:
    int Bind(int position, const TSqlValue& value) {
        if (value.IsNull())
            return sqlite3_bind_null(statement_, position);
        if (const auto* number = std::get_if<qint64>(&value.Data()))
            return sqlite3_bind_int64(statement_, position, *number);
        if (const auto* amount = std::get_if<double>(&value.Data()))
            return sqlite3_bind_double(statement_, position, *amount);
        if (const auto* text = std::get_if<QString>(&value.Data())) {
            const QByteArray bytes = text->toUtf8();
            return sqlite3_bind_text(statement_, position, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
        throw TDatabaseError(SQLITE_MISMATCH, QString("parameter %1 is not valid").arg(position));
    }

    TRow ReadRow() const {
        const int count = sqlite3_column_count(statement_);
        TSqlValues cells;
        cells.reserve(static_cast<size_t>(count));
        for (int column = 0; column < count; ++column)
            cells.push_back(ReadCell(column));
        return TRow(std::move(cells));
    }

    TSqlValue ReadCell(int column) const {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return qint64{sqlite3_column_int64(statement_, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        default:
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
        }
    }

    sqlite3* handle_;
    sqlite3_stmt* statement_ = nullptr;
};

TPreparedStatement::TPreparedStatement(std::unique_ptr<TStatement> statement) : statement_(std::move(statement)) {}
TPreparedStatement::TPreparedStatement(TPreparedStatement&&) noexcept = default;
TPreparedStatement::~TPreparedStatement() = default;

bool TPreparedStatement::ReadUntilFault(const TSqlValues& parameters, const std::function<void(TRow)>& each) {
    return statement_->Step(parameters, each) == SQLITE_DONE;
}

TDatabaseError::TDatabaseError(int code, QString detail, int systemError, std::optional<TWriteFailure> failure)
    : TError(failure ? SaveFailureText("データベースエラー", *failure) : "データベースエラー", failure), code_(code),
      detail_(std::move(detail)), systemError_(systemError) {}

bool TDatabaseError::MeansDamage() const {
    // SQLITE_ERROR is what a correct statement gets from a file without its table or of an unknown format.
    return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB || code_ == SQLITE_ERROR;
}

bool TDatabaseError::MeansFullDisk() const {
    return (code_ & 0xFF) == SQLITE_FULL;
}

void TConnection::TCloser::operator()(sqlite3* handle) const {
    sqlite3_close_v2(handle);
}

TConnection::TConnection(const QString& path, TOpenMode mode) {
    // The flags are only the upper limit; each file's address carries its own mode.
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    ForgetFileFault();
    const int code = sqlite3_open_v2(FileUri(path, mode).constData(), &handle, kFlags, FaultNotingVfs());
    handle_.reset(handle);
    if (code != SQLITE_OK) {
        std::optional<TWriteFailure> failure = WriteFailureOf(handle, code);
        if (failure && failure->Path.isEmpty())
            failure->Path = QFileInfo(path).absoluteFilePath();
        throw TDatabaseError(code, QString::fromUtf8(sqlite3_errmsg(handle)), SystemErrorOf(handle),
                             std::move(failure));
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // Shipped tables are downloaded, so their schema is not trusted.
    for (const int option : {SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
        sqlite3_db_config(handle, option, 0, nullptr);
}

void TConnection::Attach(const QString& path, const QString& name, TOpenMode mode) {
    RunSql("ATTACH ? AS ?", {QString::fromLatin1(FileUri(path, mode)), name});
}

TRows TConnection::RunSql(const QString& sql, const TSqlValues& parameters) {
    return TStatement(handle_.get(), sql).Run(parameters);
}

TRow TConnection::FirstRow(const QString& sql, const TSqlValues& parameters) {
    TRows rows = RunSql(sql, parameters);
    return rows.empty() ? TRow() : std::move(rows.front());
}

bool TConnection::ReadUntilFault(const QString& sql, const TSqlValues& parameters,
                                 const std::function<void(TRow)>& each) {
    return TStatement(handle_.get(), sql).Step(parameters, each) == SQLITE_DONE;
}

TPreparedStatement TConnection::Prepare(const QString& sql) {
    return TPreparedStatement(std::make_unique<TStatement>(handle_.get(), sql));
}

void TConnection::RunSqlForEach(const QString& sql, const std::vector<TSqlValues>& parameterLists) {
    TStatement statement(handle_.get(), sql);
    for (const TSqlValues& parameters : parameterLists)
        statement.Run(parameters);
}

int TConnection::ChangedRows() const {
    return sqlite3_changes(handle_.get());
}

void TConnection::CopyTo(const QString& path) {
    TConnection copy(path, TOpenMode::Create);
    copy.RunSql("PRAGMA journal_mode = OFF");
    sqlite3* target = copy.handle_.get();
    ForgetFileFault();
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", handle_.get(), "main");
    if (backup == nullptr)
        Check(target, sqlite3_errcode(target));
    const int code = sqlite3_backup_step(backup, -1);
    Check(target, sqlite3_backup_finish(backup));
    if (code != SQLITE_DONE)
        throw TDatabaseError(code, QString::fromUtf8(sqlite3_errstr(code)), SystemErrorOf(target),
                             WriteFailureOf(target, code));
}

} // namespace norvel
