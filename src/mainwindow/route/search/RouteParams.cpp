#include "mainwindow/route/search/RouteParams.h"

#include "foundation/places/Codes.h"
#include "foundation/text/UrlCoding.h"
#include "server/net/ServerSession.h"
#include "stations/LandmarkTexts.h"
#include "stations/StationData.h"
#include "stations/queries/RoutePoint.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {
namespace {

constexpr char kRouteApi[] = "Norikae";
constexpr char kLastTrainApi[] = "Shuden";
constexpr char kAllSuggestions[] = "0000000011110000";

QString Flag(bool on) {
    return on ? "1" : "0";
}

/// `TP` for the setting `Transfer`.
QString TransferPace(int transfer) {
    constexpr std::array kCodes = {"2", "0", "1", "4"};
    constexpr int kNormal = 1;
    return kCodes[transfer >= 0 && transfer < std::ssize(kCodes) ? transfer : kNormal];
}

/// Describes an end that is a landmark; `end` is '1' for the start and '2' for the goal.
void SetLandmarkSearchParams(THashString& params, QChar end, const TRoutePlace& place, const TStationData& stations) {
    if (!IsLandmarkCode(place.Code))
        return;
    params.Put(QString("VN") + end, BuildLandmarkViaKey(stations, place.Code).value_or(QString()));
    params.Put(QString("VNN") + end, UrlEncode(BuildLandmarkEntryText(stations, place.Name, place.Code)));
    params.Put(QString("VNK") + end, UrlEncode(BuildLandmarkStationsText(stations, place.Code).value_or(QString())));
}

} // namespace

THashString BuildNorikaeParams(const TRouteQuery& query, const TSettings& settings, const TStationData& stations,
                               const TServerSession& session) {
    THashString params;
    params.Put("api", query.TimeKind == TTimeKind::LastTrain ? kLastTrainApi : kRouteApi);
    if (query.TimeKind != TTimeKind::LastTrain) {
        params.Put("TM", query.Time.toString("HHmm"));
        params.Put("SR", Flag(query.TimeKind == TTimeKind::Arrival));
        params.Put("RP", QString::number(query.Priority));
    }
    params.Put("SF", IsLandmarkCode(query.Board.Code) ? kBoardPointCode : query.Board.Code);
    params.Put("ST", IsLandmarkCode(query.Leave.Code) ? kAlightPointCode : query.Leave.Code);
    for (int index = 0; index < kMaxVias; ++index) {
        if (!query.Vias[index].Code.isEmpty())
            params.Put("SV" + QString::number(index + 1), query.Vias[index].Code);
    }
    params.Put("CV", Flag(query.AbsoluteTransfer));
    params.Put("DT", query.Date.toString("yyyyMMdd"));
    params.Put("EP", QString::number(query.Express));
    params.Put("AIR", query.Air.isEmpty() ? "0" : query.Air);
    SetLandmarkSearchParams(params, '1', query.Board, stations);
    SetLandmarkSearchParams(params, '2', query.Leave, stations);
    if (settings.Suggest)
        params.Put("SG", kAllSuggestions);

    session.AddCommonSearchParams(params);
    params.Put("CP", "1");
    params.Put("PN", QString::number(settings.RouteCount()));
    if (const QString pass = GetCommuterPassCodes(stations.Database()); !pass.isEmpty())
        params.Put("CS", pass);
    params.Put("NF", "0");
    params.Put("TP", TransferPace(query.Transfer));
    params.Put("BS", "1");
    params.Put("DC", Flag(settings.Reserved));
    params.Put("TR", "0");
    return params;
}

TTimeKind TimeKindOf(const THashString& params) {
    if (params.Get("api") == kLastTrainApi)
        return TTimeKind::LastTrain;
    return params.Get("SR") == "1" ? TTimeKind::Arrival : TTimeKind::Departure;
}

} // namespace norvel
