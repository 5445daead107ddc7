#include "mainwindow/bus/BusPage.h"

#include "mainwindow/MainContext.h"
#include "server/history/HistoryRestore.h"
#include "stations/queries/BusQueries.h"
#include "timetables/ui/bus/BusPickers.h"
#include "timetables/ui/bus/RunButton.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QSplitter>

namespace norvel {
namespace {

// The lists beside the timetable.
constexpr int kListsMinWidth = 261;
constexpr int kListsWidth = 300;
constexpr int kListsMaxWidth = 640;
// Until the user moves the splitter, the lists take this share of the page (a half), within their bounds.
constexpr int kListsShareTimes = 1;
constexpr int kListsShareOf = 2;

/// Gives the lists their share of the page's width as the window grows or shrinks, until the user sets it by hand.
class TListsShare : public QObject {
public:
    explicit TListsShare(QSplitter& split) : QObject(&split), split_(split) {
        split.installEventFilter(this);
        connect(&split, &QSplitter::splitterMoved, this, [this] { split_.removeEventFilter(this); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == &split_) {
            const int width = split_.width() - split_.handleWidth();
            const int lists = std::clamp(width * kListsShareTimes / kListsShareOf, kListsMinWidth, kListsMaxWidth);
            split_.setSizes({lists, std::max(width - lists, 0)});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSplitter& split_;
};

} // namespace

TStoredBusSearch StoredBusSearch(const TBusRestore& restore, const TDatabase& database) {
    TStoredBusSearch search;
    search.Day = static_cast<TDayKind>(std::clamp(restore.DayKind, 0, 2));
    TBusTimetableSession& timetable = search.Timetable;
    timetable.Company = restore.CompanyCode;
    timetable.Bus = restore.StopCode;
    timetable.Names = {restore.NameFrom, restore.NameTo, restore.SectionName};
    const TBusStopNames names =
        GetBusStopNames(database, restore.CompanyCode, restore.StopCode,
                        restore.Mode == TBusMode::RouteTimetable ? TBusSet::Ordinary : TBusSet::Airport);
    switch (restore.Mode) {
    case TBusMode::RouteTimetable: {
        timetable.Mode = TBusSearchMode::Route;
        timetable.Route = restore.RouteCode;
        timetable.SectionNo = restore.DirectionNumber;
        for (const TChoice& destination : ListRouteDestinations(
                 database, {restore.RouteCode, restore.DirectionNumber, restore.StopCode, restore.DestinationCode}))
            timetable.Directions.push_back({destination.Code, destination.Name});
        const auto shown = std::ranges::find(timetable.Directions, restore.DestinationCode, &TBusDirection::Section);
        search.Direction = shown == timetable.Directions.end()
                               ? 0
                               : static_cast<int>(std::distance(timetable.Directions.begin(), shown));
        timetable.StopName = names.Stop;
        timetable.Heading = names.Company + " [" + GetBusRouteName(database, restore.RouteCode) + "] " + names.Stop;
        break;
    }
    case TBusMode::StopToStop:
        timetable.Mode = TBusSearchMode::Destination;
        timetable.Bus2 = restore.SecondStop;
        timetable.Directions.push_back({restore.DestinationCode, restore.NameTo, restore.SecondRoute,
                                        restore.TrainNumber,
                                        names.Company + ' ' + restore.SectionName + ' ' + restore.NameFrom});
        timetable.Heading = timetable.Directions.front().Title;
        break;
    case TBusMode::AirportBus:
        timetable.Mode = TBusSearchMode::Airport;
        timetable.Airport = restore.Airport;
        timetable.Way = restore.Way;
        timetable.Heading = restore.NameFrom;
        break;
    }
    return search;
}

TBusPage::TBusPage(TMainContext& context, TShell& shell)
    : context_(context), shell_(shell), pickers_(nullptr), result_(new QWidget), view_(nullptr) {
    const TTimetableServices services{context.Settings, context.Stations, context.Runner, context.Online};
    pickers_ = new TBusPickers(services, TBusPlace::MainPage);
    pickers_->setObjectName("pnlLeftBusSearch");
    view_ = new TBusTimetableView(services, TBusPlace::MainPage);
    result_->setObjectName("BusTabSheet");
    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName("spaBusLR");
    split->setChildrenCollapsible(false);
    QWidget* lists = pickers_->Lists();
    lists->setMinimumWidth(kListsMinWidth);
    lists->setMaximumWidth(kListsMaxWidth);
    split->addWidget(lists);
    split->addWidget(view_);
    split->setStretchFactor(1, 1);
    split->setSizes({kListsWidth, 1000});
    // A wider window widens the lists too, up to their widest, so that long route names come into sight.
    new TListsShare(*split);
    auto* column = new QVBoxLayout(result_);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(split);
    // The lists beside the timetable belong to the inputs: Ctrl+Tab goes from them to the timetable's header and on.
    SetFocusZone(lists, TFocusZone::Inputs);
    SetFocusZone(view_, TFocusZone::ResultDetail);
    SetFocusZone(&view_->HeaderBar(), TFocusZone::ResultOptions);
    OfferCommands();

    connect(pickers_, &TBusPickers::TimetableRequested, this, &TBusPage::ShowTimetable);
    connect(pickers_, &TBusPickers::CompanyChanged, this, [this] {
        Commands().Refresh();
        emit CompanyChanged();
    });
    connect(view_, &TBusTimetableView::Changed, &Commands(), &TCommandSet::Refresh);
    // The page shows no timetable that its inputs no longer name.
    connect(pickers_, &TBusPickers::NothingNamed, this, [this] {
        if (view_->Shown() && !view_->IsRunning()) {
            view_->Clear();
            Commands().Refresh();
        }
    });
    connect(&context.Runner, &TRequestRunner::BusyChanged, &Commands(), &TCommandSet::Refresh);
    connect(&context.Stations, &TStationData::ShippedDataReloaded, this, [this] { pickers_->LoadCompanies(); });
    connect(&context.Calendar, &TCalendarStore::Changed, this, &TBusPage::WindowShown);
}

void TBusPage::InitDateTimeInputs(const QDateTime& now) {
    view_->SetDayOfEmptyPage(context_.Calendar.Get().GetServiceDayKind(now));
}

void TBusPage::WindowShown() {
    InitDateTimeInputs(shell_.InputDateTime());
}

void TBusPage::OfferCommands() {
    const auto hasTimetable = [this] { return view_->CanOutput(); };
    Commands().Offer(
        TCommand::SearchExec, [this] { pickers_->AskTimetable(); },
        [this] { return pickers_->Mode() && pickers_->TimetableButton()->CanStart(); });
    Commands().Offer(
        TCommand::Print, [this] { view_->Print(); }, hasTimetable);
    Commands().Offer(
        TCommand::SaveHtml, [this] { view_->SaveHtml(); }, hasTimetable);
}

QWidget* TBusPage::InputPanel() {
    return pickers_;
}

QWidget* TBusPage::ResultPanel() {
    return result_;
}

void TBusPage::StartupFinished() {
    pickers_->LoadCompanies();
}

void TBusPage::FocusFirstInput() {
    pickers_->FocusInput();
}

void TBusPage::FocusZone(TFocusZone zone) {
    if (zone == TFocusZone::Inputs)
        FocusFirstInput();
    else if (zone == TFocusZone::ResultOptions && view_->Shown())
        view_->HeaderBar().findChild<QComboBox*>()->setFocus();
    else if (zone == TFocusZone::ResultDetail && view_->Shown())
        view_->FocusBrowserDocument();
}

void TBusPage::ShowTimetable(const QObject* button, const TBusTimetableView::TPrepare& prepare) {
    if (!context_.Online.EnsureOnline())
        return;
    const TRunResult result =
        view_->Search(button, prepare, context_.Calendar.Get().GetServiceDayKind(context_.Clock.Now()));
    if (result.Succeeded() && view_->Shown())
        pickers_->TimetableShown();
    view_->FocusBrowserDocument();
    shell_.SearchEnded();
}

TRunResult TBusPage::SearchAgain(const TStoredBusSearch& search) {
    if (context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return {};
    return Restore(search, {});
}

TRunResult TBusPage::Replay(const TStoredBusSearch& search, const TReplayFiles& files) {
    if (context_.Runner.IsRequestRunning())
        return {};
    return Restore(search, files);
}

TRunResult TBusPage::Restore(const TStoredBusSearch& search, const std::optional<TReplayFiles>& replay) {
    shell_.ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    pickers_->SelectCompany(search.Timetable.Company, search.Timetable.Mode);
    const TBusTimetableSession timetable = search.Timetable;
    const TRunResult result = view_->Search(
        view_, [timetable](TRun&) { return std::optional(timetable); }, search.Day, replay, search.Direction);
    if (!replay)
        shell_.SearchEnded();
    return result;
}

} // namespace norvel
