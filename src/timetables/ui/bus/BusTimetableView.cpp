#include "timetables/ui/bus/BusTimetableView.h"

#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/html/HtmlView.h"
#include "platform/Codec.h"
#include "results/timetable/BusTimetableToText.h"
#include "results/timetable/DayKinds.h"
#include "results/timetable/TimetableToText.h"
#include "results/ui/PageExporter.h"
#include "server/net/ServerErrors.h"
#include "stations/queries/HistoryWriter.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/TimetableBrowser.h"
#include "timetables/ui/bus/DirectionRow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace norvel {
namespace {

constexpr int kShortestDirection = 62; // bytes
constexpr int kDirectionListWidth = 338;
constexpr int kWidthPerTwoBytes = 11;
constexpr int kMostWidening = 515; // the header stays within 1024 pixels
constexpr int kNarrowestDirectionList = 90;
constexpr int kWindowDirectionListWidth = 260;

TBusReplyKind ReplyKindOf(TBusSearchMode mode) {
    switch (mode) {
    case TBusSearchMode::Route:
        return TBusReplyKind::Route;
    case TBusSearchMode::Destination:
        return TBusReplyKind::Section;
    default:
        return TBusReplyKind::Airport;
    }
}

/// The route number inside a destination search's title: the word between its first and second blank.
QString TitleNumber(const QString& title) {
    return title.section(' ', 1, 1);
}

THistoryDisplay HistoryNames(const TBusTimetableSession& timetable, int direction, bool fresh) {
    THistoryDisplay names{timetable.Names.From, timetable.Names.To, timetable.Names.Section};
    if (timetable.Mode == TBusSearchMode::Destination && direction < static_cast<int>(timetable.Directions.size())) {
        const TBusDirection& section = timetable.Directions[direction];
        if (!fresh)
            names.BusNameTo = section.Name;
        names.BusSectionName = TitleNumber(section.Title);
    }
    return names;
}

QString HeadingOf(const TBusTimetableSession& timetable, int direction) {
    if (timetable.Mode == TBusSearchMode::Destination && direction < static_cast<int>(timetable.Directions.size()))
        return timetable.Directions[direction].Title;
    return timetable.Heading;
}

QString DirectionNameOf(const TBusTimetableSession& timetable, int direction) {
    if (timetable.Mode == TBusSearchMode::Airport)
        return timetable.Names.To;
    return direction < static_cast<int>(timetable.Directions.size()) ? timetable.Directions[direction].Name : QString();
}

} // namespace

int DirectionListWidth(const QStringList& names) {
    int longest = kShortestDirection;
    for (const QString& name : names)
        longest = std::max(longest, Cp932Length(name));
    if (longest <= kShortestDirection)
        return kDirectionListWidth;
    const int steps = (longest - kShortestDirection + 1) / 2;
    return kDirectionListWidth + std::min(kWidthPerTwoBytes * steps, kMostWidening);
}

TBusTimetableView::TBusTimetableView(const TTimetableServices& services, TBusPlace place, QWidget* parent)
    : QWidget(parent), services_(services), place_(place), header_(new QWidget) {
    const bool page = place == TBusPlace::MainPage;
    const TFolders& folders = services.Settings.Folders();
    if (page) {
        files_ = {"BusJikokuhyoH.TXT", "BusJikokuhyoI.TXT", folders.InUserData("timetable_m_bus.html"),
                  folders.InUserData("timetable_m_bus_bottom.html"), folders.InUserData("Error.html")};
    } else {
        files_ = {"BusJikokuhyoResultH.TXT", "BusJikokuhyoResultI.TXT", folders.InProgram("timetable_w_bus.html"),
                  folders.InProgram("timetable_w_bus_bottom.html"), folders.InProgram("Error.html")};
    }
    print_ = Named(new QPushButton(GlyphIcon("print"), page ? QString() : "印刷"), page ? "bbtBPrint" : "bbtBRPrint");
    SetHint(print_, "結果を印刷");
    heading_ = Named(NewPlainLabel({}), page ? "lblBTtData" : "BR_RouteLabel");
    heading_->setFont(UiFont(page ? 12 : 14, true));
    // Company, route and stop stay whole in a narrow pane, on two lines where one is too short.
    heading_->setWordWrap(true);
    directions_ = Named(new QComboBox, page ? "BDistrictComboBox" : "BRDistrictComboBox");
    SetHint(directions_, "方面を指定");
    if (page) {
        // The list is as wide as its longest entry where the page has room for it; narrower only where the page is.
        directions_->setMinimumWidth(kNarrowestDirectionList);
        directions_->setMaximumWidth(kDirectionListWidth);
    } else
        directions_->setMinimumWidth(kWindowDirectionListWidth);
    days_ = new TDayRadios(page ? "B%1RadioButton" : "BR%1RadioButton");
    if (page) {
        for (const TDayKind day : kDayKinds)
            SetHint(days_->Radio(day), WeekPatternOf(day) + "の時刻表を表示");
    }
    tabs_ = Named(new QTabBar, page ? "BDetailTabControl" : "BRDetailTabControl");
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    browser_ = Named(new TTimetableBrowser(services.Settings, "wbrBusTimeTable", "wbrBusResultNote"),
                     page ? "BusSplitter" : "BRSplitter");

    top_ = new QHBoxLayout;
    top_->setSpacing(8);
    top_->addWidget(print_);
    top_->addWidget(heading_, 1);
    auto* conditions = new TDirectionRow(Named(NewPlainLabel("方面"), page ? "BDirectionLabel" : "lblBRDirection"),
                                         directions_, days_);
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(4, 4, 4, 2);
    headerColumn->setSpacing(6);
    headerColumn->addLayout(top_);
    headerColumn->addLayout(conditions);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(tabs_);
    column->addWidget(browser_, 1);

    connect(print_, &QPushButton::clicked, this, Guarded([this] { Print(); }));
    connect(days_, &TDayRadios::DayChosen, this, [this](TDayKind day) { RunGuarded([&] { ChangeDay(day); }); });
    connect(directions_, &QComboBox::activated, this,
            [this](int index) { RunGuarded([&] { ChangeDirection(index); }); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { RunGuarded([&] { ChangeDirection(index); }); });
    connect(&services.Runner, &TRequestRunner::BusyChanged, this, &TBusTimetableView::UpdateEnabled);
    Draw();
}

TBusTimetableView::~TBusTimetableView() = default;

void TBusTimetableView::SetDayOfEmptyPage(TDayKind day) {
    if (!shown_)
        days_->SetDay(day);
}

TTimetableSource TBusTimetableView::PrintSource() const {
    return {TTimetableKind::Bus, files_.Heading, files_.Items};
}

TRunResult TBusTimetableView::Search(const QObject* owner, const TPrepare& prepare, TDayKind day,
                                     const std::optional<TReplayFiles>& replay, int direction) {
    return Fetch(owner, prepare, direction, BusWeekOf(day), replay);
}

TRunResult TBusTimetableView::Fetch(const QObject* owner, const TPrepare& prepare, int direction, const QString& week,
                                    const std::optional<TReplayFiles>& replay) {
    const bool fresh = static_cast<bool>(prepare);
    std::optional<TBusTimetableSession> asked;
    std::unique_ptr<TTrainDoc> reply;
    bool none = false;
    const TRunResult result = services_.Runner.Run(owner, [&](TRun& run) {
        asked = fresh ? prepare(run) : shown_;
        if (!asked)
            return;
        std::optional<THashString> params = BusTimetableParams(run.Session(), *asked, direction, week);
        if (!params) {
            asked.reset();
            return;
        }
        const THistoryDisplay names = HistoryNames(*asked, direction, fresh);
        const TSearchOptions options{.Replay = replay, .NoNavigation = place_ == TBusPlace::Window, .Display = &names};
        try {
            reply = run.Search(std::move(*params), options).Doc;
        } catch (const TError& error) {
            if (QString::fromUtf8(error.what()) != kNoBusFound)
                throw;
            none = true;
            return;
        }
        WriteFiles(*reply, *asked, direction, week);
    });
    if (asked && (result.Succeeded() && (reply || none))) {
        const bool rebuild = fresh || !shown_;
        shown_ = std::move(asked);
        direction_ = direction;
        week_ = week;
        noService_ = none;
        if (reply)
            reply_ = std::move(reply);
        if (rebuild)
            FillDirections();
        outputsWithdrawn_ = false;
    } else if (asked && result.Outcome != TRunOutcome::Succeeded) {
        outputsWithdrawn_ = place_ == TBusPlace::MainPage;
    }
    if (result.Failed() && reply_ && shown_ && !noService_) {
        // The files must stay those of the timetable on the screen.
        RunGuarded([this] { WriteFiles(*reply_, *shown_, direction_, week_); });
    }
    Draw();
    if (result.Failed())
        ShowServerError(result.Error);
    emit SearchEnded(fresh, result);
    return result;
}

void TBusTimetableView::WriteFiles(const TTrainDoc& reply, const TBusTimetableSession& timetable, int direction,
                                   const QString& week) const {
    const TBusReplyKind kind = ReplyKindOf(timetable.Mode);
    const TBusTimetableToText writer(services_.Settings.Folders(), files_.Items, reply, files_.Heading);
    writer.WriteGrid(week, kind);
    writer.WriteHeader(week, kind, DirectionNameOf(timetable, direction), HeadingOf(timetable, direction));
}

void TBusTimetableView::ChangeDay(TDayKind day) {
    if (!shown_ || services_.Runner.IsRequestRunning() || !services_.Online.EnsureOnline()) {
        days_->SetDay(ShownDay());
        return;
    }
    Fetch(days_, {}, direction_, BusWeekOf(day), {});
}

void TBusTimetableView::ChangeDirection(int direction) {
    if (!shown_ || direction == direction_ || direction < 0)
        return;
    if (services_.Runner.IsRequestRunning() || !services_.Online.EnsureOnline()) {
        Draw();
        return;
    }
    Fetch(directions_, {}, direction, week_, {});
}

void TBusTimetableView::FillDirections() {
    const QSignalBlocker quietTabs(tabs_);
    const QSignalBlocker quietList(directions_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    directions_->clear();
    QStringList names;
    if (shown_->Mode == TBusSearchMode::Airport) {
        names << shown_->Names.To;
    } else {
        for (const TBusDirection& direction : shown_->Directions) {
            names << direction.Name;
            tabs_->addTab("方面" + QString::number(tabs_->count() + 1));
        }
    }
    directions_->addItems(names);
    if (place_ == TBusPlace::MainPage)
        directions_->setMaximumWidth(DirectionListWidth(names));
}

void TBusTimetableView::Clear() {
    shown_.reset();
    reply_.reset();
    noService_ = false;
    outputsWithdrawn_ = false;
    {
        const QSignalBlocker quietTabs(tabs_);
        while (tabs_->count() > 0)
            tabs_->removeTab(0);
    }
    directions_->clear();
    Draw();
}

void TBusTimetableView::Draw() {
    {
        const QSignalBlocker quietTabs(tabs_);
        const QSignalBlocker quietList(directions_);
        if (direction_ < tabs_->count())
            tabs_->setCurrentIndex(direction_);
        if (shown_ && shown_->Mode != TBusSearchMode::Airport)
            directions_->setCurrentIndex(direction_);
        else
            directions_->setCurrentIndex(0);
    }
    days_->SetDay(ShownDay());
    tabs_->setVisible(tabs_->count() > 0);
    heading_->setText(shown_ ? HeadingOf(*shown_, direction_) : QString());
    if (!shown_)
        browser_->ShowBlank();
    else if (noService_)
        browser_->ShowNoServicePage(ShownDay(), files_.NoService);
    else
        browser_->ShowTimetable(PrintSource(), files_.Page, files_.Legend);
    UpdateEnabled();
}

void TBusTimetableView::UpdateEnabled() {
    const bool idle = !services_.Runner.IsRequestRunning();
    const bool usable = idle && shown_.has_value();
    print_->setEnabled(idle && CanOutput());
    directions_->setEnabled(usable);
    days_->setEnabled(usable);
    tabs_->setEnabled(usable);
    emit Changed();
}

void TBusTimetableView::Print() {
    if (CanOutput())
        PrintTimetable(services_.Settings, PrintSource(), window());
}

void TBusTimetableView::SaveHtml() {
    if (CanOutput())
        SaveTimetable(services_.Settings.Folders(), PrintSource(),
                      HeadingOf(*shown_, direction_) + "－" + BusWeekText(week_), window());
}

void TBusTimetableView::AddHeaderButton(QWidget* button) {
    top_->addWidget(button);
}

bool TBusTimetableView::IsRunning() const {
    return services_.Runner.IsRunningFor(days_) || services_.Runner.IsRunningFor(directions_) ||
           services_.Runner.IsRunningFor(tabs_);
}

void TBusTimetableView::FocusBrowserDocument() {
    browser_->Page().FocusBrowserDocument();
}

} // namespace norvel
