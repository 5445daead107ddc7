#include "server/feeds/AirportLink.h"

#include "server/net/Sender.h"

namespace norvel {

TNT_RSSReader TAirportLink::RequestLinks(const TServerSession& session, const QString& fromCode, const QString& toCode,
                                         const std::stop_token& stop) {
    THashString params;
    session.AddCommonSearchParams(params);
    params.Put("sf", fromCode);
    params.Put("st", toCode);
    TSender sender(session, stop);
    sender.SendRequest(TEndpoint::AirLink, params);
    TNT_RSSReader reader;
    reader.Parse(sender.ReplyBody());
    return reader;
}

} // namespace norvel
