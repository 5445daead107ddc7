#include "server/requests/WebPush.h"

namespace norvel {
namespace {

/// A follow-up search answers with one route, whichever tab it came to stand in.
bool IsFollowUp(const THashString& params) {
    return params.Get("FM") != "0" || !(params.Get("FT") + params.Get("NM") + params.Get("NT")).isEmpty();
}

} // namespace

TWebPushId::TWebPushId(TServerSession& session, THashString params, std::optional<int> routeIndex,
                       const std::stop_token& stop)
    : TServerRcvs(session, stop), params_(std::move(params)) {
    params_.Put("FC", "10");
    if (routeIndex)
        params_.Put("WPNM", QString::number(IsFollowUp(params_) ? 1 : *routeIndex + 1));
}

void TWebPushId::Execute() {
    session_.AddCommonParams(params_);
    sender_.SendRequest(TEndpoint::Webpush, params_);
    const TInformation reply = ReadReply();
    TakeAnswerCode(reply);
    id_ = HashStringGet(reply.Data, "ID");
    expireDate_ = HashStringGet(reply.Data, "EXPIRE_DATE");
    CheckOverAccess();
    CheckAnswerCode({"90", "91", "96"});
}

} // namespace norvel
