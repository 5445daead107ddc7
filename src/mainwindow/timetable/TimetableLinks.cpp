#include "mainwindow/timetable/TimetableLinks.h"

#include "controls/Guard.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/route/ui/RouteInputPanel.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/shell/MainMenu.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "results/ui/ResultPane.h"
#include "results/ui/SideBar.h"
#include "timetables/ui/station/NorikaeJikokuForm.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"

namespace norvel {

TTimetableLinks::TTimetableLinks(TMainContext& context, TNorvel90C971B8Main& window)
    : context_(context), window_(window), routes_(window.RoutePage()), alarm_(context, window) {
    OfferAlarm();
    connect(&routes_.Pane().SideBar(), &TSideBar::StationTimetableRequested, this,
            [this](const QStringList& parameters) { RunGuarded([&] { OpenStationTimetable(parameters); }); });
    connect(&routes_.Pane(), &TResultPane::TrainLinkClicked, this,
            [this](const QString& linkKey, const QString& message, bool bus) {
                RunGuarded([&] { ShowTrainTimetable(linkKey, message, bus); });
            });
    connect(&window.TimetablePage(), &TTimetablePage::DepartureChosen, this, &TTimetableLinks::PresetRouteSearch);
    connect(&window, &TNorvel90C971B8Main::ReleasingWindows, this, [this] {
        if (stationWindow_)
            stationWindow_->close();
    });
}

TTimetableLinks::~TTimetableLinks() = default;

void TTimetableLinks::OfferAlarm() {
    routes_.Commands().Offer(
        TCommand::MainAlarm,
        [this] {
            if (alarm_.IsArmed())
                alarm_.Cancel();
            else
                alarm_.SetFor(routes_.Session().Route().LineList->First());
        },
        [this] { return alarm_.IsArmed() || routes_.Session().HasResult(); });
    window_.MayQuit = [this] { return alarm_.MayQuit(); };
    connect(&alarm_, &TAlarmCommand::ArmedChanged, this, &TTimetableLinks::ShowAlarmState);
    connect(&alarm_, &TAlarmCommand::Firing, &window_, &TNorvel90C971B8Main::Restore);
}

void TTimetableLinks::ShowAlarmState(bool armed) {
    routes_.AlarmButton().LoadPictures(armed ? "MainAlarmON" : "MainAlarmOFF");
    SetHint(&routes_.AlarmButton(), armed ? "ｱﾗｰﾑ解除" : "ｱﾗｰﾑ設定");
    window_.Menu().SetAlarmArmed(armed);
    routes_.Commands().Refresh();
}

void TTimetableLinks::OpenStationTimetable(const QStringList& parameters) {
    if (!stationWindow_) {
        stationWindow_ = std::make_unique<TNorikaeJikokuForm>(
            TTimetableServices{context_.Settings, context_.Stations, context_.Runner, context_.Online}, &window_);
        connect(stationWindow_.get(), &TNorikaeJikokuForm::DepartureChosen, this, &TTimetableLinks::PresetRouteSearch);
        connect(stationWindow_.get(), &TNorikaeJikokuForm::FetchEnded, &window_, &TNorvel90C971B8Main::SearchEnded);
    }
    stationWindow_->OpenForStation(parameters);
}

void TTimetableLinks::ShowTrainTimetable(const QString& linkKey, const QString& message, bool bus) {
    if (context_.Runner.IsRequestRunning() || !context_.Online.EnsureOnline())
        return;
    if (!message.isEmpty())
        ShowMessageDlg(message, TMsgType::Warning);
    const THashString params = routes_.Session().Params();
    const TStopListSource source{[&](const QString& routeKey, const QString& trainKey) {
                                     return routes_.FollowUps().FetchTrainTimetable(params, routeKey, trainKey);
                                 },
                                 [this] { context_.Runner.CancelSearch(); }};
    std::unique_ptr<TTrainDoc> trains = source.Fetch(routes_.Session().Route().PreviousNextTrainKey, linkKey);
    if (!trains)
        return;
    TNorvel90C971B8LineTimetable form(context_.Settings, source, bus, &window_);
    if (form.SetResult(std::move(trains)) && form.exec() == QDialog::Accepted)
        routes_.FollowUps().ResearchWithTrain(params, form.Choice().RouteKey, form.Choice().TrainSelector);
}

void TTimetableLinks::PresetRouteSearch(const QString& stationCode, QTime time) {
    TRouteQuery query = routes_.Query();
    query.Board = {.Code = stationCode};
    query.Time = time;
    query.TimeKind = TTimeKind::Departure;
    routes_.ApplyQuery(query);
    window_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    window_.Restore();
    routes_.Inputs().FocusField(TRouteField::Leave);
}

} // namespace norvel
