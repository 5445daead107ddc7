#include "timetables/ui/bus/BusWindows.h"

#include "controls/Guard.h"
#include "controls/Theme.h"
#include "controls/WindowMemory.h"
#include "foundation/text/CommaText.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/bus/RunButton.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QPushButton>

namespace norvel {
namespace {

constexpr int kLinkFields = 5;
constexpr int kServiceDayStart = 3; // hours before this belong to the day before

} // namespace

TBusResultForm::TBusResultForm(const TTimetableServices& services)
    : services_(services), view_(new TBusTimetableView(services, TBusPlace::Window)) {
    setObjectName("BusResultForm");
    setWindowTitle("時刻表");
    setMinimumSize(500, 400);
    resize(631, 475);
    auto* close = Named(new QPushButton("閉じる"), "sbtClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    view_->AddHeaderButton(close);
    view_->HeaderBar().setObjectName("pnlBRHeader");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(view_, 1);
}

void TBusResultForm::closeEvent(QCloseEvent* event) {
    if (view_->IsRunning() || (FillingNow && FillingNow()))
        services_.Runner.CancelSearch();
    closedByUser_ = true;
    QWidget::closeEvent(event);
}

void TBusResultForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

TBusSearchForm::TBusSearchForm(const TTimetableServices& services, const TCalendar& calendar)
    : services_(services), calendar_(calendar), pickers_(new TBusPickers(services, TBusPlace::Window)) {
    setObjectName("BusSearchForm");
    setWindowTitle("バス時刻表検索");
    setMinimumWidth(380);
    resize(400, 600);
    auto* close = Named(new QPushButton("閉じる"), "CloseButton");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(pickers_, 1);
    column->addWidget(close, 0, Qt::AlignRight);
    connect(pickers_, &TBusPickers::TimetableRequested, this, &TBusSearchForm::ShowTimetable);
    connect(pickers_, &TBusPickers::CompanyChanged, this, &TBusSearchForm::CloseResult);
}

TBusSearchForm::~TBusSearchForm() = default;

bool TBusSearchForm::OpenForStation(const QString& busKey) {
    const QStringList fields = SplitCommaText(busKey);
    if (fields.size() != kLinkFields)
        return false;
    QDate date = QDate::fromString(fields[2], "yyyy/MM/dd");
    if (fields[3].toInt() < kServiceDayStart)
        date = date.addDays(-1);
    day_ = date.isValid() ? calendar_.GetDayKind(date) : TDayKind::Weekday;
    pickers_->LoadCompanies(fields[0], fields[1]);
    showNormal();
    raise();
    activateWindow();
    return true;
}

void TBusSearchForm::CloseResult() {
    if (result_ && result_->isVisible()) {
        result_->close();
        result_->View().Clear();
    }
}

void TBusSearchForm::ShowTimetable(const QObject* button, const TBusTimetableView::TPrepare& prepare) {
    if (!services_.Online.EnsureOnline())
        return;
    if (!result_) {
        result_ = std::make_unique<TBusResultForm>(services_);
        result_->FillingNow = [this] { return pickers_->IsRunning(); };
        PlaceBesideOwner(*result_, *this);
    }
    result_->ClearClosedByUser();
    const TRunResult outcome = result_->View().Search(button, prepare, day_);
    emit FetchEnded();
    const bool shown = outcome.Succeeded() && result_->View().Shown();
    if (shown && pickers_->Mode() == TBusSearchMode::Route)
        pickers_->TimetableShown();
    if (shown && !result_->ClosedByUser()) {
        result_->show();
        result_->raise();
        result_->View().FocusBrowserDocument();
    }
}

void TBusSearchForm::closeEvent(QCloseEvent* event) {
    if (pickers_->IsRunning())
        services_.Runner.CancelSearch();
    QWidget::closeEvent(event);
}

void TBusSearchForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace norvel
