#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/settings/Endpoints.h"
#include "results/ResultContext.h"

#include <QDate>
#include <QHash>

namespace norvel {

class TDatabase;

/// All that the side bar's links need about one station of the shown route.
struct TStationInfo {
    QString Code; ///< "10900" and "10901" are a start and a goal that are no station
    QString Name;

    QString SearchFromCode;
    QString SearchToCode;
    TDate SearchDate;
    TOptional<TDate> Date; ///< when the route is at this station
    TTime Time;

    // Of a place only.
    QString PlaceStationCode; ///< the station that the route connects it with
    QString Latitude;
    QString Longitude;
    QString PlaceStCode; ///< its own code

    std::optional<int> PositionLeg; ///< the leg whose boarding position the station shows
    QString PositionText;
    QString SpotCode; ///< the code, when there are gourmet and exit pages for it
    QString WeatherUrl;
    QString ExitFromKey;
    QString ExitToKey;
    QString BusKey;       ///< quoted comma text: code, name, date, hour, hour
    QString TimetableKey; ///< "link code,week pattern,direction code"
    QString TransferText;

    bool IsPlace() const;
};

/// One record per station code; of a station that occurs twice, the later row overwrites what it has.
using TStationInfoTable = QHash<QString, TStationInfo>;

/// Adds what only the local tables know: sets WeatherUrl, and empties the spot, exit and bus keys of a station that
/// has no such pages. It costs several queries, so it is done when a station is shown, not for the whole route.
void CompleteStationInfo(const TDatabase& database, const TEndpoints& endpoints, const TDistribution& distribution,
                         TStationInfo& info);

/// Gathers what a route tells about its station rows, top to bottom.
class TStationInfoCollector {
public:
    /// `pickerDate` stands in for a date that the reply lacks.
    TStationInfoCollector(const TCondition& condition, QDate pickerDate);

    void AddDeparture(const TLineList& legs, int index, const QString& transferText);
    void AddPassBoundary(const TLine& leg, const TCommuterStation& boundary);
    void AddArrival(const TLine& lastLeg);

    const TStationInfoTable& Table() const { return table_; }

private:
    TStationInfo& Record(const TStation& station, const TStationPoint& moment);
    void NoteBusStops(TStationInfo& info, const TStationPoint& moment, const QString& lastHour) const;

    const TCondition& condition_;
    QDate pickerDate_;
    TStationInfoTable table_;
};

} // namespace norvel
