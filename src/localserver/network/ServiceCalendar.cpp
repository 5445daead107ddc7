#include "localserver/network/ServiceCalendar.h"

#include <algorithm>
#include <tuple>

namespace norvel::localserver {
namespace {

constexpr int kTypicalDateWindow = 21;

} // namespace

std::vector<bool> TServiceCalendar::RunningOn(QDate date) const {
    const auto exceptions = Exceptions.find(date);
    const bool asSunday = exceptions == Exceptions.end() && IsHoliday(date);
    const int weekday = (asSunday ? int(Qt::Sunday) : date.dayOfWeek()) - 1;
    std::vector<bool> running;
    for (const TServiceDays& service : Services) {
        running.push_back(service.Weekdays[weekday] && service.First <= date && date <= service.Last);
    }
    if (exceptions != Exceptions.end()) {
        for (const auto& [service, runs] : exceptions->second)
            running[service] = runs;
    }
    return running;
}

TDayType TServiceCalendar::DayType(QDate date) const {
    return JapaneseHolidays                   ? DayTypeOf(date)
           : date.dayOfWeek() == Qt::Sunday   ? TDayType::Holiday
           : date.dayOfWeek() == Qt::Saturday ? TDayType::Saturday
                                              : TDayType::Weekday;
}

QDate TServiceCalendar::TypicalDate(TDayType type, QDate today) const {
    const QDate start = std::max(First, std::min(today, Last.addDays(1 - kTypicalDateWindow)));
    QDate irregular;
    for (int offset = 0; offset < kTypicalDateWindow; ++offset) {
        const QDate date = start.addDays(offset);
        if (DayType(date) != type)
            continue;
        if (!Exceptions.contains(date))
            return date;
        if (irregular.isNull())
            irregular = date;
    }
    return irregular;
}

std::vector<int> TServiceCalendar::AlikeServices() const {
    std::vector<std::vector<std::pair<qint64, bool>>> exceptions(Services.size());
    for (const auto& [date, services] : Exceptions) {
        for (const auto& [service, runs] : services)
            exceptions[service].emplace_back(date.toJulianDay(), runs);
    }
    std::map<std::tuple<unsigned long, qint64, qint64, std::vector<std::pair<qint64, bool>>>, int> first;
    std::vector<int> alike;
    for (int i = 0; i < int(Services.size()); ++i) {
        const TServiceDays& days = Services[i];
        alike.push_back(first
                            .try_emplace({days.Weekdays.to_ulong(), days.First.toJulianDay(), days.Last.toJulianDay(),
                                          std::move(exceptions[i])},
                                         i)
                            .first->second);
    }
    return alike;
}

} // namespace norvel::localserver
