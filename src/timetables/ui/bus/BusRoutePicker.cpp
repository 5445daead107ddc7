// The route-bus page of the bus pickers.

#include "controls/FlatStyle.h"
#include "controls/Guard.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/lists/Grid.h"
#include "stations/ui/Fillers.h"
#include "stations/ui/StationEdit.h"
#include "timetables/ui/Named.h"
#include "timetables/ui/bus/BusPickers.h"
#include "timetables/ui/bus/RunButton.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <array>

namespace norvel {
namespace {

enum TInputTab { kBoardingTab, kAlightingTab, kStationTab, kRouteTab };
constexpr int kNoTimetableStop = 2; ///< a stop kind for which no timetable is offered
constexpr char kAll[] = "すべて";
const QColor kNameColumnColor(220, 230, 231);
constexpr int kDiagramSize = 25;

QWidget* Page(std::initializer_list<QWidget*> parts) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch();
    return page;
}

/// The suite's tabs with half the room beside their captions, so that the four input tabs fit the search column, and
/// a tab row as wide as its pane, so that the tabs share what the column has to spare.
class TNarrowTabStyle : public TFlatStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int natural = TFlatStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? natural / 2 : natural;
    }
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        QRect rect = TFlatStyle::subElementRect(element, option, widget);
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (element == SE_TabWidgetTabBar && frame && frame->shape == QTabBar::RoundedNorth) {
            rect.setWidth(std::max(rect.width(), frame->rect.width() - frame->leftCornerWidgetSize.width() -
                                                     frame->rightCornerWidgetSize.width()));
        }
        return rect;
    }
};

/// Input tabs that share the width of their pane; none is clipped, since the column is as wide as they need.
class TInputTabs : public QTabWidget {
public:
    TInputTabs() {
        // The pane lays out the row of tabs, the row lays out the tabs: both go by the narrow style.
        auto* style = new TNarrowTabStyle;
        style->setParent(this);
        setStyle(style);
        tabBar()->setStyle(style);
        tabBar()->setExpanding(true);
        setUsesScrollButtons(false);
    }
};

/// A stop is no destination of itself: a bus that only ends there takes nobody anywhere. A loop that sets off from the
/// stop and comes back to it stays.
void DropTheStopItself(TBusRouteGrid& routes) {
    std::erase_if(routes, [](const TBusRouteRow& row) { return row.EndsAtTheStop; });
}

TStationEdit* BusEdit(const TStationData& stations, const QString& name) {
    auto* edit = Named(new TStationEdit(stations), name);
    edit->SetTabFinishes(true);
    SetHint(edit, "全角（ひらがな・漢字）、半角（ローマ字）で入力");
    return edit;
}

} // namespace

TBusRoutePicker::TBusRoutePicker(TBusPickerContext& context, QWidget* parent)
    : QWidget(parent), context_(context), tabs_(Named(new TInputTabs, "pgcBus")),
      boarding_(BusEdit(context.Services.Stations, "edtBusStop")),
      destinations_(Named(new QComboBox, "cbxBSDirection")),
      alighting_(BusEdit(context.Services.Stations, "edtDropOff")), origins_(Named(new QComboBox, "cbxStartBusStop")),
      station_(BusEdit(context.Services.Stations, "edtStation")), stationStops_(Named(new QComboBox, "cbxStBusStop")),
      stationDestinations_(Named(new QComboBox, "cbxStDirection")), routes_(Named(new QComboBox, "cbxRoute")),
      routeGrid_(Named(new QTableWidget, "sgdBusRoute")), routeLabel_(Named(NewPlainLabel({}), "lblRouteDetaile")),
      stopGrid_(Named(new QTableWidget, "dgdBusRoute")),
      timetable_(Named(new TRunButton("時刻表 表示", context.Services.Runner), "bbtShowBTimeTable")),
      lists_(new QWidget) {
    const bool page = context.Place == TBusPlace::MainPage;
    const auto company = [this] { return company_.Code; };
    boarding_->OfferBusStops(company);
    alighting_->OfferBusStops(company);
    station_->OfferBusStations();
    // The window's tabs say where the search starts from.
    const QString from = page ? QString() : QString("から");
    tabs_->addTab(Page({Labelled("乗車バス停名を入力", boarding_), Labelled("方面で絞込み", destinations_)}),
                  "乗り場" + from);
    tabs_->addTab(Page({Labelled("降車バス停名を入力", alighting_), Labelled("始発バス停で絞込み", origins_)}),
                  "降り場" + from);
    tabs_->addTab(Page({Labelled(page ? "駅名(一部のみ対応)" : "駅名（一部駅のみ対応）", station_),
                        Labelled(page ? "バス停を選択" : "バス停名を選択", stationStops_),
                        Labelled("方面で絞込み", stationDestinations_)}),
                  "駅の最寄" + from);
    tabs_->addTab(Page({Labelled("系統で絞込み", routes_)}), "系統" + from);
    if (!page) {
        // The window always starts from the station of the route.
        tabs_->setCurrentIndex(kStationTab);
        for (int tab : {kBoardingTab, kAlightingTab, kRouteTab})
            tabs_->setTabVisible(tab, false);
        station_->setObjectName("StNameEdit");
        stationStops_->setObjectName("BusStopComboBox2");
        stationDestinations_->setObjectName("DirectionComboBox2");
        routeGrid_->setObjectName("RouteStringGrid");
        stopGrid_->setObjectName("RouteDrawGrid");
        routeLabel_->setObjectName("RouteLabel");
        timetable_->setObjectName("TimeTableButton");
    }

    SetUpGrid(*routeGrid_, {"系統", "方向", "方面", "会社"});
    routeGrid_->horizontalHeader()->setStretchLastSection(false);
    // A route name that is cut keeps its end, which tells the way of the route.
    routeGrid_->setTextElideMode(Qt::ElideMiddle);
    // The grid lies where the page puts it: its columns follow its own width.
    gridViewport_ = routeGrid_->viewport();
    gridViewport_->installEventFilter(this);
    FitRouteColumns();
    // The route filter's list is as wide as its longest name, whatever the width of the column.
    routes_->view()->setTextElideMode(Qt::ElideNone);
    // The bus window must fit a low screen as well: there the lists give up height first.
    routeGrid_->setMinimumHeight(page ? 90 : 50);
    // A long route name goes on to a second line rather than lose its destination.
    routeLabel_->setWordWrap(true);
    stopGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the stops for the next control, as it leaves every list.
    stopGrid_->setTabKeyNavigation(false);
    stopGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stopGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    stopGrid_->setShowGrid(false);
    stopGrid_->horizontalHeader()->hide();
    stopGrid_->verticalHeader()->hide();
    stopGrid_->verticalHeader()->setDefaultSectionSize(24);
    stopGrid_->horizontalHeader()->setDefaultSectionSize(kDiagramSize);
    stopGrid_->setIconSize({kDiagramSize, 24});
    stopGrid_->setMinimumHeight(page ? 120 : 60);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(tabs_);
    column->addStretch();
    auto* lists = new QVBoxLayout(lists_);
    lists->setContentsMargins({});
    lists->setSpacing(4);
    lists->addWidget(routeGrid_, 1);
    lists->addWidget(routeLabel_);
    lists->addWidget(timetable_);
    lists->addWidget(stopGrid_, 2);

    connect(tabs_, &QTabWidget::currentChanged, this, Guarded([this] { TabChanged(); }));
    // Enter or Tab takes the highlighted candidate; without one they leave the routes as they are.
    connect(boarding_, &TStationEdit::CandidatePicked, this, Guarded([this] { ApplyStopInput(kBoardingTab); }));
    connect(alighting_, &TStationEdit::CandidatePicked, this, Guarded([this] { ApplyStopInput(kAlightingTab); }));
    connect(station_, &TStationEdit::CandidatePicked, this, Guarded([this] { ApplyStopInput(kStationTab); }));
    // A choice in the lists that names no timetable takes the shown one away with it.
    connect(stationStops_, &QComboBox::activated, this, Guarded([this] {
                StationStopChanged();
                ChoiceMade();
            }));
    connect(destinations_, &QComboBox::activated, this, Guarded([this] {
                FilterRoutes(*destinations_, false);
                ChoiceMade();
            }));
    connect(stationDestinations_, &QComboBox::activated, this, Guarded([this] {
                FilterRoutes(*stationDestinations_, false);
                ChoiceMade();
            }));
    connect(origins_, &QComboBox::activated, this, Guarded([this] {
                FilterRoutes(*origins_, true);
                ChoiceMade();
            }));
    connect(routes_, &QComboBox::activated, this, Guarded([this] {
                RouteChanged();
                ChoiceMade();
            }));
    connect(routeGrid_, &QTableWidget::cellClicked, this, [this](int row) {
        RunGuarded([&] {
            stop_ = tabs_->currentIndex() == kRouteTab ? QString() : inputStop_;
            SelectRoute(row);
            ChoiceMade();
        });
    });
    // The highlighted row is the choice, whether the mouse or the arrow keys moved it there.
    connect(routeGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row == previous || row < 0)
            return;
        RunGuarded([&] {
            stop_ = tabs_->currentIndex() == kRouteTab ? QString() : inputStop_;
            SelectRoute(row);
            ChoiceMade();
        });
    });
    connect(stopGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row == previous)
            return;
        StopClicked(row);
        ChoiceMade();
    });
    connect(stopGrid_, &QTableWidget::cellClicked, this, [this](int row) {
        StopClicked(row);
        ChoiceMade();
    });
    // A double click or Enter on a stop shows its timetable; Enter on a route, that of its chosen stop.
    connect(stopGrid_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const int row = index.row();
        StopClicked(row);
        if (route_ && row < static_cast<int>(route_->Stops.Stops.size()) &&
            route_->Stops.Stops[row].Kind != kNoTimetableStop)
            timetable_->click();
    });
    connect(routeGrid_, &QAbstractItemView::activated, this, [this] {
        if (timetable_->CanStart())
            timetable_->click();
    });
    connect(timetable_, &TRunButton::Start, this, [this] {
        askedRoute_ = RouteKey();
        emit TimetableAsked();
    });
    ClearGrids();
}

const TDatabase& TBusRoutePicker::Database() const {
    return context_.Services.Stations.Database();
}

void TBusRoutePicker::SetCompany(const TBusCompany& company) {
    company_ = company;
    work_.clear();
    FillChoices(*routes_, {});
    routes_->addItem(kAll);
    routeChoices_ = ListRouteChoices(Database(), company.Code);
    for (const TRouteChoice& choice : routeChoices_)
        routes_->addItem(choice.IsVariant ? "　" + choice.Name : choice.Name);
    routes_->view()->setMinimumWidth(routes_->view()->sizeHintForColumn(0) + routes_->view()->frameWidth() * 2 +
                                     routes_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (context_.Place == TBusPlace::Window) {
        station_->setText(context_.StationName);
        LoadStationStops();
        return;
    }
    if (tabs_->currentIndex() == kBoardingTab)
        TabChanged();
    else
        tabs_->setCurrentIndex(kBoardingTab);
}

void TBusRoutePicker::Reset() {
    for (TStationEdit* edit : {boarding_, alighting_, station_})
        edit->clear();
    for (QComboBox* box : {destinations_, origins_, stationStops_, stationDestinations_, routes_})
        box->clear();
    work_.clear();
    ClearGrids();
}

void TBusRoutePicker::FocusInput() {
    QWidget* inputs[] = {boarding_, alighting_, station_, routes_};
    inputs[tabs_->currentIndex()]->setFocus();
}

void TBusRoutePicker::TabChanged() {
    ClearGrids();
    work_.clear();
    switch (tabs_->currentIndex()) {
    case kBoardingTab:
    case kAlightingTab: {
        const bool origins = tabs_->currentIndex() == kAlightingTab;
        TStationEdit& edit = origins ? *alighting_ : *boarding_;
        const QString code = context_.Services.Stations.BusStops().GetBusStopCode(edit.text(), company_.Code);
        if (code.isEmpty()) {
            (origins ? origins_ : destinations_)->clear();
            // The arrow keys go on through the tabs while the tab row has the focus.
            if (!tabs_->tabBar()->hasFocus())
                edit.setFocus();
            return;
        }
        LoadStopRoutes(code, origins);
        break;
    }
    case kStationTab:
        LoadStationStops();
        break;
    default:
        RouteChanged();
    }
}

void TBusRoutePicker::ApplyStopInput(int tab) {
    if (tab == kStationTab) {
        LoadStationStops();
        return;
    }
    TStationEdit& edit = tab == kAlightingTab ? *alighting_ : *boarding_;
    const QString code = context_.Services.Stations.BusStops().GetBusStopCode(edit.text(), company_.Code);
    if (!code.isEmpty())
        LoadStopRoutes(code, tab == kAlightingTab);
}

void TBusRoutePicker::LoadStopRoutes(const QString& stop, bool origins) {
    work_ = (origins ? FillBusStopRouteGridWithOrigins(Database(), stop) : FillBusStopRouteGrid(Database(), stop))
                .value_or(TBusRouteGrid());
    if (!origins)
        DropTheStopItself(work_);
    QComboBox& filter = origins ? *origins_ : *destinations_;
    FillFilter(filter, origins);
    if (isVisible() && !tabs_->tabBar()->hasFocus())
        filter.setFocus();
    stop_ = inputStop_ = stop;
    ShowRoutes({}, origins);
    SelectRoute(0);
}

void TBusRoutePicker::LoadStationStops() {
    ClearGrids();
    work_.clear();
    const QString station = context_.Place == TBusPlace::Window && station_->text() == context_.StationName
                                ? context_.Station
                                : context_.Services.Stations.BusStations().GetStationCode(station_->text());
    if (station.isEmpty()) {
        stationStops_->clear();
        stationDestinations_->clear();
        return;
    }
    FillStationBusStopCombo(*stationStops_, Database(), station, company_.Code, TBusSet::Ordinary);
    StationStopChanged();
}

void TBusRoutePicker::StationStopChanged() {
    const QString stop = stationStops_->currentData(kCodeRole).toString();
    work_ = stop.isEmpty() ? TBusRouteGrid() : FillBusStopRouteGrid(Database(), stop).value_or(TBusRouteGrid());
    DropTheStopItself(work_);
    FillFilter(*stationDestinations_, false);
    if (!stop.isEmpty())
        stop_ = inputStop_ = stop;
    ShowRoutes({}, false);
    SelectRoute(0);
}

void TBusRoutePicker::RouteChanged() {
    stop_.clear();
    const int choice = routes_->currentIndex() - 1;
    const QStringList routes =
        choice >= 0 && choice < int(routeChoices_.size()) ? routeChoices_[choice].Routes : QStringList{QString()};
    work_.clear();
    for (const QString& route : routes) {
        const TBusRouteGrid directions =
            FillRouteDirectionGrid(Database(), route, {company_.Code, company_.Name}).value_or(TBusRouteGrid());
        work_.insert(work_.end(), directions.begin(), directions.end());
    }
    ShowRoutes({}, false);
    SelectRoute(0);
}

void TBusRoutePicker::FillFilter(QComboBox& filter, bool origins) {
    QStringList names;
    for (const TBusRouteRow& row : work_) {
        if (row.RouteCode.isEmpty())
            break;
        const QString& name = origins ? row.OriginName : row.DestinationName;
        if (!names.contains(name))
            names << name;
    }
    filter.clear();
    filter.addItem(kAll);
    filter.addItems(names);
}

void TBusRoutePicker::FilterRoutes(QComboBox& filter, bool origins) {
    stop_ = inputStop_;
    ShowRoutes(filter.currentIndex() <= 0 ? QString() : filter.currentText(), origins);
    SelectRoute(0);
}

void TBusRoutePicker::ShowRoutes(const QString& value, bool origins) {
    visible_.clear();
    routeGrid_->setRowCount(0);
    for (int index = 0; index < static_cast<int>(work_.size()); ++index) {
        const TBusRouteRow& row = work_[index];
        if (row.RouteCode.isEmpty())
            break;
        if (!value.isEmpty() && (origins ? row.OriginName : row.DestinationName) != value)
            continue;
        visible_.push_back(index);
        AppendGridRow(*routeGrid_,
                      {row.RouteName, row.Direction == "0" ? "↓" : "↑", row.DestinationName, row.CompanyName});
        routeGrid_->item(routeGrid_->rowCount() - 1, 0)->setToolTip(row.RouteName);
        routeGrid_->item(routeGrid_->rowCount() - 1, 1)->setTextAlignment(Qt::AlignCenter);
    }
    if (!visible_.empty()) {
        // The caller chooses the route; the grid only shows which.
        const QSignalBlocker quiet(routeGrid_);
        routeGrid_->selectRow(0);
    }
    FitRouteColumns();
}

bool TBusRoutePicker::eventFilter(QObject* watched, QEvent* event) {
    // Asks the event's type first: while the grid is taken down, its parts still send events here.
    if (event->type() == QEvent::Resize && watched == gridViewport_)
        FitRouteColumns();
    return QWidget::eventFilter(watched, event);
}

// Each column is as wide as its contents and at least as wide as it starts. Where the grid is too narrow for all, the
// route names keep what the direction and the start of the destinations leave, and the rest scrolls into sight.
void TBusRoutePicker::FitRouteColumns() {
    enum { kRoute, kDirection, kDestination, kCompany };
    constexpr int kStartWidths[] = {50, 35, 90, 70};
    std::array<int, 4> widths{};
    for (int column = kRoute; column <= kCompany; ++column) {
        const int fitted = std::max(static_cast<QAbstractItemView*>(routeGrid_)->sizeHintForColumn(column),
                                    routeGrid_->horizontalHeader()->sectionSizeHint(column));
        widths[column] = std::max(kStartWidths[column], fitted);
    }
    const int room = routeGrid_->viewport()->width();
    const int total = widths[kRoute] + widths[kDirection] + widths[kDestination] + widths[kCompany];
    if (total <= room)
        widths[kDestination] += room - total;
    else {
        widths[kRoute] =
            std::clamp(room - widths[kDirection] - kStartWidths[kDestination], kStartWidths[kRoute], widths[kRoute]);
        widths[kDestination] =
            std::clamp(room - widths[kRoute] - widths[kDirection], kStartWidths[kDestination], widths[kDestination]);
    }
    for (int column = kRoute; column <= kCompany; ++column)
        routeGrid_->setColumnWidth(column, widths[column]);
}

void TBusRoutePicker::SelectRoute(int row) {
    // The stop is chosen here, not by the grid's moves while it is filled.
    const QSignalBlocker quiet(stopGrid_);
    stopGrid_->setRowCount(0);
    stopGrid_->setColumnCount(1);
    route_.reset();
    routeLabel_->clear();
    if (row < 0 || row >= static_cast<int>(visible_.size())) {
        UpdateButton();
        return;
    }
    const TBusRouteRow& chosen = work_[visible_[row]];
    TRouteStopGrid stops = FillRouteStopGrid(Database(), chosen.RouteCode, chosen.Direction).value_or(TRouteStopGrid());
    routeLabel_->setText("[" + chosen.RouteName + "] " + chosen.DestinationName + "方面");
    int columns = 0;
    for (const TRouteStop& stop : stops.Stops) {
        for (int piece = 0; piece < kBusDiagramColumns; ++piece) {
            if (stop.Diagram[piece] != 0)
                columns = std::max(columns, piece + 1);
        }
    }
    stopGrid_->setColumnCount(1 + columns);
    stopGrid_->setRowCount(static_cast<int>(stops.Stops.size()));
    int selected = -1;
    for (int index = 0; index < static_cast<int>(stops.Stops.size()); ++index) {
        const TRouteStop& stop = stops.Stops[index];
        auto* name = new QTableWidgetItem(stop.Name);
        name->setBackground(kNameColumnColor);
        stopGrid_->setItem(index, 0, name);
        for (int piece = 0; piece < columns; ++piece) {
            auto* cell = new QTableWidgetItem;
            if (stop.Diagram[piece] != 0) {
                if (const QPixmap picture = LoadPictureFile(QString("bus_bmp/%1.bmp").arg(stop.Diagram[piece]));
                    !picture.isNull())
                    cell->setData(Qt::DecorationRole, picture);
            }
            stopGrid_->setItem(index, piece + 1, cell);
        }
        if (selected < 0 && stop.Code == stop_)
            selected = index;
    }
    stopGrid_->resizeColumnToContents(0);
    stopGrid_->setColumnWidth(0, std::max(stopGrid_->columnWidth(0) + 10, stops.NameColumnWidth));
    if (selected < 0 && !stops.Stops.empty() && stop_.isEmpty()) {
        stop_ = stops.Stops.front().Code;
        selected = 0;
    }
    route_ = TShownRoute{chosen, std::move(stops)};
    if (selected >= 0) {
        stopGrid_->selectRow(selected);
        // The scroll range follows the new rows only once they are laid out.
        stopGrid_->doItemsLayout();
        stopGrid_->scrollToItem(stopGrid_->item(selected, 0), QAbstractItemView::PositionAtCenter);
    }
    UpdateButton();
}

void TBusRoutePicker::StopClicked(int row) {
    if (!route_ || row < 0 || row >= static_cast<int>(route_->Stops.Stops.size()) ||
        route_->Stops.Stops[row].Code.isEmpty())
        return;
    stop_ = route_->Stops.Stops[row].Code;
    UpdateButton();
}

void TBusRoutePicker::ClearGrids() {
    const QSignalBlocker quietRoutes(routeGrid_);
    const QSignalBlocker quietStops(stopGrid_);
    visible_.clear();
    routeGrid_->setRowCount(0);
    stopGrid_->setRowCount(0);
    route_.reset();
    routeLabel_->clear();
    UpdateButton();
}

void TBusRoutePicker::UpdateButton() {
    bool usable = false;
    if (route_) {
        for (const TRouteStop& stop : route_->Stops.Stops) {
            if (stop.Code == stop_)
                usable = stop.Kind != kNoTimetableStop;
        }
    }
    timetable_->SetCanStart(usable);
}

void TBusRoutePicker::ChoiceMade() {
    if (!timetable_->CanStart() || RouteKey() != askedRoute_)
        emit NothingNamed();
}

QString TBusRoutePicker::RouteKey() const {
    return route_ ? route_->Row.RouteCode + '/' + route_->Row.Direction : QString();
}

std::optional<TBusTimetableSession> TBusRoutePicker::Asked() const {
    if (!route_ || stop_.isEmpty())
        return {};
    const TBusRouteRow& row = route_->Row;
    QString stopName;
    for (const TRouteStop& stop : route_->Stops.Stops) {
        if (stop.Code == stop_)
            stopName = stop.Name;
    }
    TBusTimetableSession asked{.Mode = TBusSearchMode::Route,
                               .Company = row.CompanyCode,
                               .Bus = stop_,
                               .Route = row.RouteCode,
                               .SectionNo = row.Direction,
                               .Heading = row.CompanyName + " [" + row.RouteName + "] " + stopName,
                               .StopName = stopName};
    for (const TChoice& destination :
         ListRouteDestinations(Database(), {row.RouteCode, row.Direction, stop_, row.DestinationCode}))
        asked.Directions.push_back({destination.Code, destination.Name});
    return asked;
}

} // namespace norvel
