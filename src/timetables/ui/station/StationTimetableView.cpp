#include "timetables/ui/station/StationTimetableView.h"

#include "controls/Guard.h"
#include "controls/html/HtmlView.h"
#include "results/timetable/TimetableToText.h"
#include "results/ui/PageExporter.h"
#include "timetables/station/TickerHandOff.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/TimetableBrowser.h"

#include <QBoxLayout>
#include <QTabBar>

namespace norvel {

TStationTimetableView::TStationTimetableView(const TTimetableServices& services, TTimetableOwner owner, QWidget* parent)
    : QWidget(parent), services_(services), owner_(owner), files_(services.Settings.Folders(), owner),
      tabRow_(new QHBoxLayout) {
    const bool page = owner == TTimetableOwner::MainPage;
    tabs_ = Named(new QTabBar, page ? "SResultTabControl" : "NJResultTabControl");
    tabs_->addTab("略称表記");
    tabs_->addTab("詳細表記");
    tabs_->setDrawBase(false);
    tabs_->setCurrentIndex(static_cast<int>(Notation()));
    browser_ = Named(new TTimetableBrowser(services.Settings, page ? "wbrTimeTable" : "wbrNJTimeTable",
                                           page ? "wbrResultNote" : "wbrNJResultNote"),
                     page ? "SResultSplitter" : "NJResultSplitter");
    tabRow_->setSpacing(4);
    tabRow_->addWidget(tabs_, 0, Qt::AlignBottom);
    tabRow_->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addLayout(tabRow_);
    column->addWidget(browser_, 1);
    UpdateEnabled();

    connect(tabs_, &QTabBar::currentChanged, this,
            [this](int tab) { services_.Settings.Update([tab](TSettings& settings) { settings.Notation = tab; }); });
    connect(&services.Settings, &TSettingsStore::Changed, this, [this](const TSettings& now, const TSettings& before) {
        if (now.Notation != before.Notation)
            RunGuarded([this] { NotationChanged(); });
    });
    connect(&services.Runner, &TRequestRunner::BusyChanged, this, &TStationTimetableView::UpdateEnabled);
    connect(&browser_->Page(), &THtmlView::LinkClicked, this,
            [this](const QString& address) { RunGuarded([&] { FollowLink(address); }); });
}

void TStationTimetableView::Show(TStationTimetable timetable, TDayKind day) {
    WriteFiles(timetable, day);
    timetable_ = std::move(timetable);
    day_ = day;
    Draw();
}

void TStationTimetableView::ShowDay(TDayKind day) {
    if (!timetable_)
        return;
    WriteFiles(*timetable_, day);
    day_ = day;
    Draw();
}

void TStationTimetableView::Clear() {
    timetable_.reset();
    Draw();
}

const TTimetableInfo& TStationTimetableView::Info() const {
    return *Require(Require(Timetable()).Find(TNotation::Full, day_)).TimetableInfo;
}

void TStationTimetableView::Print() {
    PrintTimetable(services_.Settings, files_.PrintSource(Notation()), window());
}

void TStationTimetableView::SaveHtml() {
    // The station's "駅" parts its name from the direction's; a stop's name takes "バス停" for it.
    const QString place = IsBusTimetable(Info()) ? Info().Station->StationName + "バス停" : PlaceNameOf(Info());
    const QString name = place + Info().Direction->DirectionName + "－" + Info().WeekPattern +
                         (Notation() == TNotation::Compact ? "略称" : "詳細");
    SaveTimetable(services_.Settings.Folders(), files_.PrintSource(Notation()), name, window());
}

void TStationTimetableView::RunTicker() {
    const TBoardRequest board{owner_, Require(Timetable()).Query, day_};
    if (!ShowBoardInTicker(services_.Settings.Folders(), board, services_.Runner.Session().Proxy()))
        ShowMessageDlg("電光掲示板が起動できません。", TMsgType::Error);
}

void TStationTimetableView::FocusBrowserDocument() {
    browser_->Page().FocusBrowserDocument();
}

void TStationTimetableView::AddCornerButton(QWidget* button) {
    tabRow_->addWidget(button, 0, Qt::AlignTop);
}

TNotation TStationTimetableView::Notation() const {
    return services_.Settings.Get().Notation == 0 ? TNotation::Compact : TNotation::Full;
}

void TStationTimetableView::WriteFiles(const TStationTimetable& timetable, TDayKind day) {
    const auto write = [this](const TStationTimetable& source, TDayKind kind) {
        files_.WriteTextFiles(source, kind);
        files_.WriteBoardFile(source, Notation(), kind);
    };
    try {
        if (timetable.RunsOn(day))
            write(timetable, day);
    } catch (const TError&) {
        // What stays on the screen must also be what is printed.
        if (HasDepartures())
            write(*timetable_, day_);
        throw;
    }
}

void TStationTimetableView::NotationChanged() {
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(static_cast<int>(Notation()));
    Draw();
    if (HasDepartures())
        files_.WriteBoardFile(*timetable_, Notation(), day_);
}

void TStationTimetableView::Draw() {
    if (HasDepartures()) {
        browser_->ShowTimetable(files_.ScreenSource(Notation()), files_.PagePath(Notation()),
                                Notation() == TNotation::Compact ? files_.LegendPath() : QString());
    } else if (timetable_) {
        browser_->ShowNoServicePage(day_, files_.NoServicePath());
    } else {
        browser_->ShowBlank();
    }
    UpdateEnabled();
    emit Changed();
}

void TStationTimetableView::UpdateEnabled() {
    tabs_->setEnabled(HasDepartures() && !services_.Runner.IsRequestRunning());
}

void TStationTimetableView::FollowLink(const QString& address) {
    const QTime time = ParseDepartureLink(address);
    if (!time.isValid() || !HasDepartures() || services_.Runner.IsRequestRunning())
        return;
    const QString code = Info().Station->Code;
    const QString name = services_.Stations.GetStationName(code);
    if (name.isEmpty())
        throw TError("乗り換え条件は設定できません");
    const bool bus = IsBusTimetable(Info());
    const QString question = "乗り換え条件を " + name + (bus ? " " : "駅 ") + time.toString("HH:mm") +
                             "分発に設定します。\r\n" +
                             (bus ? "（バスの指定ではありません）" : "（列車指定ではありません）");
    if (ShowMessageDlg(question, TMsgType::Information, kMbOK | kMbCancel) == TModalResult::OK)
        emit DepartureChosen(code, time);
}

} // namespace norvel
