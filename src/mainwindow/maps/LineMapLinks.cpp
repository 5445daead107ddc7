#include "mainwindow/maps/LineMapLinks.h"

#include "mainwindow/MainContext.h"
#include "mainwindow/maps/MapLinks.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/shell/PageHost.h"
#include "mainwindow/shell/StationSelection.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "maps/ui/linemap/FrameLineMap.h"
#include "maps/ui/linemap/LineMapRoute.h"

#include <QScopedValueRollback>

namespace norvel {
namespace {

/// In the order of TStationTarget.
constexpr TStationSlot kSlots[] = {TStationSlot::Board, TStationSlot::Leave, TStationSlot::Via1,
                                   TStationSlot::Via2,  TStationSlot::Via3,  TStationSlot::Via4};

} // namespace

TLineMapLinks::TLineMapLinks(TMainContext& context, TNorvel90C971B8Main& window)
    : context_(context),
      window_(window), services_{
                           .Stations = context.Stations,
                           .Session = context.Session,
                           .Opener = context.Opener,
                           .IsSearchBusy = [this] { return context_.Runner.IsRequestRunning(); },
                           .SetStation = [this](const QString& code,
                                                TStationTarget target) { SetStation(code, target); },
                           .RequestAreaMatch = [this](const QString& code) { window_.RequestAreaMatch(code, {}, {}); },
                           .ShowOnMap = [this](const QString& code) { ShowStationOnMap(context_, code); },
                       },
      frame_(std::make_unique<TFrameLineMap>(services_)) {
    window.Pages().StationSelection().SetLineMap(frame_.get());
    connect(frame_.get(), &TFrameLineMap::StationDblClicked, this, &TLineMapLinks::StationDblClicked);
    connect(&window.TimetablePage(), &TTimetablePage::StationEntered, this, &TLineMapLinks::FollowTimetableStation);
    connect(&context.Stations, &TStationData::ShippedDataReloaded, this, &TLineMapLinks::ReloadAfterDataUpdate);
    connect(&window, &TNorvel90C971B8Main::ReleasingWindows, this, &TLineMapLinks::ReleaseWindows);
    window.AddCloseSave([this] { return frame_->SaveView(); });
    window.RoutePage().OfferResultCommand(TCommand::LineMapRoute, [this] { ShowRouteWindow(); });
}

TLineMapLinks::~TLineMapLinks() = default;

void TLineMapLinks::StartupFinished() {
    frame_->RestoreView();
}

void TLineMapLinks::SetStation(const QString& code, TStationTarget target) {
    if (services_.IsSearchBusy())
        return;
    if (target == TStationTarget::Timetable) {
        const QScopedValueRollback setting(settingStation_, true);
        window_.ShowSearchPage(TPageKind::Timetable, TSubPage::Selection);
        window_.TimetablePage().TakeStation(code, TStationSlot::Current);
    } else {
        window_.ShowSearchPage(TPageKind::Transfer, TSubPage::Selection);
        window_.RoutePage().TakeStation(code, kSlots[static_cast<int>(target)]);
    }
}

void TLineMapLinks::SetCurrentInput(const QString& code) {
    if (services_.IsSearchBusy())
        return;
    window_.ShowSearchPage(TPageKind::Transfer, TSubPage::Selection);
    window_.RoutePage().TakeStation(code, TStationSlot::Current);
}

void TLineMapLinks::StationDblClicked(const QString& code) {
    if (window_.ActivePage() == TPageKind::Timetable)
        SetStation(code, TStationTarget::Timetable);
    else
        SetCurrentInput(code);
}

void TLineMapLinks::FollowTimetableStation(const QString& code) {
    if (window_.ActivePage() != TPageKind::Timetable || code.isEmpty())
        return;
    if (!settingStation_)
        frame_->GoToStation(code);
    frame_->ListStationLines(code);
}

void TLineMapLinks::ShowRouteWindow() {
    if (!context_.Online.EnsureOnline())
        return;
    const std::optional<TRouteDetail> detail = window_.RoutePage().FollowUps().SearchRouteDetail();
    if (!detail)
        return;
    if (!routeWindow_) {
        routeWindow_ = std::make_unique<TfrmLineMapRoute>(services_, &window_);
        connect(&routeWindow_->Frame(), &TFrameLineMap::StationDblClicked, this, &TLineMapLinks::SetCurrentInput);
    }
    routeWindow_->ShowRoute(*detail->Document, detail->RouteIndex);
}

void TLineMapLinks::ReloadAfterDataUpdate() {
    frame_->ReloadAfterDataUpdate();
    if (routeWindow_)
        routeWindow_->Frame().ReloadAfterDataUpdate();
}

void TLineMapLinks::ReleaseWindows() {
    if (routeWindow_)
        routeWindow_->close();
}

} // namespace norvel
