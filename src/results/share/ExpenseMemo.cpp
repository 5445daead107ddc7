#include "results/share/ExpenseMemo.h"

#include "foundation/text/Numbers.h"
#include "results/route/LegRules.h"
#include "results/route/RouteTexts.h"
#include "stations/db/ExpenseLock.h"
#include "stations/queries/ExpenseWriter.h"

namespace norvel {
namespace {

qint64 Amount(const QString& fare) {
    return fare.isEmpty() ? 0 : RequireInt(fare);
}

TAccessLeg AccessLeg(const TLine& leg) {
    return {leg.StationFrom->StationName + '-' + leg.StationTo->StationName, ParseIntOr(leg.Fare, 0)};
}

QString FourDigitTime(const TStationPoint& point) {
    return TimeText(*point.Time).remove(':');
}

TExpenseRoute ToExpenseRoute(const TRoute& route) {
    const TLineList& legs = *route.LineList;
    const TStationPoint& start = *legs.First().StationFrom;
    const TStationPoint& goal = *legs.Last().StationTo;

    TExpenseRoute row;
    row.DepartureTime = FourDigitTime(start);
    row.ArrivalTime = FourDigitTime(goal);
    for (const TLine& leg : legs)
        row.Stations += leg.StationFrom->StationName + '-';
    row.Stations += goal.StationName;
    row.Distance = route.Distance;
    row.FirstCode = start.Code;
    row.LastCode = goal.Code;
    if (start.Code == kStartPlaceCode) {
        row.FirstCode = start.VirtualNodeNotes.section(',', 0, 0);
        row.StartAccess = AccessLeg(legs.First());
    }
    if (goal.Code == kGoalPlaceCode) {
        row.LastCode = goal.VirtualNodeNotes.section(',', 0, 0);
        row.GoalAccess = AccessLeg(legs.Last());
    }
    const qint64 access = row.StartAccess.Fare + row.GoalAccess.Fare;
    // A route without a fare in yen is copied without one, not as free.
    if (route.Fare.isEmpty() && route.ExceptCommuterFare.isEmpty()) {
        row.Fare = row.PassFare = std::nullopt;
    } else {
        row.Fare = Amount(route.Fare) - access;
        row.PassFare = Amount(route.ExceptCommuterFare) - access;
    }
    return row;
}

TExpenseRecord ToExpenseRecord(const TTrainDoc& document, int routeIndex, bool passMode) {
    const TCondition& condition = *document.Condition;
    const TRoute& chosen = document.RouteList->GetItem(routeIndex);

    TExpenseRecord record;
    record.Date =
        condition.Date->Year + PadLeftWithZeros(condition.Date->Month, 2) + PadLeftWithZeros(condition.Date->Day, 2);
    const int viaCount = condition.StationViaList ? condition.StationViaList->GetCount() : 0;
    for (int via = 0; via < std::min<int>(viaCount, record.ViaCodes.size()); ++via)
        record.ViaCodes[via] = condition.StationViaList->GetItem(via).Code;
    for (const TRoute& route : *document.RouteList)
        record.Routes.push_back(ToExpenseRoute(route));
    record.Chosen = routeIndex;
    record.UsesPass = passMode;
    if (!(passMode ? chosen.ExceptCommuterFare : chosen.Fare).isEmpty() || !record.Routes[routeIndex].Fare)
        record.ChosenFare = passMode ? record.Routes[routeIndex].PassFare : record.Routes[routeIndex].Fare;
    return record;
}

} // namespace

bool RecordToExpenseMemo(const TDatabase& database, TTrainToText& writer, int routeIndex, bool passMode) {
    const TExpenseLock lock(database);
    if (!lock.IsHeld())
        return false;
    TExpenseRecord record = ToExpenseRecord(writer.GetDocument(), routeIndex, passMode);
    record.Key = writer.ReplyDateTime;
    writer.ReplyDateTime = WriteExpenseRecord(database, record);
    return true;
}

} // namespace norvel
