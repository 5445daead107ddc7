#include "mainwindow/timetable/TimetablePage.h"

#include "controls/Guard.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/timetable/LineStatusMemo.h"
#include "mainwindow/timetable/SavedTimetableList.h"
#include "mainwindow/timetable/TimetableInputPanel.h"
#include "mainwindow/timetable/TimetableResultPanel.h"
#include "stations/ui/StationEdit.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/station/StationTimetableView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace norvel {

TTimetablePage::TTimetablePage(TMainContext& context, TShell& shell)
    : context_(context), shell_(shell), inputs_(new TTimetableInputPanel(context)),
      result_(
          new TTimetableResultPanel({context.Settings, context.Stations, context.Runner, context.Online}, Commands())),
      saved_(new TSavedTimetableList(context)) {
    OfferCommands();
    ConnectPanels();
    UpdateEnabled();
}

void TTimetablePage::OfferCommands() {
    const auto hasOutputs = [this] { return HasOutputs(); };
    Commands().Offer(
        TCommand::SearchExec, [this] { Search(); }, [this] { return inputs_->CanSearch(); });
    Commands().Offer(
        TCommand::Print, [this] { result_->View->Print(); }, hasOutputs);
    Commands().Offer(
        TCommand::SaveHtml, [this] { result_->View->SaveHtml(); }, hasOutputs);
    Commands().Offer(
        TCommand::RunTickboard, [this] { result_->View->RunTicker(); }, hasOutputs);
    Commands().Offer(
        TCommand::Weather,
        [this] {
            if (!context_.Opener.OpenWebAddress(weatherUrl_))
                ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
        },
        [this] { return result_->View->HasDepartures() && !weatherUrl_.isEmpty(); });
}

void TTimetablePage::ConnectPanels() {
    connect(&inputs_->SearchButton(), &QPushButton::clicked, this, [this] {
        if (context_.Runner.IsRequestRunning())
            context_.Runner.CancelSearch();
        else
            Commands().Run(TCommand::SearchExec);
    });
    connect(inputs_, &TTimetableInputPanel::CanSearchChanged, &Commands(), &TCommandSet::Refresh);
    connect(inputs_, &TTimetableInputPanel::InputsEdited, this, [this] { SetConditionsUsable(false); });
    connect(inputs_, &TTimetableInputPanel::StationEntered, this, [this](const QString& code, bool hasLines) {
        stationHasLines_ = hasLines;
        SetConditionsUsable(false);
        emit StationEntered(code);
    });
    connect(&inputs_->LineStatus(), &TLineStatusMemo::SupportLinkClicked, this,
            [this] { shell_.OpenProductPage("linestatus_support.cgi"); });

    connect(result_->Directions, &QComboBox::activated, this, Guarded([this] { ChangeDirection(); }));
    connect(result_->Days, &TDayRadios::DayChosen, this,
            [this](TDayKind day) { RunGuarded([&] { SwitchTimetableDayKind(day); }); });
    connect(result_->View, &TStationTimetableView::Changed, this, &TTimetablePage::UpdateEnabled);
    connect(result_->View, &TStationTimetableView::DepartureChosen, this, &TTimetablePage::DepartureChosen);

    connect(saved_, &TSavedTimetableList::Checking, this, &TTimetablePage::CheckingRevisions);
    connect(saved_, &TSavedTimetableList::TimetableChosen, this,
            [this](const TUsedTimetable& timetable) { RunGuarded([&] { OpenSavedTimetable(timetable); }); });
    connect(
        saved_, &TSavedTimetableList::LoadFailed, this, [this] { shell_.Window()->close(); }, Qt::QueuedConnection);
    connect(&context_.Runner, &TRequestRunner::BusyChanged, this, &TTimetablePage::UpdateEnabled);
    connect(&context_.Calendar, &TCalendarStore::Changed, this, &TTimetablePage::WindowShown);
}

QWidget* TTimetablePage::InputPanel() {
    return inputs_;
}

QWidget* TTimetablePage::ResultPanel() {
    return result_;
}

QWidget* TTimetablePage::SavedTimetables() const {
    return saved_;
}

void TTimetablePage::InitDateTimeInputs(const QDateTime& now) {
    result_->Days->SetDay(context_.Calendar.Get().GetServiceDayKind(now));
}

void TTimetablePage::StartupFinished() {
    saved_->LoadTimetableList();
}

void TTimetablePage::WindowShown() {
    if (!result_->View->Timetable())
        InitDateTimeInputs(shell_.InputDateTime());
}

void TTimetablePage::FocusFirstInput() {
    inputs_->StationEdit().setFocus();
}

void TTimetablePage::FocusZone(TFocusZone zone) {
    if (zone == TFocusZone::Inputs) {
        FocusFirstInput();
    } else if (zone == TFocusZone::ResultOptions && result_->Directions->isEnabled()) {
        shell_.ShowSearchPage(TPageKind::Timetable, TSubPage::Result);
        result_->Directions->setFocus();
    } else if (zone == TFocusZone::ResultDetail && result_->View->Timetable()) {
        shell_.ShowSearchPage(TPageKind::Timetable, TSubPage::Result);
        result_->View->FocusBrowserDocument();
    }
}

bool TTimetablePage::HandleKey(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (inputs_->AcceptLine() || saved_->OpenFocusedRow());
}

void TTimetablePage::TakeStation(const QString& code, TStationSlot) {
    inputs_->SetStation(code);
}

bool TTimetablePage::HasOutputs() const {
    return result_->View->HasDepartures() && stationHasLines_;
}

void TTimetablePage::SetConditionsUsable(bool usable) {
    conditionsUsable_ = usable;
    UpdateEnabled();
}

void TTimetablePage::UpdateEnabled() {
    const bool enabled = conditionsUsable_ && !context_.Runner.IsRequestRunning();
    result_->Directions->setEnabled(enabled);
    result_->Days->setEnabled(enabled);
    Commands().Refresh();
}

} // namespace norvel
