#include "stations/ui/Fillers.h"

#include "stations/queries/LandmarkQueries.h"
#include "stations/queries/LinkQueries.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {
namespace {

void FillCompanies(QComboBox& box, const TBusCompanies& companies) {
    const QSignalBlocker blocker(box);
    box.clear();
    for (const TBusCompany& company : companies) {
        box.addItem(company.Name, company.Code);
        box.setItemData(box.count() - 1, company.Kind, kBusKindRole);
        box.setItemData(box.count() - 1, company.Area, kBusAreaRole);
    }
    box.setCurrentIndex(0);
}

} // namespace

void FillChoices(QComboBox& box, const TChoices& choices) {
    const QSignalBlocker blocker(box);
    box.clear();
    for (const TChoice& choice : choices)
        box.addItem(choice.Name, choice.Code);
    box.setCurrentIndex(0);
}

void FillChoices(QListWidget& list, const TChoices& choices) {
    const QSignalBlocker blocker(list);
    list.clear();
    for (const TChoice& choice : choices) {
        list.addItem(choice.Name);
        list.item(list.count() - 1)->setData(kCodeRole, choice.Code);
    }
    list.setCurrentRow(0);
}

int FillStationLineList(QComboBox& box, const TDatabase& database, const QString& station) {
    FillChoices(box, ListStationLines(database, station));
    return box.count();
}

int FillStationLineList(QListWidget& list, const TDatabase& database, const QString& station) {
    FillChoices(list, ListStationLines(database, station));
    return list.count();
}

QString FillTimetableDirectionCombo(QComboBox& box, const TDatabase& database, const QString& station,
                                    const QString& line) {
    const TTimetableDirections found = ListTimetableDirections(database, station, line);
    if (!found.Directions.empty())
        FillChoices(box, found.Directions);
    return found.LineStationCode;
}

void FillAirlineCombo(QComboBox& box, const TDatabase& database) {
    FillChoices(box, ListAirlines(database));
}

void FillRegisteredStationList(QListWidget& list, const TDatabase& database) {
    TChoices choices;
    for (const TRegisteredStation& station : ListRegisteredStations(database))
        choices.push_back({station.Code, station.Caption()});
    FillChoices(list, choices);
}

void FillBusCompanyCombo(QComboBox& box, const TDatabase& database) {
    FillCompanies(box, ListBusCompanies(database));
}

bool FillStationBusCompanyCombo(QComboBox& box, const TDatabase& database, const QString& station) {
    const auto companies = ListStationBusCompanies(database, station);
    FillCompanies(box, companies.value_or(TBusCompanies()));
    return companies.has_value();
}

bool FillStationBusStopCombo(QComboBox& box, const TDatabase& database, const QString& station, const QString& company,
                             TBusSet set) {
    const auto stops = ListStationBusStops(database, station, company, set);
    FillChoices(box, stops.value_or(TChoices()));
    return stops.has_value();
}

bool FillAirportRouteCombo(QComboBox& box, const TDatabase& database, const QString& company) {
    const auto routes = ListCompanyRoutes(database, company);
    TChoices choices = routes.value_or(TChoices());
    choices.insert(choices.begin(), TChoice{{}, "すべて"});
    FillChoices(box, choices);
    return routes.has_value();
}

int FillAirportList(QListWidget& list, const TDatabase& database, const QString& company, const QString& station) {
    const auto stops = ListAirportStops(database, company, station);
    FillChoices(list, stops.value_or(TChoices()));
    return stops ? list.count() : -1;
}

int FillLandmarkGrid(QTableWidget& grid, const TStationData& data, const QString& date, TLandmarkLayout layout) {
    const QSignalBlocker blocker(grid);
    grid.setRowCount(0);
    const auto landmarks = ListLandmarks(data.Database(), date);
    if (!landmarks)
        return -1;

    const auto shown = landmarks->empty() && SampleLandmarkBelongs(data.Database())
                           ? std::vector{SampleLandmarkRow(data.Stations())}
                           : *landmarks;
    grid.setColumnCount(layout == TLandmarkLayout::Numbered ? 3 : 2);
    for (const TLandmarkRow& landmark : shown) {
        const int row = grid.rowCount();
        grid.insertRow(row);
        QStringList cells{landmark.Name, landmark.Access};
        if (layout == TLandmarkLayout::Numbered)
            cells.prepend(QString::number(std::ssize(shown) - row));
        for (int column = 0; column < cells.size(); ++column) {
            grid.setItem(row, column, new QTableWidgetItem(cells[column]));
            grid.item(row, column)->setData(kCodeRole, landmark.Id);
        }
    }
    grid.setCurrentCell(0, 0);
    return static_cast<int>(landmarks->size());
}

} // namespace norvel
