#pragma once

#include "server/net/ServerSession.h"
#include "server/update/FileOps.h"

#include <functional>
#include <stop_token>

namespace norvel {

/// How an update run of the data update form ended.
enum class TUpdateOutcome {
    Installed,
    UpdateFailed,   ///< an archive was damaged or could not be installed; everything was rolled back
    DownloadFailed, ///< no answer, or an answer code other than 0; everything was rolled back
    Cancelled,      ///< everything was rolled back
    ReloadFailed,   ///< installed, but the lists could not be rebuilt; the entries stay at "01"
};

/// One run of the data update form, without its widgets: downloads the archive of each listed kind, installs it
/// and records the new versions, or puts everything back. Runs on the user-interface thread; the sender keeps the
/// windows alive meanwhile.
class TDataUpdateRun {
public:
    TDataUpdateRun(TServerSession& session, TFileOps& ops);

    /// 0 to 100 over the whole run, and the transfer of the whole data set.
    std::function<void(int)> OnProgress;
    std::function<void(int)> OnTransfer;
    /// Rebuilds what depends on the installed data; false when that failed.
    std::function<bool()> Reload;

    /// `downloadList`: code to the local date, a TAB and the download address (empty: the usual endpoint), in code
    /// order. `serverDates`: code to the server's date, for the whole data set.
    TUpdateOutcome Run(const THashString& downloadList, const THashString& serverDates);

    /// From a handler that runs while Run waits: ends the download and rolls back.
    void Cancel() { stop_.request_stop(); }

    /// After a run that did not install: the old files could not all be restored, so "Back" and the "01" entries
    /// stay for the recovery.
    bool RestoreFailed() const { return restoreFailed_; }
    /// After a run that failed: the file and the cause where the system refused a write, else a success.
    TWriteResult Written() const { return failure_ ? TWriteResult(*failure_) : TWriteResult(); }

private:
    /// Keeps the first refusal of the run.
    void Note(const std::optional<TWriteFailure>& failure);

    TServerSession& session_;
    TFileOps& ops_;
    std::stop_source stop_;
    bool restoreFailed_ = false;
    std::optional<TWriteFailure> failure_;
};

/// Sets every kind but "P1" to its date and the state.
TWriteResult WriteVersionStates(const TFolders& folders, const QString& state);

/// The recovery after an update that ended abnormally: puts what "Back" holds into place, removes what the run
/// added and marks every kind installed. On failure what is left stays in "Back" and every kind gets "99"; the
/// failure names the file and the cause where the system refused one.
TWriteResult RecoverDataBackup(const TFolders& folders, TFileOps& ops);

/// What installing the downloader's data did.
struct TFetchedInstall {
    QStringList Applied; ///< the kinds that were installed, in code order
    bool Failed = false; ///< some kind could not be installed
    /// The file and the cause of the first write that the system refused.
    std::optional<TWriteFailure> Failure;
    /// Why sets that wait were not installed, as the user is told it: an earlier update that the recovery must finish
    /// first, or a record that does not name every fetched set. Those sets stay where they are.
    QString Reason;
};

/// Installs the kinds whose complete set waits in the downloader's folder and is newer than the installed data.
/// A kind that fails is put back as it was and its fetched files stay; the others go on. A record that the system
/// refuses to read installs nothing; a damaged one is kept beside as "datafetch-damaged-yyyyMMdd-hhmmss.ini", only
/// what it still names soundly is installed, and the lines that can be read are left in its place. One that cannot be
/// written is left as it is, without a copy, and each install tells its file and the cause.
TFetchedInstall InstallFetchedData(const TFolders& folders, TFileOps& ops,
                                   const std::function<void(int)>& onProgress = {});

/// What the update window shows of a failed install.
inline constexpr char kFetchedInstallFailed[] = "データの更新でエラーが発生しました。";
/// Its message: the file and the cause where they are known. Empty when nothing failed.
QString FetchedInstallFailureText(const TFetchedInstall& install);

} // namespace norvel
