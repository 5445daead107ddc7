#include "maps/AreaMatch.h"

#include "foundation/collections/HashMap.h"
#include "server/net/Sender.h"
#include "server/net/ServerSession.h"

namespace norvel {
namespace {

int HeaderNumber(const QStringList& headers, const QString& name) {
    for (const QString& line : headers) {
        if (line.startsWith(name + ':', Qt::CaseInsensitive))
            return line.mid(name.size() + 1).toInt();
    }
    return 0;
}

} // namespace

TAreaMatchPage TGetAreaMatch::RequestArea(const TServerSession& session, const std::stop_token& stop) const {
    THashString params;
    params.Put("st", StationCode);
    params.Put("lat", Latitude);
    params.Put("lon", Longitude);
    TSender sender(session, stop);
    sender.SendRequest(TEndpoint::AreaMatch, params);
    return {HeaderNumber(sender.HeaderLines(), "X-NORVEL-WIDTH"), HeaderNumber(sender.HeaderLines(), "X-NORVEL-HEIGHT"),
            sender.ReplyLines().join("\r\n")};
}

} // namespace norvel
