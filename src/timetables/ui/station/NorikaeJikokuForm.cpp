#include "timetables/ui/station/NorikaeJikokuForm.h"

#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/WindowMemory.h"
#include "results/timetable/DayKinds.h"
#include "results/timetable/TimetableToText.h"
#include "stations/queries/StationQueries.h"
#include "stations/ui/Fillers.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/station/StationTimetableView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kRequestVersion[] = "100";
constexpr QSize kMinimumSize{500, 400};
constexpr QSize kOpeningSize{640, 550};

} // namespace

TNorikaeJikokuForm::TNorikaeJikokuForm(const TTimetableServices& services, const QWidget* owner)
    : services_(services), owner_(owner), header_(Named(NewPlainLabel({}), "NJHeaderLabel")),
      directions_(Named(new QComboBox, "NJDirectionComboBox")), days_(new TDayRadios("NJ%1Radio")),
      ticker_(Named(new QPushButton(GlyphIcon("departure_board"), "電光掲示板起動"), "NJResultTickerSBtn")),
      print_(Named(new QPushButton(GlyphIcon("print"), "印刷"), "NJResultPrintSBtn")),
      view_(new TStationTimetableView(services, TTimetableOwner::Window)) {
    setObjectName("NorikaeJikokuForm");
    setWindowTitle("時刻表");
    setMinimumSize(kMinimumSize);
    LayOut();
    UpdateControls();
    connect(directions_, &QComboBox::activated, this, &TNorikaeJikokuForm::ChangeDirection);
    connect(days_, &TDayRadios::DayChosen, this, &TNorikaeJikokuForm::ChangeDay);
    connect(ticker_, &QPushButton::clicked, this, Guarded([this] { view_->RunTicker(); }));
    connect(print_, &QPushButton::clicked, this, Guarded([this] { view_->Print(); }));
    connect(view_, &TStationTimetableView::DepartureChosen, this, &TNorikaeJikokuForm::DepartureChosen);
    connect(view_, &TStationTimetableView::Changed, this, &TNorikaeJikokuForm::UpdateControls);
    connect(&services.Runner, &TRequestRunner::BusyChanged, this, &TNorikaeJikokuForm::UpdateControls);
}

void TNorikaeJikokuForm::LayOut() {
    header_->setFont(UiFont(14, true));
    SetTextColor(header_, Qt::white);
    auto* closeButton = Named(new QPushButton("閉じる"), "CloseButton");
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* strip = Named(new QWidget, "NorikaeJikokuHeader");
    SetBackColor(strip, kDeepAccentColor);
    auto* head = new QHBoxLayout(strip);
    head->setContentsMargins(10, 6, 6, 6);
    head->addWidget(header_, 1);
    head->addWidget(closeButton);

    directions_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    directions_->setMinimumWidth(180);
    auto* conditions = new QHBoxLayout;
    conditions->setSpacing(8);
    conditions->addWidget(NewPlainLabel("方面"));
    conditions->addWidget(directions_);
    conditions->addWidget(days_);
    conditions->addStretch();
    view_->AddCornerButton(ticker_);
    view_->AddCornerButton(print_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(6, 8, 6, 6);
    body->setSpacing(8);
    body->addLayout(conditions);
    body->addWidget(view_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(strip);
    column->addLayout(body, 1);
}

bool TNorikaeJikokuForm::OpenForStation(const QStringList& parameters) {
    const TTimetableQuery query{parameters.value(0), parameters.value(2)};
    if (services_.Runner.IsRequestRunning() || query.DirectionCode.isEmpty())
        return false;
    view_->Clear();
    header_->clear();
    services_.Settings.Update([&](TSettings& settings) { settings.Notation = parameters.value(3) == "1"; });
    FillChoices(*directions_, ListLineStationDirections(services_.Stations.Database(), query.LineStationCode));
    directions_->setCurrentIndex(directions_->findData(query.DirectionCode));
    days_->SetDay(ParseDayKind(parameters.value(1)));
    if (!FetchWithRetry(query).Succeeded()) {
        close();
        return false;
    }
    if (isVisible()) {
        showNormal();
        resize(kOpeningSize);
    } else {
        // Placed before it is shown, so that the desktop takes the place as given.
        setWindowState(Qt::WindowNoState);
        resize(kOpeningSize);
        if (owner_)
            PlaceBesideOwner(*this, *owner_);
        show();
    }
    raise();
    activateWindow();
    view_->FocusBrowserDocument();
    return true;
}

TRunResult TNorikaeJikokuForm::FetchWithRetry(const TTimetableQuery& query) {
    const TTimetableFetch how{
        .Search = {.NoNavigation = true}, .CheckStatus = false, .ExtraParams = {{"V", kRequestVersion}}};
    const TRunResult result = services_.Runner.RunWithRetry(
        this, [&](TRun& run) { view_->Show(FetchStationTimetable(run, query, how), days_->Day()); },
        [](const QString& failure) {
            if (failure == kTraindocError)
                ShowMessageDlg(kUnreadableTimetableMessage, TMsgType::Error);
            return failure != kTraindocError && ShowServerError(failure, true) == TModalResult::Retry;
        });
    emit FetchEnded();
    return result;
}

void TNorikaeJikokuForm::ChangeDirection() {
    const TStationTimetable* shown = view_->Timetable();
    const QString direction = directions_->currentData().toString();
    if (shown && direction != shown->Query.DirectionCode && services_.Online.EnsureOnline()) {
        const TRunResult result = FetchWithRetry({shown->Query.LineStationCode, direction});
        if (result.Failed() && result.Error != kTraindocError)
            close();
        view_->FocusBrowserDocument();
    }
    SelectShownDirection();
}

void TNorikaeJikokuForm::SelectShownDirection() {
    if (const TStationTimetable* shown = view_->Timetable())
        directions_->setCurrentIndex(directions_->findData(shown->Query.DirectionCode));
}

void TNorikaeJikokuForm::ChangeDay(TDayKind day) {
    if (!services_.Online.EnsureOnline())
        return days_->SetDay(view_->ShownDayKind());
    try {
        view_->ShowDay(day);
    } catch (const TError& error) {
        if (error.Message() != kTraindocError) {
            close();
            return;
        }
        // A day that the timetable held cannot be shown: the day shown before stays.
        ShowMessageDlg(kUnreadableTimetableMessage, TMsgType::Error);
        days_->SetDay(view_->ShownDayKind());
    }
}

void TNorikaeJikokuForm::UpdateControls() {
    const bool idle = !services_.Runner.IsRequestRunning();
    directions_->setEnabled(idle && view_->Timetable());
    days_->setEnabled(idle && view_->Timetable());
    ticker_->setEnabled(idle && view_->HasDepartures());
    print_->setEnabled(idle && view_->HasDepartures());
    if (view_->HasDepartures())
        header_->setText(PlaceNameOf(view_->Info()) + " " + view_->Info().Line->LineName);
}

void TNorikaeJikokuForm::closeEvent(QCloseEvent* event) {
    if (services_.Runner.IsRunningFor(this))
        services_.Runner.CancelSearch();
    QWidget::closeEvent(event);
}

void TNorikaeJikokuForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace norvel
