#include "stations/db/TableGuard.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <filesystem>

#include "stations/db/TableWriter.h"

namespace norvel {
namespace {

bool IsMissing(const QString& path) {
    std::error_code error;
    return std::filesystem::status(QFile::encodeName(path).toStdString(), error).type() ==
           std::filesystem::file_type::not_found;
}

/// Deletes every file named after the table except `kept`, its journal included.
void DeleteTableFiles(const TDatabase& database, const QString& table, const QString& kept = {}) {
    QDir folder(database.Folder());
    for (const QString& name : folder.entryList({table + ".*"}, QDir::Files | QDir::System))
        if (name != kept)
            folder.remove(name);
}

/// Copies a table under a temporary name and renames it, so the old file stays until the new one is whole.
bool CopyTable(const TDatabase& from, const TDatabase& to, const QString& table) {
    const QString draft = to.Folder() + '_' + table + ".tmp";
    QFile::remove(draft);
    try {
        from.Open({table}).CopyTo(draft);
    } catch (const TDatabaseError&) {
        QFile::remove(draft);
        return false;
    }
    DeleteTableFiles(to, table, table + kTableFileExtension);
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(to.TablePath(table)).constData()) == 0)
        return true;
    QFile::remove(draft);
    return false;
}

} // namespace

TTableHealth CheckTable(const TDatabase& database, const QString& table) {
    if (IsMissing(database.TablePath(table)))
        return TTableHealth::Damaged;
    try {
        // Both are needed: an empty file is "ok", and a table with a destroyed page can still be counted.
        TConnection connection = database.Open({table});
        connection.RunSql("SELECT COUNT(*) FROM " + table);
        const bool sound = connection.FirstRow("PRAGMA integrity_check(1)").Text(0) == "ok";
        return sound ? TTableHealth::Readable : TTableHealth::Damaged;
    } catch (const TDatabaseError& error) {
        return error.MeansDamage() ? TTableHealth::Damaged : TTableHealth::Unavailable;
    }
}

TTableGuard::TTableGuard(TDatabase database, QString table)
    : data_(std::move(database)), saved_(data_.Folder() + kSaveFolderName), table_(std::move(table)) {}

bool TTableGuard::VerifyAndBackup() const {
    if (!QDir().mkpath(saved_.Folder()))
        return false;
    const TTableHealth health = CheckTable(data_, table_);
    if (health != TTableHealth::Damaged)
        return health == TTableHealth::Readable && BackupTableFiles();

    const TTableHealth copyHealth = CheckTable(saved_, table_);
    if (copyHealth != TTableHealth::Damaged)
        return copyHealth == TTableHealth::Readable && RestoreTableFiles();
    return CreateEmptyTable();
}

bool TTableGuard::BackupTableFiles() const {
    return CopyTable(data_, saved_, table_);
}

bool TTableGuard::RestoreTableFiles() const {
    return CopyTable(saved_, data_, table_);
}

bool TTableGuard::CreateEmptyTable() const {
    DeleteTableFiles(data_, table_);
    try {
        WriteTable(data_, table_, {});
        return true;
    } catch (const TError&) {
        return false;
    }
}

bool RunUserTableBackups(const TDatabase& database) {
    bool succeeded = true;
    for (const TTableSchema& schema : UserTableSchemas())
        succeeded = TTableGuard(database, schema.Name).VerifyAndBackup() && succeeded;
    return succeeded;
}

} // namespace norvel
