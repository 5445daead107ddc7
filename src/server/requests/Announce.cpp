#include "server/requests/Announce.h"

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
}

} // namespace norvel
