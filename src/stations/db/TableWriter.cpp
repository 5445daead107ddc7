#include "stations/db/TableWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace norvel {
namespace {

TSqlValues StoredForm(const TTableSchema& schema, TSqlValues row) {
    if (row.size() > schema.Columns.size())
        throw TError("テーブル " + schema.Name + " の列が多すぎます。");
    row.resize(schema.Columns.size());
    for (size_t column = 0; column < row.size(); ++column)
        if (schema.Columns[column].Type == TColumnType::Enciphered && !row[column].IsNull())
            row[column] = SqlEnciphered(row[column].Text());
    return row;
}

void WriteFile(const QString& path, const TTableSchema& schema, const TTableRows& rows) {
    TTableRows stored;
    stored.reserve(rows.size());
    for (const TSqlValues& row : rows)
        stored.push_back(StoredForm(schema, row));

    TConnection connection(path, TOpenMode::Create);
    connection.RunSql("PRAGMA journal_mode = OFF"); // nobody sees the file before it is complete
    connection.RunSql("BEGIN");
    connection.RunSql(schema.CreateTableSql());
    connection.RunSqlForEach(
        QString("INSERT INTO %1 VALUES (%2)").arg(schema.Name, SqlPlaceholders(std::ssize(schema.Columns))), stored);
    for (const QString& statement : schema.CreateIndexSql())
        connection.RunSql(statement);
    connection.RunSql("COMMIT");
}

/// A draft of WriteTable: the table and the id of the writing process.
const QRegularExpression kDraftName(R"(^_([DL][0-9A-Z]{7})-([0-9]+)\.tmp$)");

} // namespace

void RemoveDraftsOfEndedWriters(const TDatabase& database) {
    const QDir folder(database.Folder());
    for (const QString& name : folder.entryList({"_*.tmp"}, QDir::Files)) {
        const QRegularExpressionMatch draft = kDraftName.match(name);
        const pid_t writer = static_cast<pid_t>(draft.captured(2).toLongLong());
        if (draft.hasMatch() && writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

void WriteTable(const TDatabase& database, const QString& table, const TTableRows& rows) {
    const QString path = database.TablePath(table);
    const QString draft = database.Folder() + QString("_%1-%2.tmp").arg(table).arg(QCoreApplication::applicationPid());
    QFile::remove(draft);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(draft); });
    WriteFile(draft, SchemaOf(table), rows);
    QFile::remove(path + "-journal"); // a journal of the old file would be played into the new one
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(path).constData()) != 0) {
        const TWriteFailure failure{path, errno};
        throw TError(SaveFailureText(path + " を書き込めませんでした。", failure), failure);
    }
}

} // namespace norvel
