#include "mainwindow/route/RoutePage.h"

#include "controls/MessageDialog.h"
#include "controls/lists/ResultScrollList.h"
#include "foundation/text/Numbers.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/SearchButton.h"
#include "mainwindow/Shell.h"
#include "mainwindow/route/ui/ConditionPanel.h"
#include "mainwindow/route/ui/ResultButtonBar.h"
#include "mainwindow/route/ui/RouteInputPanel.h"
#include "mainwindow/route/ui/RouteResultPage.h"
#include "results/ui/GuideForm.h"
#include "results/ui/ResultPane.h"
#include "results/ui/SideBar.h"

#include <QKeyEvent>

namespace norvel {
namespace {

/// The setting holds the height of the result list; one of 1 or less means that it is folded.
constexpr char kListHeightKey[] = "SplitterTop";
constexpr int kDefaultListHeight = 161;
constexpr int kFoldedListHeight = 1;

} // namespace

TRoutePage::TRoutePage(TMainContext& context, TShell& shell)
    : context_(context), shell_(shell), session_({context.Stations, context.Folders}), searches_(context, session_),
      followUps_(context, session_), inputs_(new TRouteInputPanel(context)),
      result_(new TRouteResultPage(context, session_, Commands(), *this)) {
    const int listHeight = ParseIntOr(ReadSetting(context.Folders, kListHeightKey), kDefaultListHeight);
    result_->SetFolded(listHeight <= kFoldedListHeight);
    resultListHeight_ = result_->IsFolded() ? kDefaultListHeight : listHeight;
    OfferCommands();
    ConnectParts();
}

void TRoutePage::OfferCommands() {
    Commands().Offer(
        TCommand::SearchExec, [this] { Search(); }, [this] { return inputs_->SearchDue(); });
    const auto offerLeavingIn = [this](TCommand command, int minutes) {
        Commands().Offer(
            command, [this, minutes] { SearchFromNowPlus(minutes); },
            [this] { return inputs_->HasBothEnds() && context_.Settings.Get().Mode != TTimeKind::LastTrain; });
    };
    offerLeavingIn(TCommand::SearchNow, 0);
    offerLeavingIn(TCommand::SearchTen, 10);
    offerLeavingIn(TCommand::SearchFifteen, 15);
    offerLeavingIn(TCommand::SearchTwenty, 20);
    context_.Commands.Offer(TCommand::ResultView, [this] { TGuideForm(shell_.Window()).exec(); });
}

void TRoutePage::OfferResultCommand(TCommand command, std::function<void()> run) {
    Commands().Offer(command, std::move(run), [this] { return session_.HasResult(); });
}

void TRoutePage::ConnectParts() {
    connect(&context_.Runner, &TRequestRunner::BusyChanged, this, &TRoutePage::BusyChanged);
    connect(&context_.Settings, &TSettingsStore::Changed, this, &TRoutePage::SettingsChanged);
    connect(&session_, &TRouteSession::ResultReplaced, &Commands(), &TCommandSet::Refresh);
    connect(inputs_, &TRouteInputPanel::StateChanged, &Commands(), &TCommandSet::Refresh);
    connect(&inputs_->SearchButton(), &QPushButton::clicked, this, &TRoutePage::SearchButtonClicked);

    connect(&result_->Conditions(), &TConditionPanel::ConditionChosen, this, [this] {
        inputs_->InputChanged();
        Search();
    });
    connect(&result_->Conditions(), &TConditionPanel::PresetChosen, this, &TRoutePage::SearchWithPreset);
    connect(result_, &TRouteResultPage::RouteShown, this, [this] {
        redisplayDue_ = false;
        shell_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    });

    connect(&Pane(), &TResultPane::NeighbourTrainRequested, this,
            [this](TResearchKind kind) { NeighbourSearchEnded(followUps_.SearchNeighbourTrain(kind)); });
    connect(&Pane(), &TResultPane::TransferTimeChosen, this,
            [this](const QString& paramNT) { NeighbourSearchEnded(followUps_.SearchWithTransferTime(paramNT)); });
    connect(&Pane(), &TResultPane::DetourRequested, this, &TRoutePage::SearchDetour);
    connect(&Pane().SideBar(), &TSideBar::StationShown, this, [this](const TStationInfo& station) {
        shell_.RequestAreaMatch(station.Code, station.Latitude, station.Longitude);
    });
}

TRouteQuery TRoutePage::Query() const {
    const TSettings& settings = context_.Settings.Get();
    TRouteQuery query{.AbsoluteTransfer = settings.NorikaeChk,
                      .TimeKind = settings.Mode,
                      .Priority = settings.Priority,
                      .Express = settings.Express,
                      .Transfer = settings.Transfer,
                      .Air = result_->Conditions().Airline()};
    inputs_->ReadInto(query);
    return query;
}

void TRoutePage::ApplyQuery(const TRouteQuery& query) {
    context_.Settings.Update([&](TSettings& settings) {
        settings.NorikaeChk = query.AbsoluteTransfer;
        settings.Mode = query.TimeKind;
        settings.Priority = query.Priority;
        settings.Express = query.Express;
        settings.Transfer = query.Transfer;
        settings.Air = query.Air;
    });
    inputs_->Apply(query);
}

void TRoutePage::SearchButtonClicked() {
    if (context_.Runner.IsRequestRunning())
        context_.Runner.CancelSearch();
    else
        Commands().Run(TCommand::SearchExec);
}

TRunResult TRoutePage::Search(const THashString& launchParams) {
    if (context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return {};
    const std::optional<TRouteQuery> query = CheckInputs();
    if (!query)
        return {};
    CountRouteUse(*query, context_.Stations, context_.Clock);

    const TRunResult result = searches_.Search(*query, launchParams);
    if (result.Succeeded()) {
        FocusZone(TFocusZone::ResultDetail);
        inputs_->SetSearchDue(false);
        TellWriteFailure(SaveLastStations(*query, context_.Folders));
    }
    shell_.SearchEnded();
    return result;
}

std::optional<TRouteQuery> TRoutePage::CheckInputs() {
    inputs_->TidyStations();
    try {
        TRouteQuery query = ValidateSearchInput(Query(), context_.Stations);
        inputs_->ForgetFreeNames();
        return query;
    } catch (const TInputError& error) {
        if (error.Field)
            inputs_->FocusField(*error.Field);
        ShowMessageDlg(error.Message(), TMsgType::Error);
        return std::nullopt;
    }
}

TRunResult TRoutePage::Replay(const THashString& params, const TSearchOptions& options) {
    shell_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    const TRunResult result = searches_.Replay(params, options);
    if (result.Succeeded())
        inputs_->SetSearchDue(false);
    return result;
}

void TRoutePage::SearchFromNowPlus(int minutes) {
    context_.Settings.Update([](TSettings& settings) { settings.Mode = TTimeKind::Departure; });
    inputs_->SetDateTime(context_.Clock.Now().addSecs(60 * minutes));
    Search();
}

void TRoutePage::SearchWithPreset(const QString& transportPreset) {
    if (!session_.HasResult() || transportPreset == session_.Params().Get("TU") || !context_.Online.EnsureOnline())
        return;
    searches_.ResearchWithConditions(transportPreset);
    inputs_->SetSearchDue(true); // the way back to the result without the preset
}

void TRoutePage::SearchDetour() {
    if (shell_.ActivePage() == TPageKind::Transfer && !searches_.SearchDetour().Succeeded())
        inputs_->SetSearchDue(true);
}

void TRoutePage::NeighbourSearchEnded(const TRunResult& result) {
    if (result.Outcome == TRunOutcome::Refused)
        return;
    inputs_->SetSearchDue(!result.Succeeded());
    shell_.SearchEnded();
}

/// A control that is disabled loses the focus, so the focus waits on "中断" and returns afterwards.
void TRoutePage::BusyChanged(bool busy) {
    const bool cancellable = context_.Runner.IsRunningFor(&session_);
    const bool active = shell_.ActivePage() == TPageKind::Transfer;
    if (busy) {
        QWidget* focused = shell_.Window()->focusWidget();
        // The pane's own controls are replaced with the route.
        focusBeforeRun_ = focused && Pane().isAncestorOf(focused) ? &Pane() : focused;
        if (active && focused)
            focused->clearFocus();
    }
    inputs_->SetBusy(busy, cancellable);
    result_->SetBusy(busy);
    if (!active)
        return;
    if (cancellable)
        inputs_->SearchButton().setFocus();
    else if (!busy && focusBeforeRun_ && focusBeforeRun_->isEnabled())
        focusBeforeRun_->setFocus();
    else if (!busy)
        FocusFirstInput();
}

void TRoutePage::SettingsChanged(const TSettings& now, const TSettings& before) {
    redisplayDue_ |= now.PainSize != before.PainSize || now.CMap != before.CMap || now.RMap != before.RMap;
    if (shell_.ActivePage() == TPageKind::Transfer && std::exchange(redisplayDue_, false))
        result_->Redisplay();
}

TResultPane& TRoutePage::Pane() const {
    return result_->Pane();
}

TImageBtn& TRoutePage::AlarmButton() const {
    return result_->Buttons().AlarmButton();
}

QWidget* TRoutePage::InputPanel() {
    return inputs_;
}

QWidget* TRoutePage::ResultPanel() {
    return result_;
}

void TRoutePage::InitDateTimeInputs(const QDateTime& now) {
    inputs_->SetDateTime(now);
}

void TRoutePage::StartupFinished() {
    TRouteQuery query = Query();
    RestoreLastStations(query, context_.Folders);
    inputs_->Apply(query);
}

void TRoutePage::Activate() {
    if (std::exchange(redisplayDue_, false))
        result_->Redisplay();
    FocusFirstInput();
}

void TRoutePage::FocusFirstInput() {
    inputs_->FocusField(TRouteField::Board);
}

void TRoutePage::FocusZone(TFocusZone zone) {
    if (zone == TFocusZone::Inputs)
        return FocusFirstInput();
    if (!session_.HasResult() || (zone == TFocusZone::ResultOptions && result_->IsFolded()))
        return;
    shell_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    if (zone == TFocusZone::ResultOptions)
        result_->List().setFocus();
    else
        Pane().setFocus();
}

bool TRoutePage::HandleKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool arrival = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier && !arrival)
        return false;
    switch (event.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        result_->CycleDetailTab(event.key() == Qt::Key_PageUp ? -1 : 1);
        return true;
    case Qt::Key_Up:
        Pane().ClickResearchButton(arrival ? TResearchKind::PreviousArrival : TResearchKind::PreviousDeparture);
        return true;
    case Qt::Key_Down:
        Pane().ClickResearchButton(arrival ? TResearchKind::NextArrival : TResearchKind::NextDeparture);
        return true;
    default:
        return false;
    }
}

void TRoutePage::TakeStation(const QString& code, TStationSlot slot) {
    if (slot == TStationSlot::Current)
        inputs_->TakeStation(code);
    else
        inputs_->TakeStation(code, TRouteField(static_cast<int>(slot) - static_cast<int>(TStationSlot::Board)));
}

TSettingValues TRoutePage::ViewSettings() const {
    return {{kListHeightKey, QString::number(result_->IsFolded() ? kFoldedListHeight : resultListHeight_)}};
}

QDate TRoutePage::PickerDate() const {
    return Query().Date;
}

bool TRoutePage::AddAvoidedLines(const QStringList& lineCodes) {
    return searches_.AddAvoidedLines(lineCodes);
}

} // namespace norvel
