#pragma once

#include "stations/db/Database.h"

namespace norvel {

/// The subfolder of the data folder that holds the last sound copy of each user table.
inline constexpr char kSaveFolderName[] = "__nrvsave.sav";

/// What a check of a table file found. Unavailable: locked, forbidden or failing, and so not judged.
enum class TTableHealth { Readable, Damaged, Unavailable };

/// Readable when the table can be counted and passes the integrity check. A missing file is Damaged.
TTableHealth CheckTable(const TDatabase& database, const QString& table);

/// The start-up guard of one user table.
class TTableGuard {
public:
    TTableGuard(TDatabase database, QString table);

    /// Copies a readable table into the save folder; replaces a missing or damaged one by that copy,
    /// else by an empty table. False, with nothing lost, when a step fails or a file cannot be judged.
    bool VerifyAndBackup() const;

private:
    bool BackupTableFiles() const;
    bool RestoreTableFiles() const;
    bool CreateEmptyTable() const;

    TDatabase data_;
    TDatabase saved_;
    QString table_;
};

/// Runs the guard of every user table; true when all succeeded.
bool RunUserTableBackups(const TDatabase& database);

} // namespace norvel
