#include "results/route/RouteTexts.h"

#include "foundation/text/Numbers.h"
#include "platform/Error.h"
#include "results/route/LegRules.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;

QString HoursPart(const TTime& duration) {
    return duration.Hour == u"0" ? QString() : duration.Hour + "時間";
}

QString UnlessZero(qint64 count, const char* unit) {
    return count > 0 ? QString::number(count) + unit : QString();
}

QString DaysAndHours(qint64 minutes) {
    return UnlessZero(minutes / kMinutesPerDay, "日") + UnlessZero(minutes % kMinutesPerDay / 60, "時間");
}

/// Without both dates, the departure is taken to lie within a day of the arrival.
qint64 MinutesBetween(const TStationPoint& arrival, const TStationPoint& departure) {
    const qint64 minutes = qint64{departure.Time->ToMinutes()} - arrival.Time->ToMinutes();
    const QDate from = ToQDate(arrival.Date);
    const QDate to = ToQDate(departure.Date);
    if (from.isValid() && to.isValid())
        return minutes + from.daysTo(to) * kMinutesPerDay;
    return minutes < 0 ? minutes + kMinutesPerDay : minutes;
}

bool IsShortened(const TLine& leg) {
    if (!leg.ChangeTimeList)
        return false;
    const TTime* standard = leg.ChangeTimeList->FindByType("default");
    const TTime* specific = leg.ChangeTimeList->FindByType("specific");
    return standard && specific && standard->ToMinutes() > specific->ToMinutes();
}

qint64 Sum(const QString& fare, const QString& charge) {
    return qint64{RequireInt(fare)} + (charge.isEmpty() ? 0 : RequireInt(charge));
}

} // namespace

QStringList ViaNames(const TCondition& condition) {
    QStringList names;
    if (condition.StationViaList) {
        for (const TStation& via : *condition.StationViaList)
            names << via.StationName;
    }
    return names;
}

QString LongDateText(const TDate& date) {
    return date.Year + "年" + PadLeftWithZeros(date.Month, 2) + "月" + PadLeftWithZeros(date.Day, 2) + "日";
}

QString TimeText(const TTime& time) {
    return PadLeftWithZeros(time.Hour, 2) + ':' + PadLeftWithZeros(time.Minute, 2);
}

QString TravelTimeText(const TTime& duration) {
    return HoursPart(duration) + PadLeftWithZeros(duration.Minute, 2) + "分";
}

QString RideTimeText(const TLine& leg) {
    const TTime ride = leg.CalcRideTime();
    return HoursPart(ride) + QString::number(RequireInt(ride.Minute)) + "分";
}

QString MoneyText(const QString& amount) {
    return FormatMoney(RequireInt(amount));
}

QString ShownFare(const TRoute& route, bool passMode) {
    return passMode && !route.ExceptCommuterFare.isEmpty() ? route.ExceptCommuterFare : route.Fare;
}

QString ShownFareText(const TRoute& route, bool passMode) {
    const QString fare = ShownFare(route, passMode);
    return fare.isEmpty() ? fare : MoneyText(fare);
}

QString ShownFareYen(const TRoute& route, bool passMode) {
    const QString fare = ShownFareText(route, passMode);
    return fare.isEmpty() ? fare : fare + "円";
}

bool IsSubRoute(const TRoute& route) {
    return route.SuggestInfo && route.SuggestInfo->Position == u"sub" && route.SuggestInfo->Guide;
}

QString PassNotice(const TRoute& route) {
    if (route.ExceptCommuterBasicFare.isEmpty() || route.ExceptCommuterCharge.isEmpty())
        return {};
    const bool dearer =
        Sum(route.BasicFare, route.Charge) < Sum(route.ExceptCommuterBasicFare, route.ExceptCommuterCharge);
    return dearer ? "定期券利用の方が高額です。" : "";
}

bool HasShortTransferTime(const TRoute& route) {
    try {
        return std::ranges::any_of(*route.LineList, IsShortened);
    } catch (const TError&) {
        return false;
    }
}

QString FormatTransferTimes(const TLineList& legs, int index) {
    const TLine& before = legs[index - 1];
    const TLine& leg = legs[index];
    const TTime* real = leg.ChangeTimeList ? leg.ChangeTimeList->FindByType("real") : nullptr;
    if (!real)
        return {};
    qint64 move = real->ToMinutes();
    if (const TTime* specific = leg.ChangeTimeList->FindByType("specific"))
        move = std::min<qint64>(move, specific->ToMinutes());
    const qint64 wait = MinutesBetween(*before.StationTo, *leg.StationFrom) - move;

    QStringList parts;
    if (move > 0)
        parts << "移動約" + DaysAndHours(move) + QString::number(move % 60) + "分";
    if (wait > 0)
        parts << "待ち約" + DaysAndHours(wait) + UnlessZero(wait % 60, "分");
    else if (!IsWalk(before) && !IsMove(before) && !IsWalk(leg) && !IsMove(leg))
        parts << "待ち1分未満";
    return parts.join(' ');
}

QDate ToQDate(const TOptional<TDate>& date) {
    if (!date)
        return {};
    return {ParseIntOr(date->Year, 0), ParseIntOr(date->Month, 0), ParseIntOr(date->Day, 0)};
}

QString DateChangeNote(const QDate& date) {
    return QString("（%1月%2日）").arg(date.month()).arg(date.day());
}

} // namespace norvel
