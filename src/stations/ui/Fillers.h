#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>

#include "controls/lists/Delegates.h"
#include "stations/StationData.h"
#include "stations/queries/BusQueries.h"

// Put the result of a query into a list. Each item carries its code under kCodeRole (QComboBox::currentData),
// the first item ends up selected, and the list emits no signal while it is filled.

namespace norvel {

/// On the items of a bus company list.
inline constexpr int kBusKindRole = Qt::UserRole + 2;
inline constexpr int kBusAreaRole = Qt::UserRole + 3;

void FillChoices(QComboBox& box, const TChoices& choices);
void FillChoices(QListWidget& list, const TChoices& choices);

/// Returns the number of lines.
int FillStationLineList(QComboBox& box, const TDatabase& database, const QString& station);
int FillStationLineList(QListWidget& list, const TDatabase& database, const QString& station);
/// Returns the line-station code; empty, with the box left as it was, when the line has no direction there.
QString FillTimetableDirectionCombo(QComboBox& box, const TDatabase& database, const QString& station,
                                    const QString& line);
void FillAirlineCombo(QComboBox& box, const TDatabase& database);
void FillRegisteredStationList(QListWidget& list, const TDatabase& database);

void FillBusCompanyCombo(QComboBox& box, const TDatabase& database);
/// These three give false on failure.
bool FillStationBusCompanyCombo(QComboBox& box, const TDatabase& database, const QString& station);
bool FillStationBusStopCombo(QComboBox& box, const TDatabase& database, const QString& station, const QString& company,
                             TBusSet set);
/// "すべて", without a code, and then the company's routes.
bool FillAirportRouteCombo(QComboBox& box, const TDatabase& database, const QString& company);
/// Returns the number of stops, -1 on failure. `station` may be empty.
int FillAirportList(QListWidget& list, const TDatabase& database, const QString& company, const QString& station);

/// Whether a landmark grid begins with a number column, before name and access.
enum class TLandmarkLayout { Numbered, Compact };
/// The cells carry the landmark's id. Returns the number of landmarks: 0 when the sample is shown, -1 on failure.
int FillLandmarkGrid(QTableWidget& grid, const TStationData& data, const QString& date, TLandmarkLayout layout);

} // namespace norvel
