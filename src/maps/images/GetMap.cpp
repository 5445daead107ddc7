#include "maps/images/GetMap.h"

#include "platform/Files.h"
#include "server/files/OfflineMapData.h"
#include "server/net/Sender.h"
#include "server/net/ServerSession.h"

#include <QImage>

namespace norvel {
namespace {

constexpr char kPlainMap[] = "10";
constexpr char kPlaceMap[] = "20";
constexpr char kPlaceInfo[] = "21";

} // namespace

bool TGetMap::RequestMapImage(const QString& imagePath) {
    THashString params = SignedParams(kPlainMap);
    if (StationCode.isEmpty()) {
        params.Put("lati", Latitude);
        params.Put("long", Longitude);
    } else {
        params.Put("st", StationCode);
    }
    AddImageParams(params);
    if (!Scale.isEmpty())
        params.Put("scale", Scale);
    return FetchImage(params, imagePath);
}

bool TGetMap::RequestEndMapImage(const QString& dir, const QString& imagePath) {
    THashString params = PlaceParams(kPlaceMap, dir);
    AddImageParams(params);
    return FetchImage(params, imagePath);
}

bool TGetMap::RequestEndMapInfo(const QString& dir) {
    return Send(PlaceParams(kPlaceInfo, dir)) && !body_.isEmpty();
}

bool TGetMap::WriteExtent(const QString& path) const {
    return WriteOfflineMapData(headers_, body_, path);
}

THashString TGetMap::SignedParams(const char* function) const {
    THashString params;
    session_.AddSignature(params);
    params.Put("fc", function);
    return params;
}

THashString TGetMap::PlaceParams(const char* function, const QString& dir) const {
    THashString params = SignedParams(function);
    params.Put("st", StationCode);
    params.Put("lati", Latitude);
    params.Put("long", Longitude);
    params.Put("dir", dir);
    return params;
}

void TGetMap::AddImageParams(THashString& params) const {
    params.Put("op", "png");
    params.Put("w", QString::number(Size.width()));
    params.Put("h", QString::number(Size.height()));
}

std::optional<QByteArray> TGetMap::Send(THashString params) {
    headers_.clear();
    body_.clear();
    try {
        TSender sender(session_, stop_);
        sender.SendRequest(TEndpoint::Map, params);
        headers_ = sender.HeaderLines();
        body_ = sender.ReplyLines();
        return sender.ReplyBody();
    } catch (const std::exception&) {
        return std::nullopt; // maps are an extra, whose absence is all that the user sees
    }
}

bool TGetMap::FetchImage(const THashString& params, const QString& path) {
    const std::optional<QByteArray> reply = Send(params);
    return reply && !QImage::fromData(*reply).isNull() && WriteFileBytes(path, *reply);
}

} // namespace norvel
