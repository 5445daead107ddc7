#include "server/requests/DownLoad.h"

namespace norvel {

TDownLoad::TDownLoad(TServerSession& session, THashString params, const std::stop_token& stop)
    : TServerRcvs(session, stop), params_(std::move(params)) {}

THashString TDownLoad::VersionListParams(const TServerSession& session, const QString& date) {
    THashString params{{"FC", "10"}};
    session.AddSignature(params, date);
    session.AddDistribution(params);
    return params;
}

THashString TDownLoad::ArchiveParams(const TServerSession& session, const QString& kindCode, const QString& oldVersion,
                                     const QString& date) {
    THashString params{{"FC", "20"}};
    session.AddSignature(params, date);
    params.Put("id", kindCode);
    params.Put("oldver", oldVersion);
    session.AddDistribution(params);
    return params;
}

void TDownLoad::Execute() {
    session_.AddCommonParams(params_);
    sender_.DownloadMode = true;
    sender_.DownloadFolder = ArchiveFolder;
    const QString url = Url.isEmpty() ? session_.Endpoints().Url(TEndpoint::DownLoad) : Url;
    const TInformation reply = ExchangeWithClockRetry(params_, [&] { sender_.SendRequest(url, params_); });
    TakeAnswerCode(reply);
    replyData_ = reply.Data.value_or(THashString());
}

QString TDownLoad::ArchivePath() const {
    const QString& name = sender_.DownloadFileName();
    return name.isEmpty() ? QString()
                          : (ArchiveFolder.isEmpty() ? session_.Folders().UserData : ArchiveFolder) + "/" + name;
}

} // namespace norvel
