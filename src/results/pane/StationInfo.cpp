#include "results/pane/StationInfo.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/CommaText.h"
#include "results/pane/Links.h"
#include "results/route/BoardingPosition.h"
#include "results/route/LegRules.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

QString MakeBusLinkKey(const TStationInfo& info, const TOptional<TDate>& date, QDate pickerDate,
                       const QString& firstHour, const QString& lastHour) {
    const QString day = date ? date->Year + '/' + date->Month + '/' + date->Day : pickerDate.toString("yyyy/MM/dd");
    return JoinQuotedFields({info.Code, info.Name, day, firstHour, lastHour});
}

/// Empty for a link without its date or a direction.
QString MakeTimetableKey(const TTimetableLinkInfo& link) {
    if (!link.Date || link.Directions.IsEmpty())
        return {};
    return JoinCommaText({link.Code, link.Date->WeekPattern, link.Directions.First().Code});
}

/// The notes of a place are its own code, its latitude and its longitude.
void NotePlace(TStationInfo& info, const QStringList& notes, const QString& stationCode) {
    info.PlaceStCode = notes.value(0);
    info.Latitude = notes.value(1);
    info.Longitude = notes.value(2);
    info.PlaceStationCode = stationCode;
}

void SetUnlessEmpty(QString& field, const QString& value) {
    if (!value.isEmpty())
        field = value;
}

} // namespace

bool TStationInfo::IsPlace() const {
    return IsPlaceholderStationCode(Code);
}

void CompleteStationInfo(const TDatabase& database, const TEndpoints& endpoints, const TDistribution& distribution,
                         TStationInfo& info) {
    info.WeatherUrl = GetWeatherLinkUrl(database, endpoints, EncodeLinkValue(info.Code));
    if (!info.WeatherUrl.isEmpty())
        info.WeatherUrl += DistributionQuery(distribution);
    if (!CheckStationHasSpots(database, info.Code))
        info.SpotCode = info.ExitFromKey = info.ExitToKey = QString();
    if (!CheckStationHasBusStops(database, info.Code))
        info.BusKey.clear();
}

TStationInfoCollector::TStationInfoCollector(const TCondition& condition, QDate pickerDate)
    : condition_(condition), pickerDate_(pickerDate) {}

void TStationInfoCollector::AddDeparture(const TLineList& legs, int index, const QString& transferText) {
    const TLine& leg = legs[index];
    const TStationFrom& station = *leg.StationFrom;
    TStationInfo& info = Record(station, station);
    info.TransferText = transferText;
    if (leg.TransferPositionInfo && !leg.TransferPositionInfo->IsEmpty()) {
        info.PositionLeg = index;
        info.PositionText = PositionSummary(*leg.TransferPositionInfo);
    }

    if (station.Code == kStartPlaceCode) {
        if (!station.VirtualNodeNotes.isEmpty())
            NotePlace(info, SplitCommaText(station.VirtualNodeNotes), leg.StationTo->Code);
        return;
    }
    if (station.TimetableLinkInfo)
        info.TimetableKey = MakeTimetableKey(*station.TimetableLinkInfo);
    info.SpotCode = info.Code;
    SetUnlessEmpty(info.ExitFromKey, leg.ExitInfoKeyFrom);
    if (index > 0 && legs[index - 1].StationTo->Code == station.Code)
        SetUnlessEmpty(info.ExitToKey, legs[index - 1].ExitInfoKeyTo);
    NoteBusStops(info, station, station.Time->Hour);
}

void TStationInfoCollector::AddPassBoundary(const TLine& leg, const TCommuterStation& boundary) {
    TStationInfo& info = boundary.IsFrom ? Record(boundary, *leg.StationFrom) : Record(boundary, *leg.StationTo);
    info.SpotCode = info.Code;
    NoteBusStops(info, *leg.StationFrom, {});
}

void TStationInfoCollector::AddArrival(const TLine& lastLeg) {
    const TStationTo& station = *lastLeg.StationTo;
    TStationInfo& info = Record(station, station);
    if (station.Code == kGoalPlaceCode) {
        const QStringList notes = SplitCommaText(station.VirtualNodeNotes);
        if (!station.VirtualNodeNotes.isEmpty() && notes.value(1) != u"0" && notes.value(2) != u"0")
            NotePlace(info, notes, lastLeg.StationFrom->Code);
        return;
    }
    info.SpotCode = info.Code;
    SetUnlessEmpty(info.ExitToKey, lastLeg.ExitInfoKeyTo);
    NoteBusStops(info, station, station.Time->Hour);
}

TStationInfo& TStationInfoCollector::Record(const TStation& station, const TStationPoint& moment) {
    TStationInfo& info = table_[station.Code];
    info.Code = station.Code;
    info.Name = station.StationName;
    info.SearchFromCode = condition_.StationFrom->Code;
    info.SearchToCode = condition_.StationTo->Code;
    info.SearchDate = *condition_.Date;
    if (moment.Date) {
        info.Date = moment.Date;
        info.Time = *moment.Time;
    }
    return info;
}

void TStationInfoCollector::NoteBusStops(TStationInfo& info, const TStationPoint& moment,
                                         const QString& lastHour) const {
    info.BusKey = MakeBusLinkKey(info, moment.Date, pickerDate_, moment.Time->Hour, lastHour);
}

} // namespace norvel
