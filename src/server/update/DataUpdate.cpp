#include "server/update/DataUpdate.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/DownLoad.h"
#include "server/update/ArchiveUnpack.h"
#include "server/update/DataInstaller.h"
#include "server/update/DataVersions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace norvel {
namespace {

constexpr char kUnpackFolderName[] = "Temp";
/// Archives are saved and unpacked here, where no name that the server gives can reach an installed file.
constexpr char kArchiveFolderName[] = "TempA";
constexpr char kVersionsRegistryKey[] = "HKEY_LOCAL_MACHINE\\Software\\Norvel\\norvelTarvo\\1.0";
constexpr int kFull = 100;

THashString ReadAllVersions(const TFolders& folders) {
    THashString versions;
    for (const QString& code : DataKindCodes())
        versions.Put(code, ReadInstalledVersion(folders, code).Text());
    return versions;
}

/// Every kind but the one that only the installation writes.
THashString WithoutFixedKind(const THashString& versions) {
    THashString writable;
    for (const TEntryString& entry : versions) {
        if (entry.Key != kFixedKindCode)
            writable.Put(entry.Key, entry.Value);
    }
    return writable;
}

/// The kinds that a run changes, each at its own date and "01".
THashString PendingStates(const THashString& downloadList, const THashString& oldVersions) {
    THashString pending;
    for (const TEntryString& entry : downloadList) {
        const QStringList codes = entry.Key == kAllKindsCode ? DataKindCodes() : QStringList{entry.Key};
        for (const QString& code : codes)
            pending.Put(code, WithState(oldVersions.Get(code), kStateUnfinished));
    }
    return WithoutFixedKind(pending);
}

/// The files of the data folder that belong to the same tables as the new files but are not among them.
QStringList StaleNames(const QString& dataFolder, const QStringList& names) {
    QStringList stale;
    for (const QString& name : names) {
        for (const QString& other : ListFiles(dataFolder, name.section(u'.', 0, 0) + ".*")) {
            if (!names.contains(other, Qt::CaseInsensitive) && !stale.contains(other))
                stale << other;
        }
    }
    return stale;
}

void RemoveFolder(const QString& path) {
    for (const QString& name : ListFiles(path))
        QFile::remove(path + '/' + name);
    QDir().rmdir(path);
}

constexpr int kEntryLength = 11;
constexpr int kEntryDateLength = 8;

/// What the install knows of the downloader's record.
struct TFetchRecord {
    THashString Entries; ///< the kinds that it names soundly, with their entries
    bool Unreadable = false;
    QString Trouble; ///< as the user is told it
};

/// Whether the line of the record can be taken as it stands: a line of an INI file, and in its section of versions a
/// kind's key holds a date and a state.
class TRecordLines {
public:
    bool IsSound(const QByteArray& line) {
        if (!IsIniLine(line))
            return false;
        const QByteArray text = line.trimmed();
        if (text.startsWith('[')) {
            inVersions_ =
                text.mid(1, text.size() - 2).trimmed().compare(kFetchVersionsSection, Qt::CaseInsensitive) == 0;
            return true;
        }
        const qsizetype equals = text.indexOf('=');
        if (!inVersions_ || equals < 0 || text.startsWith(';') || text.startsWith('#'))
            return true;
        const QString key = QString::fromLatin1(text.left(equals).trimmed()).toUpper();
        const QString value = QString::fromLatin1(text.mid(equals + 1).trimmed());
        return !DataKindCodes().contains(key) ||
               (value.size() >= kEntryLength && IsVersionDate(value.left(kEntryDateLength)));
    }

private:
    bool inVersions_ = false;
};

/// The record without the lines that cannot be taken as they stand.
QByteArray SoundRecordBytes(const QByteArray& bytes) {
    const auto [text, mark] = SplitByteOrderMark(bytes);
    QByteArrayList lines = SplitLines(text);
    TRecordLines record;
    lines.removeIf([&](const QByteArray& line) { return !record.IsSound(line); });
    return WithByteOrderMark(lines.isEmpty() ? QByteArray() : lines.join("\r\n") + "\r\n", mark);
}

/// Reads the downloader's record. A damaged one is kept beside under a name that says so, and what can be read of it
/// is left in its place, so that the downloader goes on from there and the damage is told once.
TFetchRecord ReadFetchRecord(const TFolders& folders) {
    TFetchRecord record;
    const QString path = folders.InUserData(kFetchVersionsFileName);
    if (!QFileInfo::exists(path))
        return record;
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes) {
        const int error = ReadError(path);
        record.Unreadable = true;
        record.Trouble = QString("ダウンロードしたデータの記録（%1）を読み込めませんでした。"
                                 "ダウンロードしたデータはそのまま残してあります。\r\n\r\n%2\r\n%3")
                             .arg(kFetchVersionsFileName, QDir::toNativeSeparators(path),
                                  ReadFailureCause(error != 0 ? error : EIO));
        return record;
    }
    const QByteArray sound = SoundRecordBytes(*bytes);
    const TIniDocument document(sound);
    for (const QString& code : DataKindCodes()) {
        if (const QString entry = document.Value(kFetchVersionsSection, code); !entry.isEmpty())
            record.Entries.Put(code, entry);
    }
    if (sound == *bytes)
        return record;
    record.Trouble = QString("ダウンロードしたデータの記録（%1）が壊れていました。読み出せたデータだけを更新し、"
                             "残りは次回のダウンロードで取り直します。")
                         .arg(kFetchVersionsFileName);
    const QString kept = folders.InUserData(QString("datafetch-damaged-") +
                                            QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".ini");
    if (const TWriteResult copied = WriteFileBytes(kept, *bytes); !copied) {
        // Left as it is, so that nothing of it is lost.
        record.Trouble += "\r\n壊れたファイルを残せなかったため、そのままにしてあります。";
        record.Trouble = SaveFailureText(record.Trouble, *copied.Failure());
        return record;
    }
    // Under the lock of the downloader's writes, from what the file holds by then.
    if (const TWriteResult mended = TIniFile(path).Update(
            [](TIniDocument& current) { current = TIniDocument(SoundRecordBytes(current.ToBytes())); });
        !mended) {
        // A record that its owner made read-only, or a disk that refuses it: the damaged file is still in its place,
        // so the copy of it is no second file for the user to look after, nor one more at each start.
        QFile::remove(kept);
        record.Trouble += "\r\n修復できなかったため、そのままにしてあります。";
        record.Trouble = SaveFailureText(record.Trouble, *mended.Failure());
        return record;
    }
    record.Trouble += "\r\n壊れたファイルは次の場所にあります。\r\n" + QDir::toNativeSeparators(kept);
    return record;
}

QString InstalledEntryText(const TFolders& folders, const QString& code) {
    const QString user = GetDataVersionsPath(folders);
    QString text = ReadIniValue(QFileInfo::exists(user) ? user : folders.InProgram(kDataVersionsFileName), code);
    if (text.isEmpty())
        text = Txango::Decipher(ReadIniValue(GetSettingsPath(folders, TSettingsKind::Program), code));
    return text;
}

} // namespace

TDataUpdateRun::TDataUpdateRun(TServerSession& session, TFileOps& ops) : session_(session), ops_(ops) {}

void TDataUpdateRun::Note(const std::optional<TWriteFailure>& failure) {
    if (!failure_)
        failure_ = failure;
}

TUpdateOutcome TDataUpdateRun::Run(const THashString& downloadList, const THashString& serverDates) {
    const TFolders& folders = session_.Folders();
    restoreFailed_ = false;
    failure_.reset();
    ops_.LastFailure.reset();
    const THashString oldVersions = ReadAllVersions(folders);
    TDataInstaller installer(folders, ops_);
    if (downloadList.GetCount() == 0)
        return TUpdateOutcome::UpdateFailed;
    if (const TWriteResult pending = WriteInstalledVersions(folders, PendingStates(downloadList, oldVersions));
        !pending) {
        Note(pending.Failure());
        return TUpdateOutcome::UpdateFailed;
    }

    TUpdateOutcome outcome = TUpdateOutcome::Installed;
    if (!installer.BeginRun()) {
        Note(ops_.LastFailure);
        outcome = TUpdateOutcome::UpdateFailed;
    }
    const QString archiveFolder = folders.InUserData(kArchiveFolderName);
    const int step = kFull / downloadList.GetCount();
    int progress = 0;
    THashString newVersions;
    for (const TEntryString& entry : downloadList) {
        if (outcome != TUpdateOutcome::Installed || stop_.stop_requested())
            break;
        const QString& code = entry.Key;
        const QString oldDate = entry.Value.section(u'\t', 0, 0);
        TDownLoad request(session_,
                          TDownLoad::ArchiveParams(session_, code, oldDate == "00000000" ? QString() : oldDate),
                          stop_.get_token());
        request.Url = entry.Value.section(u'\t', 1);
        RemoveFolder(archiveFolder);
        if (!ops_.MakeFolder(archiveFolder)) {
            Note(ops_.LastFailure);
            outcome = TUpdateOutcome::UpdateFailed;
            break;
        }
        request.ArchiveFolder = archiveFolder;
        if (code == kAllKindsCode && OnTransfer)
            request.SetProgressHandler(OnTransfer);
        try {
            request.Execute();
        } catch (const TError& error) {
            // An archive that the disk refused is no failure of the download.
            if (error.Failure()) {
                Note(error.Failure());
                outcome = TUpdateOutcome::UpdateFailed;
            } else if (!stop_.stop_requested()) {
                outcome = TUpdateOutcome::DownloadFailed;
            }
            break;
        }
        // An answer that names no date as its version could not be recorded as installed.
        if (request.GetCgiData().StatusCode != kAnswerOk || !IsVersionDate(request.GetReplyData().Get("VER"))) {
            outcome = TUpdateOutcome::DownloadFailed;
            break;
        }
        const QString archive = request.ArchivePath();
        const TXGzTar tar(folders, kUnpackFolderName);
        std::optional<TWriteFailure> unpackRefused;
        const QStringList names = UnpackDataArchive(archive, request.GetReplyData().Get("CRC"), tar, &unpackRefused);
        const bool installed = !names.isEmpty() && installer.InstallSet(tar.TempFolderPath(), names,
                                                                        StaleNames(folders.UserData, names), false);
        RemoveFolder(tar.TempFolderPath());
        RemoveFolder(archiveFolder);
        if (!installed) {
            Note(names.isEmpty() ? unpackRefused : ops_.LastFailure);
            outcome = TUpdateOutcome::UpdateFailed;
            break;
        }
        if (stop_.stop_requested())
            break;
        const QString version = request.GetReplyData().Get("VER") + ',' + kStateInstalled;
        if (code == kAllKindsCode) {
            for (const QString& kind : DataKindCodes()) {
                const QString date = serverDates.Get(kind);
                newVersions.Put(kind, (date.isEmpty() ? QString("00000000") : date) + ',' + kStateInstalled);
            }
        }
        newVersions.Put(code, version);
        if (OnProgress)
            OnProgress(progress += step);
    }
    RemoveFolder(archiveFolder);

    if (outcome != TUpdateOutcome::Installed || stop_.stop_requested()) {
        if (installer.RollBack())
            restoreFailed_ = !WriteInstalledVersions(folders, WithoutFixedKind(oldVersions));
        else
            restoreFailed_ = true;
        return outcome == TUpdateOutcome::Installed ? TUpdateOutcome::Cancelled : outcome;
    }
    const bool reloaded = !Reload || Reload();
    if (reloaded && !WriteInstalledVersions(folders, WithoutFixedKind(newVersions)))
        outcome = TUpdateOutcome::ReloadFailed;
    installer.Commit();
    if (!reloaded)
        return TUpdateOutcome::ReloadFailed;
    if (OnProgress)
        OnProgress(kFull);
    return outcome;
}

TWriteResult WriteVersionStates(const TFolders& folders, const QString& state) {
    const TRegistry registry = TRegistry::Standard();
    THashString entries;
    for (const QString& code : DataKindCodes()) {
        QString value = registry.ReadString(kVersionsRegistryKey, code).value_or(QString());
        if (value.isEmpty())
            value = ReadInstalledVersion(folders, code).Text();
        entries.Put(code, WithState(value, state));
    }
    return WriteInstalledVersions(folders, WithoutFixedKind(entries));
}

TWriteResult RecoverDataBackup(const TFolders& folders, TFileOps& ops) {
    ops.LastFailure.reset();
    TDataInstaller installer(folders, ops);
    TWriteResult recovered = installer.RollBack() ? WriteVersionStates(folders, kStateInstalled)
                                                  : TWriteResult(ops.LastFailure.value_or(TWriteFailure{}));
    if (!recovered)
        (void)WriteVersionStates(folders, kStateRestoreFailed);
    return recovered;
}

QString FetchedInstallFailureText(const TFetchedInstall& install) {
    if (!install.Failed)
        return {};
    QString text =
        install.Failure ? SaveFailureText(kFetchedInstallFailed, *install.Failure) : QString(kFetchedInstallFailed);
    if (!install.Reason.isEmpty())
        text += "\r\n\r\n" + install.Reason;
    return text;
}

TFetchedInstall InstallFetchedData(const TFolders& folders, TFileOps& ops, const std::function<void(int)>& onProgress) {
    TFetchedInstall result;
    // What an unfinished update left is for the recovery alone.
    TDataInstaller installer(folders, ops);
    if (HasUnfinishedUpdate(folders)) {
        result.Failed = true;
        result.Reason = "前回のデータの更新が終わっていないため、更新できませんでした。"
                        "ダウンロードしたデータはそのまま残してあります。\r\n"
                        "前回の更新は、次に起動したとき、またはオプションの「ライブアップデート」で"
                        "「データ」の「今すぐ確認」を押したときに元に戻せます。";
        return result;
    }
    const QString fetchFolder = folders.InUserData(kFetchFolderName);
    const TFetchRecord record = ReadFetchRecord(folders);
    result.Reason = record.Trouble;
    result.Failed = !record.Trouble.isEmpty();
    if (record.Unreadable)
        return result;
    const QStringList& codes = DataKindCodes();
    for (qsizetype index = 0; index < codes.size(); ++index) {
        const QString& code = codes[index];
        if (code == kAllKindsCode || code == kFixedKindCode)
            continue;
        const QString before = InstalledEntryText(folders, code);
        const TVersionEntry installed = TVersionEntry::Parse(before);
        const QStringList names = ListFiles(fetchFolder, KindFileMask(code));
        if (!names.isEmpty() && !record.Entries.ContainsKey(code) && record.Trouble.isEmpty()) {
            // Files that no version names are not judged: they wait for the next download.
            result.Failed = true;
            result.Reason = QString("ダウンロードしたデータのうち、記録（%1）に版のないものは更新していません。"
                                    "次回のダウンロードで取り直します。")
                                .arg(kFetchVersionsFileName);
        }
        const TVersionEntry fetched = TVersionEntry::Parse(record.Entries.Get(code));
        if (installed.DateNumber() >= fetched.DateNumber() || fetched.State != kStateInstalled || names.isEmpty())
            continue;
        QStringList stale = ListFiles(folders.UserData, KindFileMask(code));
        stale.removeIf([&](const QString& name) { return names.contains(name, Qt::CaseInsensitive); });

        if (const TWriteResult marked = WriteInstalledVersions(folders, {{code, WithState(before, kStateUnfinished)}});
            !marked) {
            result.Failed = true;
            result.Failure = result.Failure ? result.Failure : marked.Failure();
            continue;
        }
        ops.LastFailure.reset();
        bool done = installer.BeginRun() && installer.InstallSet(fetchFolder, names, stale, true);
        std::optional<TWriteFailure> failure = ops.LastFailure;
        if (done) {
            const TWriteResult recorded =
                WriteInstalledVersions(folders, {{code, TVersionEntry{fetched.Date, kStateInstalled}.Text()}});
            done = recorded;
            failure = recorded.Failure();
        }
        if (done) {
            installer.Commit();
            result.Applied << code;
        } else {
            result.Failed = true;
            if (!result.Failure)
                result.Failure = failure;
            // A kind that cannot be put back keeps "Back" and its "01" for the recovery; nothing else is touched.
            if (!installer.RollBack() || !WriteInstalledVersions(folders, {{code, before}}))
                return result;
        }
        if (onProgress)
            onProgress(int((index + 1) * kFull / codes.size()));
    }
    if (!result.Failed)
        RemoveFolder(fetchFolder);
    return result;
}

} // namespace norvel
