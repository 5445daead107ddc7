#include "datafetch/DataFetch.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Tool.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"
#include "server/pac/AutoProxy.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/DownLoad.h"
#include "server/update/ArchiveUnpack.h"
#include "server/update/DataVersions.h"
#include "server/update/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kKillArgument[] = "-KILL";
constexpr char kScratchFolderName[] = "TempB";
constexpr char kUnpackFolderName[] = "Files";
constexpr char kDownloadOverrideKey[] = "ConfDownLoadAPI";
constexpr char kServerOverrideFileName[] = "server.txt";
constexpr char kNoDate[] = "00000000";

bool IsFetchedKind(const QString& code) {
    return code != kAllKindsCode && code != kFixedKindCode;
}

/// The download address that the data folder's "server.txt" names; empty when none.
QString LoadDownloadOverride(const TFolders& folders) {
    for (const QString& line : ReadTextLines(folders.InUserData(kServerOverrideFileName)).value_or(QStringList())) {
        if (line.section(u'\t', 0, 0) == kDownloadOverrideKey)
            return line.section(u'\t', 1);
    }
    return {};
}

void RemoveFolder(const QString& path) {
    QDir(path).removeRecursively();
}

} // namespace

TFetchCommand ParseFetchArguments(const QStringList& arguments, QString& date) {
    if (arguments.size() == 1 && arguments.front().toUpper() == kKillArgument)
        return TFetchCommand::Kill;
    if (arguments.size() != 1 && arguments.size() != 2)
        return TFetchCommand::Quit;
    date = Txango::Decipher(arguments.front());
    return date.size() == 8 && TTool::IsNumeric(date) ? TFetchCommand::Fetch : TFetchCommand::Quit;
}

TDataFetch::TDataFetch(const TFolders& folders, const QString& date)
    : Notify([] { PostProgramMessage(kRouteFinderProgram.Channel, {WM_NORVEL_DATAREADY}); }), folders_(folders),
      date_(date), workFolder_(folders.InUserData(kFetchFolderName)),
      versionsPath_(folders.InUserData(kFetchVersionsFileName)) {}

TDataFetch::~TDataFetch() = default;

QString TDataFetch::ScratchFolder() const {
    return folders_.InUserData(kScratchFolderName);
}

void TDataFetch::FetchDataMain() {
    notify_ = false;
    try {
        PrepareVersionTable();
        if (CheckDataVersions())
            DownloadDataKinds();
        if (notify_ && HasPendingData() && Notify)
            Notify();
        RemoveEmptyWorkFolder();
    } catch (const TError&) {
        // A run that fails waits for the next one; nothing is shown.
    }
    RemoveFolder(ScratchFolder());
}

QString TDataFetch::Waiting(const QString& code) const {
    return ReadIniSectionValue(kFetchVersionsSection, versionsPath_, code);
}

bool TDataFetch::SetWaiting(const QString& code, const QString& value) const {
    return WriteIniSectionValue(kFetchVersionsSection, versionsPath_, code, value);
}

void TDataFetch::DeleteWaitingFiles(const QStringList& names) const {
    for (const QString& name : names) {
        const QString path = workFolder_ + '/' + name;
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        QFile::remove(path);
    }
}

void TDataFetch::PrepareVersionTable() {
    TSettings settings = ReadSettings(folders_);
    TEndpoints endpoints = TEndpoints::Load(folders_);
    if (const QString address = LoadDownloadOverride(folders_); !address.isEmpty())
        endpoints.SetUrl(TEndpoint::DownLoad, address);
    if (!QDir().mkpath(workFolder_)) {
        settings.Proxy = false;
        settings.IEOption = false;
        settings.Oem = settings.Media = "none";
    }
    // Archives are saved and unpacked in a scratch folder of their own, where no name can reach another file.
    session_ = std::make_unique<TServerSession>(TFolders{folders_.Program, ScratchFolder()}, settings, endpoints);
    session_->SetCurrentDate(date_);
    if (settings.IEOption)
        ApplyBrowserProxy(*session_);
    if (!QFileInfo(workFolder_).isDir())
        return;
    const THashString installed = ReadDataVersions(folders_);
    for (const QString& code : DataKindCodes()) {
        if (IsFetchedKind(code) && Waiting(code).isEmpty())
            SetWaiting(code, TVersionEntry::Parse(installed.Get(code)).Text());
    }
}

bool TDataFetch::CheckDataVersions() {
    downloadList_ = {};
    THashString waiting;
    for (const QString& code : DataKindCodes()) {
        if (!IsFetchedKind(code))
            continue;
        TVersionEntry entry = TVersionEntry::Parse(Waiting(code));
        if (entry.State == kStateUnfinished) {
            // The set is incomplete: from now on only the installed version counts as waiting.
            entry.Date = ReadInstalledVersion(folders_, code).Date;
            SetWaiting(code, TVersionEntry{entry.Date, kStateUnfinished}.Text());
            DeleteWaitingFiles(ListFiles(workFolder_, KindFileMask(code)));
        }
        waiting.Put(code, entry.Text());
    }

    TDownLoad request(*session_, TDownLoad::VersionListParams(*session_, date_));
    request.Execute();
    if (request.GetCgiData().StatusCode != kAnswerOk)
        throw TError(kCommunicationError);
    const THashString& reply = request.GetReplyData();

    for (const QString& code : DataKindCodes()) {
        const QString value = reply.Get(code);
        // A value that names no date counts as none, so that it goes into no record.
        if (!IsFetchedKind(code) || !IsVersionDate(value.left(8)))
            continue;
        const qint64 server = TVersionEntry::Parse(value).DateNumber();
        const TVersionEntry installedEntry = ReadInstalledVersion(folders_, code);
        const qint64 installed = installedEntry.DateNumber();
        TVersionEntry wait = TVersionEntry::Parse(waiting.Get(code));
        const qint64 waitingDate = wait.DateNumber();

        bool missing = false;
        if (waitingDate > installed && waitingDate >= server) {
            const QStringList names = ListFiles(folders_.UserData, KindFileMask(code));
            missing = names.isEmpty() || std::ranges::any_of(names, [&](const QString& name) {
                          return !QFileInfo::exists(workFolder_ + '/' + name);
                      });
            if (!missing) {
                notify_ = true;
                continue;
            }
            wait = {installedEntry.Date, kStateUnfinished};
            SetWaiting(code, wait.Text());
            DeleteWaitingFiles(names);
        }
        if (waitingDate > installed || installed < server) {
            if (server > wait.DateNumber() || missing || wait.NeedsRecovery())
                downloadList_.Put(code, wait.Date + '\t' + value.mid(9));
        } else {
            SetWaiting(code, TVersionEntry{value.left(8), kStateInstalled}.Text());
            DeleteWaitingFiles(ListFiles(folders_.UserData, KindFileMask(code)));
        }
    }
    return downloadList_.GetCount() > 0;
}

void TDataFetch::DownloadDataKinds() {
    for (const TEntryString& entry : downloadList_) {
        if (!DownloadKind(entry.Key, entry.Value.section(u'\t', 0, 0), entry.Value.section(u'\t', 1)))
            break;
    }
}

bool TDataFetch::DownloadKind(const QString& code, const QString& waitingDate, const QString& address) {
    const QString failureMark = WithState(Waiting(code), kStateUnfinished);
    const QString scratch = ScratchFolder();
    RemoveFolder(scratch);
    if (!QDir().mkpath(scratch))
        return false;
    TDownLoad request(
        *session_, TDownLoad::ArchiveParams(*session_, code, waitingDate == kNoDate ? QString() : waitingDate, date_));
    request.Url = address;
    const auto version = [&request] { return request.GetReplyData().Get("VER"); };
    bool done = false;
    try {
        request.Execute();
        if (request.GetCgiData().StatusCode != kAnswerOk) {
            RemoveFolder(scratch);
            return false;
        }
        const TXGzTar tar(session_->Folders(), kUnpackFolderName);
        // An answer that names no date as its version cannot be recorded as waiting: the kind fails.
        const QStringList names = !IsVersionDate(version()) ? QStringList()
                                                            : UnpackDataArchive(request.ArchivePath(),
                                                                                request.GetReplyData().Get("CRC"), tar);
        if (!names.isEmpty()) {
            // From here on the waiting set is changed: until it is whole again only the installed version counts.
            const QString incomplete = WithState(ReadInstalledVersion(folders_, code).Text(), kStateUnfinished);
            done = SetWaiting(code, incomplete);
            QStringList old = ListFiles(workFolder_, KindFileMask(code));
            old.removeIf([&](const QString& name) { return names.contains(name, Qt::CaseInsensitive); });
            // Unless the record says so first, the waiting set stays as it is.
            if (done)
                DeleteWaitingFiles(old);
            TFileOps files;
            for (const QString& name : names)
                done = done && files.Move(tar.TempFolderPath() + '/' + name, workFolder_ + '/' + name);
            if (!done)
                SetWaiting(code, incomplete);
        } else {
            SetWaiting(code, failureMark);
        }
    } catch (const TError&) {
        SetWaiting(code, failureMark);
    }
    RemoveFolder(scratch);
    if (!done)
        return false;
    if (!SetWaiting(code, version() + ',' + kStateInstalled))
        return false;
    notify_ = true;
    return true;
}

bool TDataFetch::HasPendingData() const {
    return std::ranges::any_of(DataKindCodes(), [&](const QString& code) {
        const TVersionEntry waiting = TVersionEntry::Parse(Waiting(code));
        return IsFetchedKind(code) && waiting.State == kStateInstalled &&
               waiting.DateNumber() > ReadInstalledVersion(folders_, code).DateNumber();
    });
}

void TDataFetch::RemoveEmptyWorkFolder() const {
    if (ListFiles(workFolder_).isEmpty())
        QDir().rmdir(workFolder_);
}

} // namespace norvel
