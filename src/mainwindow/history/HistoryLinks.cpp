#include "mainwindow/history/HistoryLinks.h"

#include "controls/MessageDialog.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/air/AirPage.h"
#include "mainwindow/bus/BusPage.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "server/ui/OfflinePallet.h"

#include <QWindow>

namespace norvel {

THistoryLinks::THistoryLinks(TMainContext& context, TNorvel90C971B8Main& window)
    : context_(context), window_(window), store_(context.Stations, context.Folders) {
    context_.Runner.SetRecorder(&store_);
    context_.Commands.Offer(TCommand::SearchHistory, [this] { ShowHistoryWindow(); });
    OfferNavigation(window_.RoutePage(), THistoryKind::Route);
    OfferNavigation(window_.TimetablePage(), THistoryKind::StationTimetable);
    OfferNavigation(window_.BusPage(), THistoryKind::Bus);
    OfferNavigation(window_.AirPage(), THistoryKind::Air);
    // The history window goes with the main window, also when that is closed to the tray.
    connect(&window_, &TNorvel90C971B8Main::ReleasingWindows, this, [this] {
        if (historyWindow_)
            historyWindow_->hide();
    });
    // Recording happens inside a search, so the message waits until the search has ended.
    connect(
        &store_, &THistoryStore::RecordFailed, this,
        [](const QString& message) { ShowMessageDlg(message, TMsgType::Error); }, Qt::QueuedConnection);
}

THistoryLinks::~THistoryLinks() {
    context_.Runner.SetRecorder(nullptr);
}

void THistoryLinks::OfferNavigation(TSearchPage& page, THistoryKind kind) {
    TCommandSet& commands = page.Commands();
    TNorvelPNCtrl& navigator = store_.Navigator(kind);
    commands.Offer(
        TCommand::GoBack, [this] { Step(TStepDirection::Back); },
        [&navigator] { return navigator.GetPrevCount() > 0; });
    commands.Offer(
        TCommand::GoForward, [this] { Step(TStepDirection::Forward); },
        [&navigator] { return navigator.GetNextCount() > 0; });
    connect(&store_, &THistoryStore::NavigatorsChanged, &commands, &TCommandSet::Refresh);
}

bool THistoryLinks::CanShow(THistoryKind kind) const {
    return kind == THistoryKind::Route || kind == THistoryKind::LastTrain || kind == THistoryKind::StationTimetable ||
           kind == THistoryKind::Bus || kind == THistoryKind::Air;
}

int THistoryLinks::TodayKind() const {
    return static_cast<int>(context_.Calendar.Get().GetDayKind(context_.Clock.Now().date()));
}

bool THistoryLinks::Step(TStepDirection direction) {
    if (context_.Runner.IsRequestRunning())
        return false;
    const TPageKind page = window_.ActivePage();
    const THistoryKind kind = page == TPageKind::Transfer    ? THistoryKind::Route
                              : page == TPageKind::Timetable ? THistoryKind::StationTimetable
                              : page == TPageKind::Bus       ? THistoryKind::Bus
                                                             : THistoryKind::Air;
    bool shown = false;
    try {
        const std::optional<THistoryRecord> record = store_.Navigator(kind).Step(direction);
        const std::optional<THistoryRestore> restore =
            record ? RestoreFromHistory(*record, TRestoreVariant::Navigator, store_.Database(), TodayKind())
                   : std::nullopt;
        if (restore && CanShow(record->Kind)) {
            const TRunResult result = Show(*restore, TReplayFiles{record->FirstCopy(), record->SecondCopy()});
            if (result.Failed())
                ShowServerError(result.Error);
            shown = result.Succeeded();
        }
    } catch (const TError&) {
        // The step stays; the buttons show where it stands.
    }
    window_.RoutePage().Commands().Refresh();
    window_.TimetablePage().Commands().Refresh();
    window_.BusPage().Commands().Refresh();
    window_.AirPage().Commands().Refresh();
    return shown;
}

TRunResult THistoryLinks::Show(const THistoryRestore& restore, const std::optional<TReplayFiles>& files) {
    if (!files && !context_.Online.EnsureOnline())
        return {};
    if (const auto* route = std::get_if<TRouteRestore>(&restore))
        return ShowRoute(*route, files);
    if (const auto* timetable = std::get_if<TTimetableRestore>(&restore))
        return ShowTimetable(*timetable, files);
    if (const auto* bus = std::get_if<TBusRestore>(&restore)) {
        const TStoredBusSearch search = StoredBusSearch(*bus, context_.Stations.Database());
        return files ? window_.BusPage().Replay(search, *files) : window_.BusPage().SearchAgain(search);
    }
    if (const auto* air = std::get_if<TAirRestore>(&restore)) {
        const TAirSearch search{air->FromName, air->ToName, air->Date, air->HourIndex + 6};
        return files ? window_.AirPage().Replay(search, air->Params, *files) : window_.AirPage().SearchAgain(search);
    }
    return {};
}

TRunResult THistoryLinks::ShowRoute(const TRouteRestore& restore, const std::optional<TReplayFiles>& files) {
    TRoutePage& page = window_.RoutePage();
    const TStationData& stations = context_.Stations;
    const auto place = [&](const TRestoredPlace& restored) {
        if (const QString name = stations.GetPlaceName(restored.Code); !name.isEmpty())
            return TRoutePlace{name, restored.Code};
        return TRoutePlace{restored.FallbackName, {}, !restored.FallbackName.isEmpty()};
    };
    TRouteQuery query = page.Query();
    query.Board = place(restore.Board);
    query.Leave = place(restore.Leave);
    for (size_t index = 0; index < query.Vias.size(); ++index) {
        const QString& code = restore.ViaCodes[index];
        query.Vias[index] = code.isEmpty() ? TRoutePlace{} : TRoutePlace{stations.GetStationName(code), code};
    }
    query.AbsoluteTransfer = restore.AbsoluteTransfer;
    if (restore.Date.isValid())
        query.Date = restore.Date;
    if (restore.Time.isValid())
        query.Time = restore.Time;
    query.TimeKind = restore.LastTrain ? TTimeKind::LastTrain
                     : restore.Arrival ? TTimeKind::Arrival
                                       : TTimeKind::Departure;
    query.Priority = restore.Priority.value_or(query.Priority);
    query.Express = restore.Express.value_or(query.Express);
    if (!restore.Air.isEmpty())
        query.Air = restore.Air;
    page.ApplyQuery(query);

    const TRunResult result = page.Replay(restore.Params, TSearchOptions{.Replay = files});
    if (!files && result.Failed())
        ShowServerError(result.Error);
    return result;
}

TRunResult THistoryLinks::ShowTimetable(const TTimetableRestore& restore, const std::optional<TReplayFiles>& files) {
    TStoredTimetableSearch search;
    search.Query = {restore.LineStationCode, restore.DirectionCode};
    search.Day = static_cast<TDayKind>(std::clamp(restore.DayKind, 0, 2));
    search.Station = {restore.StationCode, restore.StationName};
    search.Line = {restore.LineCode, restore.LineName};
    search.DirectionName = restore.DirectionName;
    TTimetablePage& page = window_.TimetablePage();
    return files ? page.Replay(search, *files) : page.SearchAgain(search);
}

void THistoryLinks::ShowHistoryWindow() {
    if (!historyWindow_) {
        THistoryShowing showing{
            .Busy = [this] { return context_.Runner.IsRequestRunning(); },
            .CanShow = [this](THistoryKind kind) { return CanShow(kind); },
            .Show =
                [this](const THistoryRecord& record, const std::optional<TReplayFiles>& files) {
                    const std::optional<THistoryRestore> restore =
                        RestoreFromHistory(record, TRestoreVariant::Window, store_.Database(), TodayKind());
                    const TRunResult result = restore ? Show(*restore, files) : TRunResult{};
                    // The result is to be seen: a main window that is minimised comes back.
                    if (result.Succeeded())
                        window_.Restore();
                    return result;
                },
        };
        historyWindow_ = std::make_unique<TfrmOfflinePallet>(store_, context_.Stations, std::move(showing));
        // The desktop keeps it in front of the main window, which it belongs to, as it does a dialog.
        historyWindow_->winId();
        if (QWindow* own = historyWindow_->windowHandle())
            own->setTransientParent(window_.windowHandle());
    }
    historyWindow_->ShowWindow();
}

} // namespace norvel
