// The searches of the timetable page.

#include "controls/Guard.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/timetable/LineStatusMemo.h"
#include "mainwindow/timetable/SavedTimetableList.h"
#include "mainwindow/timetable/TimetableInputPanel.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "mainwindow/timetable/TimetableResultPanel.h"
#include "results/timetable/DayKinds.h"
#include "results/timetable/TimetableToText.h"
#include "stations/queries/LinkQueries.h"
#include "stations/ui/Fillers.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/station/StationTimetableView.h"

#include <QComboBox>
#include <QPushButton>

namespace norvel {

TRunResult TTimetablePage::Search(const THashString& launchParams) {
    return SearchDirection({}, std::nullopt, launchParams);
}

TRunResult TTimetablePage::SearchAgain(const TStoredTimetableSearch& search) {
    if (context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return {};
    return RunSearch(RestoreInputs(search));
}

TRunResult TTimetablePage::Replay(const TStoredTimetableSearch& search, const TReplayFiles& files) {
    if (context_.Runner.IsRequestRunning())
        return {};
    TRequest request = RestoreInputs(search);
    request.Fetch.Search.Replay = files;
    return RunSearch(request);
}

/// The station's code; nothing when the user stays offline or has been told what is wrong.
std::optional<QString> TTimetablePage::CheckInputs() {
    std::optional<QString> station;
    if (!context_.Runner.IsRequestRunning() && context_.Online.EnsureOnline())
        RunGuarded([&] { station = inputs_->ValidateSearchInput(); });
    return station;
}

/// An unknown direction stands for the first, and no day for today's kind.
TRunResult TTimetablePage::SearchDirection(const QString& direction, std::optional<TDayKind> day,
                                           const THashString& launchParams) {
    const std::optional<QString> station = CheckInputs();
    const TChoice line = inputs_->SelectedLine();
    if (!station || line.Code.isEmpty())
        return {};
    QComboBox& directions = *result_->Directions;
    lineStationCode_ = FillTimetableDirectionCombo(directions, context_.Stations.Database(), *station, line.Code);
    if (lineStationCode_.isEmpty())
        return {};
    directions.setCurrentIndex(std::max(0, directions.findData(direction)));
    return RunSearch({*station,
                      line,
                      {lineStationCode_, directions.currentData().toString()},
                      day.value_or(context_.Calendar.Get().GetServiceDayKind(context_.Clock.Now())),
                      {.ExtraParams = launchParams}});
}

TTimetablePage::TRequest TTimetablePage::RestoreInputs(const TStoredTimetableSearch& search) {
    shell_.ShowSearchPage(TPageKind::Timetable, TSubPage::Result);
    const TDatabase& database = context_.Stations.Database();
    const TLineAtStation known = GetLineStationInfo(database, search.Query.LineStationCode);
    QComboBox& directions = *result_->Directions;
    TRequest request{known.StationCode, {known.LineCode, known.LineName}, search.Query, search.Day};
    if (context_.Stations.GetStationName(known.StationCode).isEmpty() || known.LineName.isEmpty()) {
        request = {search.Station.Code, search.Line, search.Query, search.Day};
        inputs_->SetUnlistedStation(search.Station.Name, search.Line);
        FillChoices(directions, {});
    } else {
        inputs_->SetStation(known.StationCode);
        inputs_->SelectLine(known.LineCode);
        FillChoices(directions, ListTimetableDirections(database, known.StationCode, known.LineCode).Directions);
    }
    if (directions.findData(search.Query.DirectionCode) < 0)
        directions.addItem(search.DirectionName, search.Query.DirectionCode);
    directions.setCurrentIndex(directions.findData(search.Query.DirectionCode));
    lineStationCode_ = search.Query.LineStationCode;
    return request;
}

TRunResult TTimetablePage::RunSearch(const TRequest& request) {
    const bool live = !request.Fetch.Search.Replay;
    const TRunResult result = context_.Runner.RunWithRetry(
        &inputs_->SearchButton(),
        [&](TRun& run) {
            if (live)
                context_.NoticeFetch.FetchNotices();
            result_->View->Show(FetchStationTimetable(run, request.Query, request.Fetch), request.Day);
        },
        [live](const QString& failure) {
            // The timetable shown before, if any, stays.
            if (live && failure == kTraindocError)
                ShowMessageDlg(kUnreadableTimetableMessage, TMsgType::Error);
            return live && failure != kTraindocError && ShowServerError(failure, true) == TModalResult::Retry;
        });
    SetConditionsUsable(true);
    if (result.Succeeded())
        TimetableShown(request);
    SelectShownConditions();
    if (live)
        shell_.SearchEnded();
    return result;
}

void TTimetablePage::TimetableShown(const TRequest& request) {
    const TDatabase& database = context_.Stations.Database();
    TStationTimetableView& view = *result_->View;
    shownStation_ = request.StationCode;
    weatherUrl_ = GetWeatherLinkUrl(database, context_.Session.Endpoints(), shownStation_);
    stationHasLines_ = true;
    inputs_->LineStatus().Clear();
    shell_.ShowSearchPage(TPageKind::Timetable, TSubPage::Result);
    view.FocusBrowserDocument();
    inputs_->SetCanSearch(!view.HasDepartures());
    if (!view.HasDepartures())
        return;

    const TStationTimetable& timetable = *view.Timetable();
    RecordTimetableStationUse(database, {{request.StationCode, request.Line.Code, timetable.Query.DirectionCode},
                                         timetable.RevisionDate(view.ShownDayKind()),
                                         DayKindCode(view.ShownDayKind()),
                                         timetable.AccessStamp()});
    saved_->LoadTimetableList();
    shell_.RequestAreaMatch(shownStation_);
    if (!request.Fetch.Search.Replay)
        inputs_->LineStatus().ShowTimetableLineStatus(request.Line.Name);
}

void TTimetablePage::OpenSavedTimetable(const TUsedTimetable& timetable) {
    inputs_->SetStation(timetable.Use.Key.Station);
    inputs_->SelectLine(timetable.Use.Key.Line);
    SearchDirection(timetable.Use.Key.Direction, ParseDayKind(timetable.Use.DayType));
}

void TTimetablePage::ChangeDirection() {
    const QString direction = result_->Directions->currentData().toString();
    const TStationTimetable* shown = result_->View->Timetable();
    if (shown && shown->Query.LineStationCode == lineStationCode_ && shown->Query.DirectionCode == direction)
        return;
    SearchDirection(direction, result_->Days->Day());
    SelectShownConditions();
}

void TTimetablePage::SwitchTimetableDayKind(TDayKind day) {
    TStationTimetableView& view = *result_->View;
    if (!view.Timetable())
        return;
    try {
        if (CheckInputs()) {
            view.ShowDay(day);
            if (view.HasDepartures() && view.Timetable()->Query.LineStationCode == lineStationCode_)
                inputs_->SetCanSearch(false);
        }
    } catch (const TError& error) {
        if (error.Message() != kTraindocError)
            throw;
        // The day shown before stays, and the radios name it again.
        ShowMessageDlg(kUnreadableTimetableMessage, TMsgType::Error);
    }
    SelectShownConditions();
}

/// After a search or a change, whatever its end, the controls name what is on the screen. Before the first timetable
/// the day radios keep the calendar's day.
void TTimetablePage::SelectShownConditions() {
    const TStationTimetable* shown = result_->View->Timetable();
    if (!shown)
        return;
    result_->Days->SetDay(result_->View->ShownDayKind());
    if (shown->Query.LineStationCode == lineStationCode_)
        result_->Directions->setCurrentIndex(result_->Directions->findData(shown->Query.DirectionCode));
}

} // namespace norvel
