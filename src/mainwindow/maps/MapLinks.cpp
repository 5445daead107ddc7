#include "mainwindow/maps/MapLinks.h"

#include "controls/Guard.h"
#include "foundation/places/Codes.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/route/ui/RouteResultPage.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "maps/ui/AtlasSample.h"
#include "maps/ui/images/ResultScreenMap.h"
#include "results/pane/Links.h"
#include "results/pane/MapCache.h"
#include "results/ui/ResultPane.h"
#include "results/ui/SideBar.h"

namespace norvel {

void ShowStationOnMap(TMainContext& context, const QString& code) {
    context.OutsideMaps.LaunchOutsideMap(code + DistributionQuery({context.Session.Oem(), context.Session.Media()}));
}

TMapLinks::TMapLinks(TMainContext& context, TNorvel90C971B8Main& window)
    : OpenMapOptions([&context] { context.Commands.Run(TCommand::Option); }), context_(context), window_(window),
      requests_(context.Session, context.Clock) {
    TRoutePage& route = window.RoutePage();
    TSideBar* sideBar = &route.Pane().SideBar();
    connect(sideBar, &TSideBar::StationMapsWanted, this, &TMapLinks::FetchStationMaps);
    connect(sideBar, &TSideBar::OwnMapRequested, this, &TMapLinks::ShowOwnMap);
    connect(sideBar, &TSideBar::OutsideMapRequested, this, [this](const TOutsideMapLink& link) {
        RunGuarded([&] { context_.OutsideMaps.LaunchOutsideMap(link.Place, TMapPoint::Parse(link.Point)); });
    });
    connect(&route.Result(), &TRouteResultPage::RouteShown, this, Guarded([this] { FetchPrintMaps(); }));
    connect(&route.Pane(), &TResultPane::LegMapClicked, this,
            [this](const QString& groupId) { RunGuarded([&] { ShowRouteOnMap(groupId); }); });
    route.OfferResultCommand(TCommand::ShowMap, [this] { ShowRouteOnMap({}); });

    TTimetablePage& timetable = window.TimetablePage();
    timetable.Commands().Offer(
        TCommand::ShowMap, [this, &timetable] { ShowStationOnMap(context_, timetable.ShownTimetableStation()); },
        [&timetable] { return timetable.HasOutputs(); });

    connect(&window, &TNorvel90C971B8Main::Ended, this, [this] {
        requests_.CancelAll();
        PurgeMapCache(context_.Folders);
    });
}

void TMapLinks::FetchStationMaps(const TStationInfo& station, const TStationMapFiles& files) {
    const QString key = files.Images.value(0);
    if (fetching_.contains(key))
        return;
    const auto done = [this, key] {
        fetching_.remove(key);
        window_.RoutePage().Pane().SideBar().UpdateNorvelMapButton();
    };
    const TMapPlace place{station.PlaceStationCode, station.Latitude, station.Longitude,
                          station.Code == kStartPlaceCode ? TRouteEnd::Start : TRouteEnd::Goal};
    if (station.IsPlace() ? requests_.RequestRouteEndMaps(place, done)
                          : requests_.RequestStationMaps(station.Code, done))
        fetching_ << key;
}

void TMapLinks::FetchPrintMaps() {
    const TRouteSession& session = window_.RoutePage().Session();
    requests_.RequestPrintMaps(session.Document(), session.RouteIndex(), context_.Online.GetOnline(),
                               context_.PrintMap);
}

void TMapLinks::ShowOwnMap(const TStationInfo& station, const TStationMapFiles& files) {
    std::vector<TMapFile> maps;
    for (int index = 0; index < files.Images.size(); ++index)
        maps.push_back({files.Images[index], files.Extents[index]});
    TfrmResultScreenMap form(std::move(maps), GetStationLatLong(context_.Stations.Database(), station.Code), &window_);
    if (form.MapFilesReady())
        form.exec();
}

void TMapLinks::ShowRouteOnMap(const QString& legKey) {
    if (!context_.Online.EnsureOnline())
        return;
    if (!context_.OutsideMaps.HasRouteMapProgram())
        return ExplainRouteMaps();
    TRoutePage& page = window_.RoutePage();
    if (!legKey.isEmpty()) {
        context_.OutsideMaps.ExportRoute({page.Session().Route(), page.Session().PassMode(), legKey});
    } else if (const std::optional<TRouteDetail> detail = page.FollowUps().SearchRouteDetail()) {
        context_.OutsideMaps.ExportRoute(
            {detail->Document->RouteList->GetItem(detail->RouteIndex), page.Session().PassMode(), {}});
    }
}

void TMapLinks::ExplainRouteMaps() {
    TAtlasSampleForm form(&window_);
    connect(&form, &TAtlasSampleForm::HelpWanted, this, [this] { window_.OpenProductPage("help-map-support.cgi"); });
    if (form.exec() == QDialog::Accepted)
        OpenMapOptions();
}

} // namespace norvel
