#include "server/requests/ServerTime.h"

#include "foundation/calendar/Dates.h"
#include "server/requests/AnswerCodes.h"

namespace norvel {

void TServerTime::Execute() {
    THashString params{{"FC", "10"}};
    session_.AddDistribution(params);
    session_.AddCommonParams(params);
    sender_.SendRequest(TEndpoint::Time, params);
    const TInformation reply = ReadReply();
    TakeAnswerCode(reply);
    cgiData_.Date = HashStringGet(reply.Data, "DATE");
    cgiData_.Time = HashStringGet(reply.Data, "TIME");
    CheckOverAccess();
    CheckAnswerCode({"90", "91"});
}

TServerDateTime RequestServerDateTime(TServerSession& session, const TProxy& proxy, const std::stop_token& stop) {
    TServerTime request(session, stop);
    request.SetProxy(proxy);
    try {
        request.Execute();
    } catch (const TError&) {
        return {request.IsCancelled() ? TServerDateTime::kUserCancelled : TServerDateTime::kFailed, {}, {}};
    }
    const TCgiData& header = request.GetCgiData();
    if (header.StatusCode != kAnswerOk)
        return {header.StatusCode, {}, {}};
    if (!ParseDate(header.Date).isValid())
        return {TServerDateTime::kFailed, {}, {}};
    session.SetCurrentDate(header.Date);
    return {header.StatusCode, header.Date, header.Time};
}

TServerDateTime FetchServerDateTime(TServerSession& session, const std::stop_token& stop) {
    return RequestServerDateTime(session, session.Proxy(), stop);
}

QString FetchServerDate(TServerSession& session, const std::stop_token& stop) {
    return FetchServerDateTime(session, stop).Date;
}

TServerDateTime FetchServerTimeViaProxyList(TServerSession& session, const QString& proxyList,
                                            const std::stop_token& stop) {
    TServerDateTime best;
    for (const TProxyListEntry& entry : ParseProxyList(proxyList)) {
        TProxy candidate;
        entry.ApplyTo(candidate);
        candidate.FallBackToDirect = false; // a direct answer says nothing about this proxy
        const TServerDateTime answer = RequestServerDateTime(session, candidate, stop);
        if (answer.Status == TServerDateTime::kUserCancelled)
            return answer;
        if (!answer.IsOk()) {
            if (!best.IsOk() && answer.Status != TServerDateTime::kFailed)
                best = answer;
            continue;
        }
        best = answer;
        TProxy proxy = session.Proxy();
        entry.ApplyTo(proxy);
        session.SetProxy(proxy);
        if (candidate.InUse)
            break;
    }
    return best;
}

} // namespace norvel
