#include "timetables/ui/bus/BusPickers.h"

#include "controls/Guard.h"
#include "controls/Theme.h"
#include "stations/ui/Fillers.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/bus/RunButton.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>

namespace norvel {

QWidget* Labelled(const QString& caption, QWidget* input) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins({});
    column->setSpacing(2);
    column->addWidget(NewPlainLabel(caption));
    column->addWidget(input);
    return box;
}

TBusPickers::TBusPickers(const TTimetableServices& services, TBusPlace place, QWidget* parent)
    : QWidget(parent), context_{services, place},
      companies_(Named(new QComboBox, place == TBusPlace::MainPage ? "cbxBusCompany" : "cbxBusSearchCompany")),
      pages_(Named(new QStackedWidget, "pgcBusSelect")), lists_(new QStackedWidget),
      route_(Named(new TBusRoutePicker(context_), "TabSheet1")),
      stop_(Named(new TBusStopPicker(context_), "TabSheet2")),
      airport_(Named(new TAirportBusPicker(context_), "TabSheet3")) {
    pages_->addWidget(route_);
    pages_->addWidget(stop_);
    pages_->addWidget(airport_);
    for (auto* page : std::initializer_list<QWidget*>{route_->Lists(), stop_->Lists(), airport_->Lists()})
        lists_->addWidget(page);
    auto* column = new QVBoxLayout(this);
    // In the main window's column the pickers stand alone and keep the inset of the other search panels; the bus
    // window frames them itself.
    column->setContentsMargins(place == TBusPlace::MainPage ? QMargins(6, 6, 6, 6) : QMargins());
    column->setSpacing(4);
    column->addWidget(NewPlainLabel("バス会社名"));
    column->addWidget(companies_);
    column->addWidget(pages_);
    if (place == TBusPlace::Window) {
        pages_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        column->addWidget(lists_, 1);
    } else
        column->addStretch();
    companies_->setEnabled(false);

    connect(companies_, &QComboBox::activated, this, Guarded([this] { ChooseCompany(); }));
    connect(&services.Runner, &TRequestRunner::BusyChanged, this, &TBusPickers::SetBusy);
    connect(route_, &TBusRoutePicker::TimetableAsked, this,
            [this] { emit TimetableRequested(&route_->TimetableButton(), [this](TRun&) { return route_->Asked(); }); });
    connect(route_, &TBusRoutePicker::NothingNamed, this, &TBusPickers::NothingNamed);
    connect(stop_, &TBusStopPicker::TimetableAsked, this, [this] {
        emit TimetableRequested(&stop_->TimetableButton(), [this](TRun& run) { return stop_->Prepare(run); });
        stop_->ReportPreparation();
    });
    connect(airport_, &TAirportBusPicker::TimetableAsked, this, [this] {
        emit TimetableRequested(&airport_->TimetableButton(), [this](TRun&) { return airport_->Asked(); });
    });
}

TBusPickers::~TBusPickers() = default;

void TBusPickers::LoadCompanies(const QString& station, const QString& stationName) {
    context_.Station = station;
    context_.StationName = stationName;
    route_->Reset();
    stop_->Reset();
    const TDatabase& database = context_.Services.Stations.Database();
    if (context_.Place == TBusPlace::Window)
        FillStationBusCompanyCombo(*companies_, database, station);
    else
        FillBusCompanyCombo(*companies_, database);
    companies_->setEnabled(companies_->count() > 0);
    if (companies_->count() > 0) {
        companies_->setCurrentIndex(0);
        ChooseCompany();
    }
}

bool TBusPickers::HasCompanies() const {
    return companies_->count() > 0;
}

void TBusPickers::SelectCompany(const QString& code, TBusSearchMode mode) {
    int index = code.isEmpty() ? -1 : companies_->findData(code, kCodeRole);
    if (index < 0 && Mode() != mode) {
        for (int item = 0; item < companies_->count() && index < 0; ++item) {
            if (BusModeOfKind(companies_->itemData(item, kBusKindRole).toString()) == mode)
                index = item;
        }
    }
    if (index < 0 || index == companies_->currentIndex())
        return;
    companies_->setCurrentIndex(index);
    ChooseCompany();
}

TBusCompany TBusPickers::Company() const {
    return {companies_->currentData(kCodeRole).toString(), companies_->currentText(),
            companies_->currentData(kBusKindRole).toString(), companies_->currentData(kBusAreaRole).toString()};
}

std::optional<TBusSearchMode> TBusPickers::Mode() const {
    return HasCompanies() ? BusModeOfKind(Company().Kind) : std::nullopt;
}

TRunButton* TBusPickers::TimetableButton() const {
    switch (Mode().value_or(TBusSearchMode::Route)) {
    case TBusSearchMode::Destination:
        return &stop_->TimetableButton();
    case TBusSearchMode::Airport:
        return &airport_->TimetableButton();
    default:
        return &route_->TimetableButton();
    }
}

void TBusPickers::AskTimetable() {
    if (Mode() && TimetableButton()->isEnabled())
        TimetableButton()->click();
}

void TBusPickers::FocusInput() {
    switch (Mode().value_or(TBusSearchMode::Route)) {
    case TBusSearchMode::Destination:
        return stop_->FocusInput();
    case TBusSearchMode::Airport:
        return airport_->FocusInput();
    default:
        return route_->FocusInput();
    }
}

bool TBusPickers::IsRunning() const {
    const TRequestRunner& runner = context_.Services.Runner;
    for (const QObject* button : std::initializer_list<const QObject*>{
             &route_->TimetableButton(), &stop_->TimetableButton(), &airport_->TimetableButton(),
             findChild<TRunButton*>("BtnEBusStopSearch"), findChild<TRunButton*>("BtnAirPortSearch")}) {
        if (runner.IsRunningFor(button))
            return true;
    }
    return false;
}

void TBusPickers::ChooseCompany() {
    const TBusCompany company = Company();
    const std::optional<TBusSearchMode> mode = BusModeOfKind(company.Kind);
    if (!mode)
        return;
    for (QStackedWidget* stack : {pages_, lists_}) {
        stack->setCurrentIndex(static_cast<int>(*mode));
        // Only the page shown decides how much room the stack asks for.
        for (int index = 0; index < stack->count(); ++index) {
            const QSizePolicy::Policy policy =
                index == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            stack->widget(index)->setSizePolicy(policy, policy);
        }
    }
    switch (*mode) {
    case TBusSearchMode::Route:
        route_->SetCompany(company);
        break;
    case TBusSearchMode::Destination:
        stop_->SetCompany(company);
        break;
    case TBusSearchMode::Airport:
        airport_->SetCompany(company);
        break;
    }
    if (isVisible())
        FocusInput();
    emit CompanyChanged();
}

void TBusPickers::TimetableShown() {
    if (Mode())
        TimetableButton()->SetCanStart(false);
}

void TBusPickers::SetBusy(bool busy) {
    if (!busy) {
        for (const QPointer<QWidget>& input : std::exchange(disabled_, {})) {
            if (input)
                input->setEnabled(true);
        }
        return;
    }
    for (QWidget* root : {static_cast<QWidget*>(this), static_cast<QWidget*>(lists_)}) {
        for (QWidget* input : root->findChildren<QWidget*>()) {
            const bool isInput = qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input) ||
                                 qobject_cast<QAbstractItemView*>(input) || qobject_cast<QTabBar*>(input);
            if (isInput && input->isEnabled() && !disabled_.contains(input)) {
                input->setEnabled(false);
                disabled_ << input;
            }
        }
    }
}

} // namespace norvel
