#include "localserver/endpoints/Endpoints.h"
#include "localserver/maps/MapImage.h"
#include "platform/Codec.h"

namespace norvel::localserver {
namespace {

enum TFunction { AreaImage = 10, WayImage = 20, WayText = 21 };
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 2400;
/// The way's text comes without a size, and its bounds must be those of the way's picture.
constexpr QSize kUsualWaySize(480, 420);

QString WayDescription(const TNetStation& station, TPosition place, bool fromPlace) {
    const auto [from, to] = fromPlace ? std::pair(place, station.Position) : std::pair(station.Position, place);
    const QString way = CompassDirection(from, to) + "へ直線で" + DistanceText(DistanceKm(from, to));
    return fromPlace ? "出発地から" + way + "進むと" + station.Name + "です。"
                     : station.Name + "から" + way + "進むと目的地です。";
}

} // namespace

TPosition PositionParameters(const TRequest& request, const QString& latitude, const QString& longitude) {
    return {request.Integer(latitude, ToUnits(-kHighestLatitude), ToUnits(kHighestLatitude)) / kUnitsPerDegree,
            request.Integer(longitude, ToUnits(-180), ToUnits(180)) / kUnitsPerDegree};
}

TReply AnswerMap(const TContext& context, const TRequest& request) {
    const TNetwork& network = context.Network;
    const int function = request.Text("fc").toInt();
    if (function != AreaImage && function != WayImage && function != WayText)
        request.Refuse("fc");
    const QSize size(request.Integer("w", kSmallestSide, kLargestSide, kUsualWaySize.width()),
                     request.Integer("h", kSmallestSide, kLargestSide, kUsualWaySize.height()));
    const std::optional<int> index = StationParameter(context, request, "st");
    const TNetStation* station = index ? &network.Stations[*index] : nullptr;

    TMapView view;
    TReply reply{.ContentType = "image/png"};
    if (function == AreaImage) {
        const TPosition centre = station ? station->Position : PositionParameters(request, "lati", "long");
        view = ViewAround(centre, size, request.Integer("scale", 0, 2, 0));
        reply.Body = DrawMap(network, view, station ? std::optional(centre) : std::nullopt, std::nullopt);
    } else {
        if (!station)
            request.Refuse("st");
        const TPosition place = PositionParameters(request, "lati", "long");
        view = ViewOfBoth(station->Position, place, size);
        if (function == WayImage)
            reply.Body = DrawMap(network, view, place, station->Position);
        else
            reply = {EncodeCp932(WayDescription(*station, place, request.Text("dir") == "s") + "\r\n")};
    }
    reply.Headers = {
        {"X-Xemo-Sts", "0"},
        {"X-Xemo-Bound",
         QString("%1,%2,%3,%4").arg(view.North).arg(view.West).arg(view.South).arg(view.East).toStdString()},
        {"X-NORVEL-TIME", std::to_string(context.Now.toSecsSinceEpoch())}};
    return reply;
}

} // namespace norvel::localserver
