#include "mainwindow/route/search/RouteQuery.h"

#include "foundation/places/Codes.h"
#include "foundation/text/Numbers.h"
#include "platform/Clock.h"
#include "stations/StationData.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {
namespace {

constexpr char kPickFromList[] = "駅名は候補リストから選択してください。";

QString StationCodeOf(const TRoutePlace& place, const TStationData& stations) {
    return place.Code.isEmpty() ? stations.GetStationCode(place.Name) : place.Code;
}

/// Landmarks are looked up by name each time, since the user may have changed or deleted them meanwhile.
void ResolveEnd(TRoutePlace& place, TRouteField field, const TStationData& stations) {
    const bool wasLandmark = IsLandmarkCode(place.Code);
    if (wasLandmark || place.Code.isEmpty())
        place.Code = LandmarkIdToCode(GetLandmarkCodeByName(stations.Database(), place.Name));
    if (place.Code.isEmpty() && (wasLandmark || !place.FreeName))
        throw TInputError(kPickFromList, field);
}

bool IsLandmarkValid(const QString& code, QDate date, const TDatabase& database) {
    TLmEntry entry{.Code = code};
    if (!GetLandmark(database, entry))
        return false;
    const auto start = ParseInt(entry.StartDate.isEmpty() ? kLandmarkOpenStart : entry.StartDate);
    const auto end = ParseInt(entry.EndDate.isEmpty() ? kLandmarkOpenEnd : entry.EndDate);
    const int day = date.toString("yyyyMMdd").toInt();
    return start && end && *start <= day && day <= *end;
}

} // namespace

TRouteQuery ValidateSearchInput(TRouteQuery query, const TStationData& stations) {
    if (query.Board.Name.isEmpty())
        throw TInputError("乗車駅を入力してください。", TRouteField::Board);
    if (query.Leave.Name.isEmpty())
        throw TInputError("下車駅を入力してください。", TRouteField::Leave);

    query.Board.Code = StationCodeOf(query.Board, stations);
    query.Leave.Code = StationCodeOf(query.Leave, stations);
    if (query.Board.Name == query.Leave.Name && query.Board.Code == query.Leave.Code)
        throw TInputError("乗車駅と下車駅が同じです。", TRouteField::Board);
    ResolveEnd(query.Board, TRouteField::Board, stations);
    ResolveEnd(query.Leave, TRouteField::Leave, stations);
    for (const QString& code : {query.Board.Code, query.Leave.Code}) {
        if (IsLandmarkCode(code) && !IsLandmarkValid(code, query.Date, stations.Database()))
            throw TInputError("使用期間外のランドマークのため検索できません。", std::nullopt);
    }

    for (int index = 0; index < kMaxVias; ++index) {
        TRoutePlace& via = query.Vias[index];
        via.Code = via.Name.isEmpty() ? QString() : StationCodeOf(via, stations);
        if (!via.Name.isEmpty() && (via.Code.isEmpty() || IsLandmarkCode(via.Code)))
            throw TInputError(kPickFromList, TRouteField(static_cast<int>(TRouteField::Via1) + index));
    }
    return query;
}

void CountRouteUse(const TRouteQuery& query, TStationData& stations, const TClock& clock) {
    QStringList vias;
    for (const TRoutePlace& via : query.Vias)
        vias << via.Code;
    for (const QString& code : QStringList{query.Board.Code, query.Leave.Code} + vias) {
        if (!code.isEmpty())
            CountStationUse(stations.Database(), code, clock);
    }
    if (!query.Board.Code.isEmpty() && !query.Leave.Code.isEmpty()) {
        CountStationPairUse(stations.Database(), query.Board.Code, query.Leave.Code, vias,
                            clock.Now().toString("yyyyMMddHHmm"));
    }
    emit stations.RegisteredStationsChanged();
    emit stations.StationSetsChanged();
}

TWriteResult SaveLastStations(const TRouteQuery& query, const TFolders& folders) {
    TLastStations last{query.Board.Code, query.Leave.Code, {}};
    std::ranges::transform(query.Vias, last.Vias.begin(), &TRoutePlace::Code);
    return WriteLastStations(folders, last);
}

void RestoreLastStations(TRouteQuery& query, const TFolders& folders) {
    const TLastStations last = ReadLastStations(folders);
    query.Board = {.Code = last.Board};
    query.Leave = {.Code = last.Leave};
    for (int index = 0; index < kMaxVias; ++index)
        query.Vias[index] = {.Code = last.Vias[index]};
}

} // namespace norvel
