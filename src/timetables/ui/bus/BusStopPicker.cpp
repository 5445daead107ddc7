// The pages of the bus pickers that ask the server: buses by destination and airport buses.

#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/lists/Grid.h"
#include "server/net/ServerErrors.h"
#include "stations/ui/Fillers.h"
#include "stations/ui/StationEdit.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/bus/BusPickers.h"
#include "timetables/ui/bus/RunButton.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>

namespace norvel {
namespace {

constexpr char kNoDestinations[] = "このバス停の行先情報がありません。";
constexpr char kNoSections[] = "このバス停の方面情報がありません。";
constexpr char kNoAirportBuses[] = "この空港へ、空港からの行先情報がありません。";
constexpr char kAll[] = "すべて";

bool IsNoData(const TRunResult& result) {
    return result.Failed() && result.Error == kNoBusFound;
}

/// Shows a failure of a lookup; "no data" only where `noData` is given.
void ReportLookup(const TRunResult& result, const char* noData) {
    if (IsNoData(result)) {
        if (noData)
            ShowMessageDlg(noData, TMsgType::Information);
    } else if (result.Failed()) {
        ShowServerError(result.Error);
    }
}

QString FareText(const QString& fare) {
    bool number = false;
    const double value = fare.toDouble(&number);
    return number ? QLocale(QLocale::Japanese, QLocale::Japan).toCurrencyString(value, "￥", 0) : fare;
}

} // namespace

// Buses by destination.

TBusStopPicker::TBusStopPicker(TBusPickerContext& context, QWidget* parent)
    : QWidget(parent), context_(context),
      search_(Named(new TRunButton("検索", context.Services.Runner), "BtnEBusStopSearch")),
      grid_(Named(new QTableWidget, "sgdEBusRoute")),
      timetable_(Named(new TRunButton("時刻表 表示", context.Services.Runner), "bbtShowEBTimeTable")),
      lists_(new QWidget) {
    QWidget* input;
    if (context.Place == TBusPlace::MainPage) {
        stopEdit_ = Named(new TStationEdit(context.Services.Stations), "edtEBusStop");
        stopEdit_->OfferBusStops([this] { return company_.Code; });
        SetHint(stopEdit_, "全角（ひらがな・漢字）、半角（ローマ字）で入力");
        input = stopEdit_;
        // Only a stop taken from the candidates may be searched for: any other change of the text takes that back.
        connect(stopEdit_, &QLineEdit::textChanged, this, [this] { search_->SetCanStart(false); });
        stopEdit_->SetTabFinishes(true);
        // Enter or Tab takes the highlighted candidate; without one they do nothing, even on the name of a stop.
        connect(stopEdit_, &TStationEdit::CandidatePicked, this, Guarded([this] { ApplyStopInput(); }));
    } else {
        stopList_ = Named(new QComboBox, "cboEBusStop");
        input = stopList_;
    }
    SetUpGrid(*grid_, {"行先"});
    // The bus window must fit a low screen as well: there the lists give up height first.
    grid_->setMinimumHeight(context.Place == TBusPlace::MainPage ? 120 : 60);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(input, 1);
    row->addWidget(search_);
    // Flush with the company list above, as the route page's tabs are.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(4);
    column->addWidget(NewPlainLabel("バス停名"));
    column->addLayout(row);
    column->addStretch();
    auto* lists = new QVBoxLayout(lists_);
    lists->setContentsMargins({});
    lists->setSpacing(4);
    lists->addWidget(grid_, 1);
    lists->addWidget(timetable_);

    connect(search_, &TRunButton::Start, this, Guarded([this] { SearchDestinations(); }));
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] { DestinationChosen(); });
    // A double click or Enter on a destination shows its timetable.
    connect(grid_, &QAbstractItemView::activated, this, [this] {
        if (timetable_->CanStart())
            timetable_->click();
    });
    connect(timetable_, &TRunButton::Start, this, &TBusStopPicker::TimetableAsked);
    ClearDestinations();
}

QString TBusStopPicker::TypedStop() const {
    return stopEdit_ ? stopEdit_->text() : stopList_->currentText();
}

void TBusStopPicker::ApplyStopInput() {
    if (TypedStop().isEmpty())
        return;
    timetable_->SetCanStart(false);
    search_->SetCanStart(!context_.Services.Stations.BusStops().GetBusStopCode(TypedStop(), company_.Code).isEmpty());
    if (search_->CanStart())
        search_->setFocus();
}

void TBusStopPicker::SetCompany(const TBusCompany& company) {
    const bool changed = company.Code != preparedCompany_;
    company_ = company;
    if (context_.Place == TBusPlace::Window) {
        FillStationBusStopCombo(*stopList_, context_.Services.Stations.Database(), context_.Station, company.Code,
                                TBusSet::Airport);
        stopList_->setEnabled(stopList_->count() > 0);
        search_->SetCanStart(stopList_->count() > 0);
    } else if (changed) {
        stopEdit_->clear();
        search_->SetCanStart(false);
    }
    if (changed || context_.Place == TBusPlace::Window)
        ClearDestinations();
    preparedCompany_ = company.Code;
}

void TBusStopPicker::Reset() {
    preparedCompany_.clear();
    if (stopEdit_)
        stopEdit_->clear();
    ClearDestinations();
}

void TBusStopPicker::FocusInput() {
    if (stopEdit_)
        stopEdit_->setFocus();
    else
        stopList_->setFocus();
}

void TBusStopPicker::ClearDestinations() {
    found_.clear();
    grid_->setRowCount(0);
    timetable_->SetCanStart(false);
}

void TBusStopPicker::SearchDestinations() {
    if (stopEdit_)
        stopEdit_->HideCandidates();
    if (!context_.Services.Online.EnsureOnline())
        return;
    const QString typed = TypedStop();
    std::optional<TFoundBusStop> stop;
    TChoices destinations;
    const TRunResult result = context_.Services.Runner.Run(search_, [&](TRun& run) {
        const TSearchReply lookup = run.Search(BusStopLookupParams(run.Session(), company_.Code, company_.Area, typed));
        stop = FindLookedUpStop(*lookup.Doc, company_.Code, typed);
        if (!stop)
            return;
        const TSearchReply answer = run.Search(BusDestinationParams(run.Session(), company_.Code, stop->Id));
        destinations = DestinationsOf(*answer.Doc);
    });
    if (result.Succeeded() && !stop) {
        ShowMessageDlg(kNoDestinations, TMsgType::Information);
    } else if (result.Succeeded() && !destinations.empty()) {
        ClearDestinations();
        found_ = destinations;
        searched_ = *stop;
        for (const TChoice& destination : destinations)
            AppendGridRow(*grid_, {destination.Name});
        if (found_.size() > 1) {
            grid_->selectRow(0);
            timetable_->setFocus();
        }
    } else if (result.Failed()) {
        if (!IsNoData(result))
            ClearDestinations();
        ReportLookup(result, kNoDestinations);
    }
}

void TBusStopPicker::DestinationChosen() {
    const int row = grid_->currentRow();
    const bool chosen = !grid_->selectedItems().isEmpty() && row >= 0 && row < static_cast<int>(found_.size());
    timetable_->SetCanStart(chosen);
}

std::optional<TBusTimetableSession> TBusStopPicker::Prepare(TRun& run) {
    noSections_ = false;
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(found_.size()))
        return {};
    const QString destination = found_[row].Code;
    std::vector<TBusDirection> sections;
    try {
        const TSearchReply reply =
            run.Search(BusSectionParams(run.Session(), company_.Code, searched_.Id, destination));
        sections = SectionsOf(*reply.Doc, company_.Name, searched_.Name);
    } catch (const TError& error) {
        if (QString::fromUtf8(error.what()) != kNoBusFound)
            throw;
    }
    if (sections.empty()) {
        noSections_ = true;
        return {};
    }
    TBusTimetableSession asked{.Mode = TBusSearchMode::Destination,
                               .Company = company_.Code,
                               .Bus = searched_.Id,
                               .Bus2 = destination,
                               .Directions = sections,
                               .Heading = sections.front().Title};
    asked.Names = {searched_.Name, sections.front().Name, sections.front().Title.section(' ', 1, 1)};
    return asked;
}

void TBusStopPicker::ReportPreparation() {
    if (std::exchange(noSections_, false) && context_.Place == TBusPlace::MainPage)
        ShowMessageDlg(kNoSections, TMsgType::Information);
}

// Airport buses.

TAirportBusPicker::TAirportBusPicker(TBusPickerContext& context, QWidget* parent)
    : QWidget(parent), context_(context), airports_(Named(new QListWidget, "LstAirPortSelect")),
      search_(Named(new TRunButton("検索", context.Services.Runner), "BtnAirPortSearch")),
      ways_(Named(new QTabWidget, "PgcAirPort")), to_{Named(new QComboBox, "cbxAirTiku1"),
                                                      Named(new QTableWidget, "sgdABusToAirPort"),
                                                      {},
                                                      {}},
      from_{Named(new QComboBox, "cbxAirTiku2"), Named(new QTableWidget, "sgdABusToBusStop"), {}, {}},
      timetable_(Named(new TRunButton("時刻表 表示", context.Services.Runner), "bbtShowABTimeTable")),
      lists_(new QWidget) {
    airports_->setMinimumHeight(context.Place == TBusPlace::MainPage ? 120 : 60);
    for (TSide* side : {&to_, &from_}) {
        SetUpGrid(*side->Grid, {side == &to_ ? "乗り場" : "降り場", "料金", "所要時間"});
        side->Grid->horizontalHeader()->setStretchLastSection(false);
        side->Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        side->Grid->setColumnWidth(1, 60);
        side->Grid->setColumnWidth(2, 80);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(4);
        column->addWidget(Labelled("地区で絞込み", side->Districts));
        column->addWidget(NewPlainLabel("バス停を選択"));
        column->addWidget(side->Grid, 1);
        ways_->addTab(page, LoadPicture(side == &to_ ? "tab_to_airport.bmp" : "tab_from_airport.bmp"),
                      side == &to_ ? "空港行き" : "空港発");
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(4);
    column->addWidget(NewPlainLabel("空港選択"));
    column->addWidget(airports_);
    column->addWidget(search_);
    column->addStretch();
    auto* lists = new QVBoxLayout(lists_);
    lists->setContentsMargins({});
    lists->setSpacing(4);
    lists->addWidget(ways_, 1);
    lists->addWidget(timetable_);

    connect(airports_, &QListWidget::itemClicked, this, Guarded([this] {
                search_->SetCanStart(airports_->currentItem() != nullptr);
                if (airports_->currentItem() && airports_->currentItem()->text() != airportName_)
                    search_->click();
            }));
    // Enter on an airport searches it, as a click does.
    connect(airports_, &QAbstractItemView::activated, this, [this] {
        if (search_->isEnabled() && airports_->currentItem())
            search_->click();
    });
    connect(search_, &TRunButton::Start, this, Guarded([this] { SearchAirport(); }));
    connect(to_.Districts, &QComboBox::activated, this, Guarded([this] { DistrictChanged(to_, from_); }));
    connect(from_.Districts, &QComboBox::activated, this, Guarded([this] { DistrictChanged(from_, to_); }));
    connect(ways_, &QTabWidget::currentChanged, this, [this] { UpdateButton(); });
    for (TSide* side : {&to_, &from_}) {
        connect(side->Grid, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButton(); });
        connect(side->Grid, &QAbstractItemView::activated, this, [this] {
            if (timetable_->CanStart())
                timetable_->click();
        });
    }
    connect(timetable_, &TRunButton::Start, this, &TAirportBusPicker::TimetableAsked);
    Forget();
}

void TAirportBusPicker::SetCompany(const TBusCompany& company) {
    company_ = company;
    const int count = FillAirportList(*airports_, context_.Services.Stations.Database(), company.Code,
                                      context_.Place == TBusPlace::Window ? context_.Station : QString());
    search_->SetCanStart(count > 0);
    Forget();
}

void TAirportBusPicker::FocusInput() {
    airports_->setFocus();
}

void TAirportBusPicker::Forget() {
    airportName_.clear();
    airportCode_.clear();
    for (TSide* side : {&to_, &from_}) {
        side->Buses = {};
        side->Shown.clear();
        side->Districts->clear();
        side->Districts->addItem(kAll);
        side->Grid->setRowCount(0);
    }
    ways_->setCurrentIndex(0);
    ways_->setEnabled(false);
    UpdateButton();
}

void TAirportBusPicker::SearchAirport() {
    const QListWidgetItem* item = airports_->currentItem();
    if (!item || item->text() == airportName_ || !context_.Services.Online.EnsureOnline())
        return;
    const QString name = item->text();
    const std::optional<TAirportRecord> record =
        GetAirportRecord(context_.Services.Stations.Database(), company_.Code, name);
    if (!record)
        return;
    std::optional<TAirportBuses> buses;
    const TRunResult result = context_.Services.Runner.Run(search_, [&](TRun& run) {
        const TSearchReply reply =
            run.Search(AirportBusParams(run.Session(), company_.Code, company_.Area, record->AirportCode));
        buses = AirportBusesOf(*reply.Doc);
    });
    if (result.Outcome == TRunOutcome::Cancelled || result.Outcome == TRunOutcome::Refused)
        return;
    // Whatever was shown belongs to another airport now.
    Forget();
    ReportLookup(result, context_.Place == TBusPlace::MainPage ? kNoAirportBuses : nullptr);
    if (!result.Succeeded() || !buses)
        return;
    airportCode_ = record->AirportCode;
    airportName_ = name;
    to_.Buses = buses->ToAirport;
    from_.Buses = buses->FromAirport;
    for (TSide* side : {&to_, &from_}) {
        for (const TChoice& district : side->Buses.Districts)
            side->Districts->addItem(district.Name, district.Code);
        side->Districts->setCurrentIndex(0);
        Filter(*side);
    }
    ways_->setEnabled(true);
    ways_->setCurrentIndex(0);
    UpdateButton();
}

void TAirportBusPicker::Filter(TSide& side) {
    side.Shown = side.Buses.InDistrict(side.Districts->currentData(kCodeRole).toString());
    side.Grid->setRowCount(0);
    for (const TAirportBus& bus : side.Shown) {
        AppendGridRow(*side.Grid, {bus.ShownName, FareText(bus.Fare),
                                   bus.ShortestMinutes.isEmpty() ? QString() : bus.RideTime() + "分"});
        for (int column : {1, 2})
            side.Grid->item(side.Grid->rowCount() - 1, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!side.Shown.empty())
        side.Grid->selectRow(0);
    UpdateButton();
}

void TAirportBusPicker::DistrictChanged(TSide& side, TSide& other) {
    Filter(side);
    if (const int same = other.Districts->findText(side.Districts->currentText()); same >= 0) {
        other.Districts->setCurrentIndex(same);
        Filter(other);
    }
}

void TAirportBusPicker::UpdateButton() {
    const TSide& side = ways_->currentIndex() == 1 ? from_ : to_;
    const int row = side.Grid->currentRow();
    timetable_->SetCanStart(!airportCode_.isEmpty() && !side.Grid->selectedItems().isEmpty() && row >= 0 &&
                            row < static_cast<int>(side.Shown.size()));
}

std::optional<TBusTimetableSession> TAirportBusPicker::Asked() const {
    const bool toAirport = ways_->currentIndex() != 1;
    const TSide& side = toAirport ? to_ : from_;
    const int row = side.Grid->currentRow();
    if (airportCode_.isEmpty() || row < 0 || row >= static_cast<int>(side.Shown.size()))
        return {};
    const QString place = side.Shown[row].ShownName;
    TBusTimetableSession asked{.Mode = TBusSearchMode::Airport,
                               .Bus = side.Shown[row].Stop,
                               .Airport = airportCode_,
                               .Way = toAirport ? "1" : "2"};
    asked.Names = toAirport ? TBusHistoryNames{place, airportName_, {}} : TBusHistoryNames{airportName_, place, {}};
    asked.Heading = asked.Names.From;
    return asked;
}

} // namespace norvel
