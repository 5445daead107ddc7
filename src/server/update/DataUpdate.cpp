#include "server/update/DataUpdate.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/DownLoad.h"
#include "server/update/ArchiveUnpack.h"
#include "server/update/DataInstaller.h"
#include "server/update/DataVersions.h"

#include <QDir>
#include <QFileInfo>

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
        // An answer that names no version could not be recorded as installed.
        if (request.GetCgiData().StatusCode != kAnswerOk || request.GetReplyData().Get("VER").isEmpty()) {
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
    return install.Failure ? SaveFailureText(kFetchedInstallFailed, *install.Failure) : QString(kFetchedInstallFailed);
}

TFetchedInstall InstallFetchedData(const TFolders& folders, TFileOps& ops, const std::function<void(int)>& onProgress) {
    TFetchedInstall result;
    // What an unfinished update left is for the recovery alone.
    TDataInstaller installer(folders, ops);
    if (HasUnfinishedUpdate(folders)) {
        result.Failed = true;
        return result;
    }
    const QString fetchFolder = folders.InUserData(kFetchFolderName);
    const QString fetchVersions = folders.InUserData(kFetchVersionsFileName);
    const QStringList& codes = DataKindCodes();
    for (qsizetype index = 0; index < codes.size(); ++index) {
        const QString& code = codes[index];
        if (code == kAllKindsCode || code == kFixedKindCode)
            continue;
        const QString before = InstalledEntryText(folders, code);
        const TVersionEntry installed = TVersionEntry::Parse(before);
        const TVersionEntry fetched =
            TVersionEntry::Parse(ReadIniSectionValue(kFetchVersionsSection, fetchVersions, code));
        const QStringList names = ListFiles(fetchFolder, KindFileMask(code));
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
