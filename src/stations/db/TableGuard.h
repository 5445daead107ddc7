#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

#include "stations/db/Database.h"

namespace norvel {

/// The subfolder of the data folder that holds the last sound copy of each user table.
inline constexpr char kSaveFolderName[] = "__nrvsave.sav";

/// What a check of a table file found. Unavailable: locked, forbidden or failing, and so not judged.
enum class TTableHealth { Readable, Damaged, Unavailable };

/// Readable when the table can be counted and passes the integrity check. A missing file is Damaged.
TTableHealth CheckTable(const TDatabase& database, const QString& table);

/// What the guard did with a table file that it found damaged.
struct TDamageReport {
    QString Table;
    /// Where the damaged file was kept; empty when it could not be kept, and then the table was left as it was.
    QString KeptFile;
    /// The rows of the repaired table, and the user's entries that they make.
    int KeptRows = 0;
    int KeptEntries = 0;
    /// Whether the save copy lies beneath them.
    bool FromCopy = false;
    /// Whether the table's file was one that its owner made read-only; the repaired file has its permissions.
    bool ReadOnly = false;
    /// Where the repair could not be made because the system refused a file: that file and the cause.
    TWriteResult Refused;
    /// For the history: where the reply copies of the searches that the repair lost were set aside, and how many.
    QString KeptReplies;
    int KeptReplyCount = 0;
};

/// The start-up guard of one user table.
class TTableGuard {
public:
    TTableGuard(TDatabase database, QString table, QDateTime now = QDateTime::currentDateTime());

    /// Copies a readable table into the save folder. A damaged one is kept beside it under a name that
    /// says so, and replaced by the save copy together with every row that can still be read from it;
    /// a missing one by the copy, else by an empty table. Each copy and each repaired table has the
    /// permissions of the file that it stands for. False, with nothing lost, when a step fails or a file
    /// cannot be judged.
    bool VerifyAndBackup();
    /// Set when VerifyAndBackup found the table damaged.
    const std::optional<TDamageReport>& Damage() const { return damage_; }
    /// The file and the cause where the disk refused a missing table that was to be made anew.
    const TWriteResult& Created() const { return created_; }

private:
    bool BackupTableFiles() const;
    bool RestoreTableFiles() const;
    bool CreateEmptyTable();
    bool Repair();
    bool ReplaceBySalvage();
    QString KeepDamagedFiles();

    TDatabase data_;
    TDatabase saved_;
    QString table_;
    QDateTime now_;
    std::optional<TDamageReport> damage_;
    TWriteResult created_;
};

/// The outcome of the start-up check of all user tables.
struct TUserTableCheck {
    bool Succeeded = true;
    std::vector<TDamageReport> Damaged;
    /// The first missing table that the disk refused to create, with its cause.
    TWriteResult Created;
};

/// Hears of each repair as soon as its table is replaced, so that the word of it outlives the program.
using TRepairHandler = std::function<void(const TDamageReport&)>;

/// Runs the guard of every user table.
TUserTableCheck RunUserTableBackups(const TDatabase& database, const QDateTime& now = QDateTime::currentDateTime(),
                                    const TRepairHandler& repaired = {});

/// The guard of one table for a program other than the route finder, which reads the table as it starts: a damaged
/// table is repaired as the start-up guard repairs it, a sound or missing one is left alone. The report when it was
/// damaged.
std::optional<TDamageReport> RepairDamagedTable(const TDatabase& database, const QString& table,
                                                const QDateTime& now = QDateTime::currentDateTime(),
                                                const TRepairHandler& repaired = {});

/// The one message that tells the user about the damaged tables; empty when there were none.
QString DamageMessage(const std::vector<TDamageReport>& damaged);

} // namespace norvel
