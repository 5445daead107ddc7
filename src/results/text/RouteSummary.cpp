#include "results/route/RouteTexts.h"
#include "results/text/RouteRows.h"

namespace norvel {
namespace {

constexpr int kViaCount = 4;

QStringList ViaFields(const TCondition& condition) {
    QStringList fields = ViaNames(condition);
    const QString indent = fields.isEmpty() ? "" : "     　 ";
    fields.resize(kViaCount);
    fields.first().prepend("【経由駅】" + indent);
    return fields;
}

QString PassFares(const TRoute& route) {
    QString text;
    if (const TCommuterFareList* fares = route.FindCommuterFareList("business")) {
        for (const TCommuterFare& fare : *fares)
            text += "　" + fare.Term + "　" + MoneyText(fare.Fare) + "円";
    }
    return text;
}

} // namespace

QStringList RouteSummaryFields(const TTrainDoc& document, int routeIndex, bool passMode) {
    const TCondition& condition = *document.Condition;
    const TRoute& route = document.RouteList->GetItem(routeIndex);
    const TLineList& legs = *route.LineList;

    QStringList fields;
    fields << LongDateText(*condition.Date);
    fields << TravelTimeText(*route.Time);
    fields << ShownFareYen(route, passMode);
    fields << QString::number(route.GetTransferCount()) + "回";
    fields << "【乗車駅】" + TimeText(*legs.First().StationFrom->Time) + "発 " + condition.StationFrom->StationName;
    fields << "【下車駅】" + TimeText(*legs.Last().StationTo->Time) + "着 " + condition.StationTo->StationName;
    fields << ViaFields(condition);
    fields << (passMode ? PassNotice(route) : QString());
    fields << PassFares(route);
    fields << route.Distance;
    fields << (HasShortTransferTime(route) ? kShortTransferNotice : "");
    return fields;
}

} // namespace norvel
