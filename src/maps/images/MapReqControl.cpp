#include "maps/images/MapReqControl.h"

#include "foundation/model/TrainDoc.h"
#include "foundation/places/Codes.h"
#include "foundation/startup/FolderUpkeep.h"
#include "foundation/text/CommaText.h"
#include "maps/images/GetMap.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "server/net/ServerSession.h"
#include "server/requests/ServerTime.h"

#include <QFileInfo>

namespace norvel {
namespace {

constexpr QSize kScreenMapSize(1600, 1200);
constexpr QSize kPlaceMapSize(480, 420);
constexpr QSize kStationPrintMapSize(620, 420);

void Aim(TGetMap& map, const TMapPlace& place, QSize size = {}) {
    map.StationCode = place.StationCode;
    map.Latitude = place.Latitude;
    map.Longitude = place.Longitude;
    map.Size = size;
}

/// Requests are signed with the server's date, which may have changed since the program started.
bool RefreshServerDate(TServerSession& session, const QString& today, const std::stop_token& stop) {
    if (today == session.CurrentDate() || !FetchServerDate(session, stop).isEmpty())
        return true;
    if (!stop.stop_requested())
        session.SetCurrentDate(today);
    return false;
}

QString CachedPlaceText(const TFolders& folders, const TMapPlace& place) {
    QString path = PlaceMapFile(folders, place).Extent;
    if (!QFileInfo::exists(path))
        path = OfflineFilePath(folders, QFileInfo(path).fileName());
    return ReadPlaceText(path).value_or(QString());
}

} // namespace

bool TMapReqControl::RequestStationMaps(const QString& code, TDone done) {
    const auto fileOf = [&](int size) { return StationMapFile(session_.Folders(), code, size); };
    return RequestSizes(fileOf, {code, {}, {}}, std::move(done));
}

bool TMapReqControl::RequestPositionMaps(const QString& latitude, const QString& longitude, TDone done) {
    const auto fileOf = [&](int size) { return PositionMapFile(session_.Folders(), latitude, longitude, size); };
    return RequestSizes(fileOf, {{}, latitude, longitude}, std::move(done));
}

bool TMapReqControl::RequestSizes(const std::function<TMapFile(int)>& fileOf, const TMapPlace& centre, TDone done) {
    if (fileOf(0).IsNull())
        return false;
    TBatch batch;
    for (int size = 0; size < kMapSizeCount; ++size) {
        batch.push_back({[centre, size, file = fileOf(size)](TGetMap& map) {
            Aim(map, centre, kScreenMapSize);
            map.Scale = QString::number(size);
            if (map.RequestMapImage(file.Image))
                map.WriteExtent(file.Extent);
        }});
    }
    return Run(std::move(batch), std::move(done));
}

bool TMapReqControl::RequestRouteEndMaps(const TMapPlace& place, TDone done) {
    const TMapFile file = PlaceMapFile(session_.Folders(), place);
    if (file.IsNull())
        return false;
    const auto image = [place, file](TGetMap& map) {
        Aim(map, place, kPlaceMapSize);
        if (map.RequestEndMapImage(place.Dir(), file.Image))
            return;
        map.StationCode.clear();
        map.RequestMapImage(file.Image);
    };
    const auto text = [place, file](TGetMap& map) {
        Aim(map, place);
        map.RequestEndMapInfo(place.Dir());
        map.WriteExtent(file.Extent);
    };
    return Run({{image}, {text}}, std::move(done));
}

bool TMapReqControl::RequestPrintMaps(const TTrainDoc& result, int routeIndex, bool online, TPrintMap& record,
                                      TDone done) {
    record.SetRoute(result, routeIndex);
    TBatch batch;
    try {
        const TLineList& legs = *result.RouteList->GetItem(routeIndex).LineList;
        AddPrintEnd(batch, legs.First(), TRouteEnd::Start, record);
        AddPrintEnd(batch, legs.Last(), TRouteEnd::Goal, record);
    } catch (const TError&) {
        return false; // a route without legs is printed without maps
    }
    return online && Run(std::move(batch), std::move(done));
}

void TMapReqControl::AddPrintEnd(TBatch& batch, const TLine& leg, TRouteEnd end, TPrintMap& record) const {
    const TFolders& folders = session_.Folders();
    const bool isStart = end == TRouteEnd::Start;
    const TStationPoint& from = *leg.StationFrom;
    const TStationPoint& to = *leg.StationTo;
    const TStationPoint& point = isStart ? from : to;
    TPrintMap::TEnd& target = isStart ? record.Start : record.Goal;
    const auto imageMissing = [&] { return !target.Image.isEmpty() && !QFileInfo::exists(target.Image); };

    if (point.Code != (isStart ? kStartPlaceCode : kGoalPlaceCode)) {
        target.Image = StationPrintMapFile(folders, point.Code).Image;
        if (imageMissing()) {
            batch.push_back({[code = point.Code, path = target.Image](TGetMap& map) {
                Aim(map, {code, {}, {}}, kStationPrintMapSize);
                map.Scale = "0";
                map.RequestMapImage(path);
            }});
        }
        return;
    }

    const QStringList notes = SplitCommaText(point.VirtualNodeNotes);
    const TMapPlace place{(isStart ? to : from).Code, notes.value(1), notes.value(2), end};
    target.Image = PlacePrintMapFile(folders, place).Image;
    if (target.Image.isEmpty())
        return;
    if (imageMissing()) {
        batch.push_back({[place, path = target.Image](TGetMap& map) {
            Aim(map, place, kPlaceMapSize);
            map.RequestEndMapImage(place.Dir(), path);
        }});
    }
    target.Text = CachedPlaceText(folders, place);
    if (!target.Text.isEmpty())
        return;
    batch.push_back({[place](TGetMap& map) {
                         Aim(map, place);
                         map.RequestEndMapInfo(place.Dir());
                     },
                     [&record, &target, key = record.Key, path = target.Image](const QString& text) {
                         if (record.Key == key && target.Image == path)
                             target.Text = text;
                     }});
}

bool TMapReqControl::Run(TBatch batch, TDone done) {
    if (batch.empty())
        return false;
    MakePrivateFolder(PrintMapFolder(session_.Folders()));
    jobs_.Start([&session = session_, today = clock_.Now().toString("yyyyMMdd")](
                    std::stop_token stop) { return RefreshServerDate(session, today, stop); },
                [this, batch = std::move(batch), done = std::move(done)](auto) { StartWorkers(batch, done); });
    return true;
}

void TMapReqControl::StartWorkers(const TBatch& batch, const TDone& done) {
    const auto running = std::make_shared<size_t>(batch.size());
    for (const TGetMapImgInfo& worker : batch) {
        jobs_.Start(
            [&session = session_, run = worker.RunRequest](std::stop_token stop) {
                TGetMap map(session, stop);
                run(map);
                return map.ReplyText();
            },
            [running, done, takeText = worker.TakeText](const std::optional<QString>& text) {
                if (takeText && text && !text->isEmpty())
                    takeText(*text);
                if (--*running == 0 && done)
                    done();
            });
    }
}

} // namespace norvel
