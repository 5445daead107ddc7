#include "server/requests/ServerRcvs.h"

#include "foundation/reply/TextParser.h"
#include "foundation/text/Tool.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/ServerTime.h"

namespace norvel {

TServerRcvs::TServerRcvs(TServerSession& session, const std::stop_token& stop)
    : session_(session), sender_(session, stop) {}

template <class TRoot>
TRoot TServerRcvs::ExchangeWithClockRetry(THashString& params, const std::function<void()>& send) {
    const auto exchange = [&] {
        send();
        cgiData_.ResponseCode = QString::number(sender_.GetStatusCode());
        return TTextParser::ParseTextResponse<TRoot>(sender_.ReplyLines());
    };
    TRoot reply = exchange();
    if (HashStringGet(reply.Head, "SC") != kAnswerWrongDate)
        return reply;
    session_.AddSignature(params, RefreshServerTime());
    return exchange();
}

template TInformation TServerRcvs::ExchangeWithClockRetry(THashString&, const std::function<void()>&);
template TMove TServerRcvs::ExchangeWithClockRetry(THashString&, const std::function<void()>&);

TInformation TServerRcvs::ReadReply() const {
    return TTextParser::ParseTextResponse(sender_.ReplyLines());
}

void TServerRcvs::TakeAnswerCode(const TTextData& reply) {
    cgiData_.ResponseCode = QString::number(sender_.GetStatusCode());
    cgiData_.StatusCode = reply.Head ? reply.Head->Get("SC") : kAnswerUnreadable;
    cgiData_.StatusMessage = HashStringGet(reply.Head, "STATUS");
}

void TServerRcvs::CheckOverAccess() const {
    if (cgiData_.StatusCode == kAnswerOverAccess)
        throw TError(kOverAccess);
}

void TServerRcvs::CheckAnswerCode(const QStringList& errorCodes) const {
    if (cgiData_.StatusCode == kAnswerUnreadable || errorCodes.contains(cgiData_.StatusCode)) {
        throw AnswerCodeError(cgiData_.StatusCode);
    }
}

QString TServerRcvs::RefreshServerTime() {
    TServerTime time(session_, sender_.StopToken());
    time.SetProxy(sender_.Proxy);
    time.Execute();
    const QString date = time.GetCgiData().Date;
    if (date.size() != 8 || !TTool::IsNumeric(date))
        throw AnswerCodeError(kAnswerUnreadable);
    session_.SetCurrentDate(date);
    return date;
}

} // namespace norvel
