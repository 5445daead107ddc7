#pragma once

#include "server/requests/ServerRcvs.h"

namespace norvel {

/// The update check and the download of one data archive. The caller judges the answer code.
class TDownLoad : public TServerRcvs {
public:
    /// `params` comes from one of the two builders below.
    TDownLoad(TServerSession& session, THashString params, const std::stop_token& stop = {});

    /// The list of versions. `date` is the date to sign; empty means the session's.
    static THashString VersionListParams(const TServerSession& session, const QString& date = {});
    /// The archive of one data kind.
    static THashString ArchiveParams(const TServerSession& session, const QString& kindCode, const QString& oldVersion,
                                     const QString& date = {});

    void Execute() override;

    /// The reply's data block; empty when it had none.
    const THashString& GetReplyData() const { return replyData_; }
    /// The saved archive; empty when the reply brought none that is complete and has a safe name. Use this and
    /// never the reply's own `FNAME`.
    QString ArchivePath() const;

    QString Url;           ///< empty: the download endpoint
    QString ArchiveFolder; ///< where the archive is saved; empty: the user data folder

private:
    THashString params_;
    THashString replyData_;
};

} // namespace norvel
