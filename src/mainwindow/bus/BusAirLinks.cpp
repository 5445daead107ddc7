#include "mainwindow/bus/BusAirLinks.h"

#include "controls/Guard.h"
#include "controls/WindowMemory.h"
#include "foundation/text/CommaText.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/air/AirPage.h"
#include "mainwindow/bus/BusPage.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/route/ui/RouteInputPanel.h"
#include "mainwindow/shell/Main.h"
#include "results/ui/ResultPane.h"
#include "results/ui/SideBar.h"
#include "timetables/ui/bus/BusWindows.h"

namespace norvel {

TBusAirLinks::TBusAirLinks(TMainContext& context, TNorvel90C971B8Main& window) : context_(context), window_(window) {
    connect(&window.RoutePage().Pane().SideBar(), &TSideBar::BusTimetableRequested, this,
            [this](const QString& busKey) { RunGuarded([&] { OpenBusWindow(busKey); }); });
    connect(&window.BusPage(), &TBusPage::CompanyChanged, this, [this] {
        if (searchForm_)
            searchForm_->CloseResult();
    });
    connect(&window.AirPage(), &TAirPage::RouteSearchAsked, this, &TBusAirLinks::PresetRouteSearch);
    connect(&window, &TNorvel90C971B8Main::ReleasingWindows, this, [this] {
        if (searchForm_) {
            searchForm_->CloseResult();
            searchForm_->close();
        }
    });
}

TBusAirLinks::~TBusAirLinks() = default;

void TBusAirLinks::OpenBusWindow(const QString& busKey) {
    if (!searchForm_) {
        searchForm_ = std::make_unique<TBusSearchForm>(
            TTimetableServices{context_.Settings, context_.Stations, context_.Runner, context_.Online},
            context_.Calendar.Get());
        connect(searchForm_.get(), &TBusSearchForm::FetchEnded, &window_, &TNorvel90C971B8Main::SearchEnded);
        PlaceBesideOwner(*searchForm_, window_);
    }
    searchForm_->OpenForStation(busKey);
}

void TBusAirLinks::OpenBusWindowForStation(const QString& stationCode) {
    const TRouteQuery query = window_.RoutePage().Query();
    const QString hour = query.Time.toString("HH");
    OpenBusWindow(JoinQuotedFields(
        {stationCode, context_.Stations.GetStationName(stationCode), query.Date.toString("yyyy/MM/dd"), hour, hour}));
}

void TBusAirLinks::PresetRouteSearch(const QString& stationCode, QTime time, bool departure) {
    TRoutePage& routes = window_.RoutePage();
    TRouteQuery query = routes.Query();
    if (departure)
        query.Board = {.Code = stationCode};
    else
        query.Leave = {.Code = stationCode};
    query.Time = time;
    query.TimeKind = departure ? TTimeKind::Departure : TTimeKind::Arrival;
    routes.ApplyQuery(query);
    window_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    routes.Inputs().FocusField(departure ? TRouteField::Leave : TRouteField::Board);
}

} // namespace norvel
