#include "server/requests/Announce.h"

#include "server/requests/AnswerCodes.h"

namespace norvel {

void TAnnounce::Execute() {
    THashString params{{"FC", "10"}};
    session_.AddSignature(params);
    session_.AddDistribution(params);
    session_.AddCommonParams(params);
    const TInformation reply = ExchangeWithClockRetry(params, [&] { sender_.SendRequest(TEndpoint::Info, params); });
    TakeAnswerCode(reply);
    cgiData_.Length = HashStringGet(reply.Data, "LENGTH");
    cgiData_.Time = HashStringGet(reply.Data, "TIME");
    cgiData_.Date = HashStringGet(reply.Data, "DATE");
    cgiData_.Body = reply.InfoLines.value_or(QStringList());
    CheckAnswerCode({"80", "81", "88", "89", "90", "91", "92"});
    // Without its block of lines the reply does not say that there are no notices: it cannot be read.
    if (!reply.InfoLines)
        throw AnswerCodeError(kAnswerUnreadable);
}

} // namespace norvel
