#pragma once

#include "server/net/ServerSession.h"

#include <functional>

namespace norvel {

/// The downloader's run over one user data folder: asks which data is newer on the server, downloads it into the
/// waiting folder "datafetch", records it in "datafetch.ini" and tells the route finder when a complete set waits.
/// Nothing it does can change the installed data.
class TDataFetch {
public:
    /// `date` is the server date "yyyymmdd" that the route finder passed.
    TDataFetch(const TFolders& folders, const QString& date);
    ~TDataFetch();

    /// Tells the route finder; by default it posts WM_NORVEL_DATAREADY.
    std::function<void()> Notify;

    /// The whole run; every failure ends it silently.
    void FetchDataMain();

private:
    void PrepareVersionTable();
    bool CheckDataVersions();
    void DownloadDataKinds();
    bool DownloadKind(const QString& code, const QString& waitingDate, const QString& address);
    bool HasPendingData() const;
    void RemoveEmptyWorkFolder() const;

    QString Waiting(const QString& code) const;
    bool SetWaiting(const QString& code, const QString& value) const;
    void DeleteWaitingFiles(const QStringList& names) const;
    QString ScratchFolder() const;

    const TFolders folders_;
    const QString date_;
    const QString workFolder_;
    const QString versionsPath_;
    std::unique_ptr<TServerSession> session_;
    THashString downloadList_;
    bool notify_ = false;
};

/// What the command line asks for.
enum class TFetchCommand { Quit, Kill, Fetch };
/// One or two arguments fetch when the first deciphers to a date; "-KILL" alone ends the other runs.
TFetchCommand ParseFetchArguments(const QStringList& arguments, QString& date);

} // namespace norvel
