#pragma once

#include "stations/queries/BusQueries.h"
#include "timetables/ui/bus/BusTimetableView.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
#include <QStackedWidget>
class QTabWidget;
class QTableWidget;

namespace norvel {

class TRunButton;
class TStationEdit;

/// An input under its caption, as the pickers lay them out.
QWidget* Labelled(const QString& caption, QWidget* input);

/// What the pickers of one place have in common.
struct TBusPickerContext {
    TTimetableServices Services;
    TBusPlace Place;
    /// The station of a bus window, whose stops alone are offered.
    QString Station = {};
    QString StationName = {};
};

/// Route buses: a stop found by its name, as alighting stop, near a station or by route; then a route and, on its
/// diagram, the boarding stop. The bus windows show only the station's tab.
class TBusRoutePicker : public QWidget {
    Q_OBJECT

public:
    explicit TBusRoutePicker(TBusPickerContext& context, QWidget* parent = nullptr);

    void SetCompany(const TBusCompany& company);
    /// The timetable that the button asks for; nothing without a route and a stop.
    std::optional<TBusTimetableSession> Asked() const;
    TRunButton& TimetableButton() const { return *timetable_; }
    /// The lists below the inputs, with the timetable button; the page places them.
    QWidget* Lists() const { return lists_; }
    void FocusInput();
    /// Empties the inputs, as before new local data.
    void Reset();

signals:
    void TimetableAsked();
    /// The inputs have changed so that they name no timetable, or another route than the one last asked for.
    void NothingNamed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TShownRoute {
        TBusRouteRow Row;
        TRouteStopGrid Stops;
    };

    const TDatabase& Database() const;
    void TabChanged();
    void ApplyStopInput(int tab);
    void LoadStopRoutes(const QString& stop, bool origins);
    void LoadStationStops();
    void StationStopChanged();
    void RouteChanged();
    void FillFilter(QComboBox& filter, bool origins);
    void FilterRoutes(QComboBox& filter, bool origins);
    void ShowRoutes(const QString& value, bool origins);
    void SelectRoute(int row);
    void StopClicked(int row);
    void ClearGrids();
    void UpdateButton();
    /// After a choice of the user in the lists: tells when it names no timetable, or that of another route.
    void ChoiceMade();
    /// The route and direction of the shown stop list; empty without one.
    QString RouteKey() const;
    void FitRouteColumns();

    TBusPickerContext& context_;
    TBusCompany company_;
    TRouteChoices routeChoices_; ///< the items of the route filter after "すべて"
    TBusRouteGrid work_;
    std::vector<int> visible_;
    std::optional<TShownRoute> route_;
    QString stop_;       ///< the boarding stop
    QString inputStop_;  ///< the stop of the active tab's input
    QString askedRoute_; ///< the RouteKey of the timetable last asked for

    QTabWidget* tabs_;
    TStationEdit* boarding_;
    QComboBox* destinations_;
    TStationEdit* alighting_;
    QComboBox* origins_;
    TStationEdit* station_;
    QComboBox* stationStops_;
    QComboBox* stationDestinations_;
    QComboBox* routes_;
    QTableWidget* routeGrid_;
    QObject* gridViewport_ = nullptr; ///< whose size the columns follow
    QLabel* routeLabel_;
    QTableWidget* stopGrid_;
    TRunButton* timetable_;
    QWidget* lists_;
};

/// Buses found by asking the server: a stop, typed or near the station, and one of its destinations.
class TBusStopPicker : public QWidget {
    Q_OBJECT

public:
    explicit TBusStopPicker(TBusPickerContext& context, QWidget* parent = nullptr);

    /// Keeps the stop and its destinations while the same company stays chosen.
    void SetCompany(const TBusCompany& company);
    /// Asks for the sections of the chosen destination inside the run.
    std::optional<TBusTimetableSession> Prepare(TRun& run);
    /// Tells the user when the last Prepare found no section.
    void ReportPreparation();
    TRunButton& TimetableButton() const { return *timetable_; }
    /// The lists below the inputs, with the timetable button; the page places them.
    QWidget* Lists() const { return lists_; }
    void FocusInput();
    void Reset();

signals:
    void TimetableAsked();

private:
    QString TypedStop() const;
    /// A stop taken from the candidates: the search may start when the stop lists know its name.
    void ApplyStopInput();
    void SearchDestinations();
    void ClearDestinations();
    void DestinationChosen();

    TBusPickerContext& context_;
    TBusCompany company_;
    QString preparedCompany_;
    TFoundBusStop searched_;
    TChoices found_;
    bool noSections_ = false;

    TStationEdit* stopEdit_ = nullptr;
    QComboBox* stopList_ = nullptr;
    TRunButton* search_;
    QTableWidget* grid_;
    TRunButton* timetable_;
    QWidget* lists_;
};

/// Buses to and from an airport, by district.
class TAirportBusPicker : public QWidget {
    Q_OBJECT

public:
    explicit TAirportBusPicker(TBusPickerContext& context, QWidget* parent = nullptr);

    /// Forgets the airport searched before.
    void SetCompany(const TBusCompany& company);
    std::optional<TBusTimetableSession> Asked() const;
    TRunButton& TimetableButton() const { return *timetable_; }
    /// The lists below the inputs, with the timetable button; the page places them.
    QWidget* Lists() const { return lists_; }
    void FocusInput();

signals:
    void TimetableAsked();

private:
    struct TSide {
        QComboBox* Districts;
        QTableWidget* Grid;
        TAirportSide Buses;
        std::vector<TAirportBus> Shown;
    };

    void SearchAirport();
    void Forget();
    void Filter(TSide& side);
    void DistrictChanged(TSide& side, TSide& other);
    void UpdateButton();

    TBusPickerContext& context_;
    TBusCompany company_;
    QString airportCode_;
    QString airportName_;

    QListWidget* airports_;
    TRunButton* search_;
    QTabWidget* ways_;
    TSide to_;
    TSide from_;
    TRunButton* timetable_;
    QWidget* lists_;
};

/// The bus company and the page of its kind. The main window's bus page and the bus search window both use it.
class TBusPickers : public QWidget {
    Q_OBJECT

public:
    TBusPickers(const TTimetableServices& services, TBusPlace place, QWidget* parent = nullptr);
    ~TBusPickers() override;

    /// Offers the companies of a station (bus windows) or all of them (main window).
    void LoadCompanies(const QString& station = {}, const QString& stationName = {});
    bool HasCompanies() const;
    /// Chooses the company of a timetable that is shown again; when it is not listed (the history keeps no company
    /// of an airport bus), the first company of its mode, unless the chosen one has that mode.
    void SelectCompany(const QString& code, TBusSearchMode mode);
    std::optional<TBusSearchMode> Mode() const;
    /// The lists of the page shown, under the inputs or beside them.
    QWidget* Lists() const { return lists_; }
    /// The timetable button of the page shown.
    TRunButton* TimetableButton() const;
    /// Presses it, as Enter or a menu does.
    void AskTimetable();
    void FocusInput();
    /// Whether a request of these pickers runs now.
    bool IsRunning() const;

signals:
    /// A timetable button was pressed: `button` owns the run, `prepare` gives what to ask for.
    void TimetableRequested(const QObject* button, const norvel::TBusTimetableView::TPrepare& prepare);
    void CompanyChanged();
    /// A choice in the route lists names no timetable.
    void NothingNamed();

public slots:
    /// The timetable of the page's button is shown now; another choice asks again.
    void TimetableShown();

private:
    void ChooseCompany();
    void SetBusy(bool busy);
    TBusCompany Company() const;

    TBusPickerContext context_;
    QComboBox* companies_;
    QStackedWidget* pages_;
    QStackedWidget* lists_;
    TBusRoutePicker* route_;
    TBusStopPicker* stop_;
    TAirportBusPicker* airport_;
    QList<QPointer<QWidget>> disabled_; ///< the inputs that a running request has disabled
};

} // namespace norvel
