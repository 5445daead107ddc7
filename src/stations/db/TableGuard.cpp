#include "stations/db/TableGuard.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "stations/db/TableSalvage.h"
#include "stations/db/TableWriter.h"

namespace norvel {
namespace {

constexpr char kJournalSuffix[] = "-journal";

bool IsMissing(const QString& path) {
    std::error_code error;
    return std::filesystem::status(QFile::encodeName(path).toStdString(), error).type() ==
           std::filesystem::file_type::not_found;
}

/// The permission bits of the file, or none when it is not there.
std::optional<mode_t> PermissionsOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 07777;
}

/// Gives a new file the permissions of the one that it stands for, so that a table that the user made private or
/// read-only stays so.
bool GivePermissions(const QString& path, std::optional<mode_t> permissions) {
    return !permissions || ::chmod(QFile::encodeName(path).constData(), *permissions) == 0;
}

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

/// Deletes every file named after the table except `kept`, its journal included.
void DeleteTableFiles(const TDatabase& database, const QString& table, const QString& kept = {}) {
    QDir folder(database.Folder());
    for (const QString& name : folder.entryList({table + ".*"}, QDir::Files | QDir::System))
        if (name != kept)
            folder.remove(name);
}

/// Copies a table under a temporary name and renames it, so the old file stays until the new one is whole. The copy
/// has the permissions of its source.
bool CopyTable(const TDatabase& from, const TDatabase& to, const QString& table) {
    const QString draft = to.Folder() + '_' + table + ".tmp";
    QFile::remove(draft);
    try {
        from.Open({table}).CopyTo(draft);
    } catch (const TDatabaseError&) {
        QFile::remove(draft);
        return false;
    }
    if (!GivePermissions(draft, PermissionsOf(from.TablePath(table)))) {
        QFile::remove(draft);
        return false;
    }
    DeleteTableFiles(to, table, table + kTableFileExtension);
    if (Rename(draft, to.TablePath(table)))
        return true;
    QFile::remove(draft);
    return false;
}

/// What the user calls the data of a table.
QString TitleOf(const QString& table) {
    static const std::map<QString, QString> kTitles = {
        {kExpenseTable, "交通費メモ"},
        {kCommuterPassTable, "定期区間"},
        {kStationSetTable, "駅セット"},
        {kRegisteredStationTable, "登録駅"},
        {kNoticeTable, "お知らせ"},
        {kBoardEntryTable, "電光掲示板の駅"},
        {kLandmarkTable, "ランドマーク"},
        {kHistoryTable, "検索履歴"},
        {kHistoryExtraTable, "検索履歴の条件"},
        {kConditionTable, "検索条件の記録"},
        {kTimetableUseTable, "時刻表の利用記録"},
    };
    const auto title = kTitles.find(table);
    return title == kTitles.end() ? table : title->second;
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

TTableGuard::TTableGuard(TDatabase database, QString table, QDateTime now)
    : data_(std::move(database)), saved_(data_.Folder() + kSaveFolderName), table_(std::move(table)),
      now_(std::move(now)) {}

bool TTableGuard::VerifyAndBackup() {
    damage_.reset();
    created_ = {};
    if (!QDir().mkpath(saved_.Folder())) {
        // Where the folder refuses the save folder, a missing table cannot be made either.
        const int error = ::mkdir(QFile::encodeName(saved_.Folder()).constData(), S_IRWXU) == 0 ? 0 : errno;
        if (IsMissing(data_.TablePath(table_)))
            created_ = TWriteFailure{data_.TablePath(table_), error};
        return false;
    }
    const TTableHealth health = CheckTable(data_, table_);
    if (health != TTableHealth::Damaged)
        return health == TTableHealth::Readable && BackupTableFiles();

    const TTableHealth copyHealth = CheckTable(saved_, table_);
    if (copyHealth == TTableHealth::Unavailable)
        return false;
    const bool tableMissing = IsMissing(data_.TablePath(table_));
    const bool copyMissing = IsMissing(saved_.TablePath(table_));
    // Without a damaged file nothing is lost: as on a first start, or after the files were removed.
    if (tableMissing && copyHealth == TTableHealth::Readable)
        return RestoreTableFiles();
    if (tableMissing && copyMissing)
        return CreateEmptyTable();
    return Repair();
}

bool TTableGuard::Repair() {
    damage_ = TDamageReport{.Table = table_};
    const QString kept = KeepDamagedFiles();
    if (kept.isEmpty())
        return false;
    damage_->KeptFile = kept;
    if (ReplaceBySalvage())
        return true;
    // The damaged table is still in its place, so the copy of it is no second file for the user to look after, nor
    // one more at each start that fails the same way.
    QFile::remove(kept);
    QFile::remove(kept + kJournalSuffix);
    damage_->KeptFile.clear();
    return false;
}

bool TTableGuard::ReplaceBySalvage() {
    const bool tableMissing = IsMissing(data_.TablePath(table_));
    const QString path = data_.TablePath(table_);
    // The repaired table stands for the damaged file, or for the copy where that is all there is.
    const std::optional<mode_t> permissions = PermissionsOf(tableMissing ? saved_.TablePath(table_) : path);
    damage_->ReadOnly = permissions && !(*permissions & S_IWUSR);
    const QString draft = data_.Folder() + '_' + table_ + "-salvage.tmp";
    QFile::remove(draft);
    TStoredRows salvaged;
    try {
        const TTableSchema& schema = SchemaOf(table_);
        salvaged = tableMissing ? TStoredRows() : SalvageRows(path, schema);
        const TStoredRows copy = SalvageRows(saved_.TablePath(table_), schema);
        damage_->FromCopy = !copy.empty();
        const TWrittenRows written = WriteStoredRows(draft, schema, MergeRows(salvaged, copy, schema));
        damage_->KeptRows = written.Rows;
        damage_->KeptEntries = written.Entries;
    } catch (const std::exception& error) {
        QFile::remove(draft);
        damage_->KeptRows = static_cast<int>(salvaged.size());
        damage_->KeptEntries = 0;
        // The draft that was refused is the table's file to the user.
        if (const auto* told = dynamic_cast<const TError*>(&error); told != nullptr && told->Failure())
            damage_->Refused = TWriteFailure{path, told->Failure()->ErrorNumber};
        return false;
    }
    if (!GivePermissions(draft, permissions)) {
        damage_->Refused = TWriteResult::FromErrno(path);
        QFile::remove(draft);
        return false;
    }
    DeleteTableFiles(data_, table_, table_ + kTableFileExtension);
    if (Rename(draft, path))
        return true;
    damage_->Refused = TWriteResult::FromErrno(path);
    QFile::remove(draft);
    return false;
}

QString TTableGuard::KeepDamagedFiles() {
    const TDatabase& damaged = IsMissing(data_.TablePath(table_)) ? saved_ : data_;
    const QString stem = data_.Folder() + table_ + "-damaged-" + now_.toString("yyyyMMdd-HHmmss");
    QString kept = stem + kTableFileExtension;
    for (int number = 2; QFile::exists(kept) || QFile::exists(kept + kJournalSuffix); ++number)
        kept = stem + '-' + QString::number(number) + kTableFileExtension;

    // Written as a save is, so that a refusal keeps its cause, and with the permissions of the damaged file.
    const auto copy = [&](const QString& from, const QString& to) {
        const std::optional<QByteArray> bytes = ReadFileBytes(from);
        if (!bytes)
            return false;
        TWriteResult written = WriteFileBytes(to, *bytes);
        if (written && !GivePermissions(to, PermissionsOf(from)))
            written = TWriteResult::FromErrno(to);
        damage_->Refused = written;
        return bool(written);
    };
    const QString source = damaged.TablePath(table_);
    // The journal goes with its file, so that opening the kept file sees what the table held.
    if (copy(source, kept) &&
        (!QFile::exists(source + kJournalSuffix) || copy(source + kJournalSuffix, kept + kJournalSuffix)))
        return kept;
    QFile::remove(kept);
    QFile::remove(kept + kJournalSuffix);
    return {};
}

bool TTableGuard::BackupTableFiles() const {
    return CopyTable(data_, saved_, table_);
}

bool TTableGuard::RestoreTableFiles() const {
    return CopyTable(saved_, data_, table_);
}

bool TTableGuard::CreateEmptyTable() {
    DeleteTableFiles(data_, table_);
    try {
        WriteTable(data_, table_, {});
        return true;
    } catch (const TError& error) {
        // The draft that was refused is the table's file to the user.
        created_ = TWriteFailure{data_.TablePath(table_), error.Failure() ? error.Failure()->ErrorNumber : 0};
        return false;
    }
}

TUserTableCheck RunUserTableBackups(const TDatabase& database, const QDateTime& now, const TRepairHandler& repaired) {
    TUserTableCheck check;
    // Opening each table has rolled back what an interrupted transaction left, so that none of its lists is needed.
    const auto removeStale = qScopeGuard([&] {
        database.RemoveStaleSuperJournals();
        RemoveDraftsOfEndedWriters(database);
    });
    for (const TTableSchema& schema : UserTableSchemas()) {
        TTableGuard guard(database, schema.Name, now);
        // One table that cannot be checked holds up none of the others.
        bool checked = false;
        try {
            checked = guard.VerifyAndBackup();
        } catch (const std::exception&) {
        }
        check.Succeeded = checked && check.Succeeded;
        if (check.Created && !guard.Created())
            check.Created = guard.Created();
        if (guard.Damage()) {
            check.Damaged.push_back(*guard.Damage());
            if (repaired)
                repaired(*guard.Damage());
        }
    }
    return check;
}

std::optional<TDamageReport> RepairDamagedTable(const TDatabase& database, const QString& table, const QDateTime& now,
                                                const TRepairHandler& repaired) {
    if (IsMissing(database.TablePath(table)) || CheckTable(database, table) != TTableHealth::Damaged)
        return std::nullopt;
    TTableGuard guard(database, table, now);
    guard.VerifyAndBackup();
    if (guard.Damage() && repaired)
        repaired(*guard.Damage());
    return guard.Damage();
}

QString DamageMessage(const std::vector<TDamageReport>& damaged) {
    QStringList paragraphs;
    for (const TDamageReport& report : damaged) {
        QString text = TitleOf(report.Table) + "のデータが壊れていました。\r\n";
        if (report.KeptFile.isEmpty()) {
            text = report.Refused.Told(text + "修復できなかったため、そのままにしてあります。");
        } else {
            text += QString(report.FromCopy ? "前回の起動時の控えと、読み出せたデータから %1 件を残しました。"
                                            : "読み出せた %1 件を残しました。")
                        .arg(report.KeptEntries);
            if (report.ReadOnly)
                text += "\r\n読み取り専用のファイルでしたので、修復したファイルも読み取り専用にしてあります。";
            text += "\r\n壊れたファイルは次の場所にあります。\r\n" + QDir::toNativeSeparators(report.KeptFile);
            if (report.KeptReplyCount > 0)
                text += QString("\r\n失われた検索の結果 %1 件は次の場所に移しました。\r\n%2")
                            .arg(report.KeptReplyCount)
                            .arg(QDir::toNativeSeparators(report.KeptReplies));
        }
        paragraphs << text;
    }
    return paragraphs.join("\r\n\r\n");
}

} // namespace norvel
