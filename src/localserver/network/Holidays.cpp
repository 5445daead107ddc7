#include "localserver/network/Holidays.h"

#include <cmath>

namespace norvel::localserver {
namespace {

bool IsNthMonday(QDate date, int n) {
    return date.dayOfWeek() == Qt::Monday && (date.day() + 6) / 7 == n;
}

// The usual approximation, good from 1980 to 2099.
int EquinoxDay(int year, double dayIn1980) {
    return int(std::floor(dayIn1980 + 0.242194 * (year - 1980)) - std::floor((year - 1980) / 4.0));
}

// Three summer and autumn holidays were moved for the Olympic Games.
bool IsOlympicHoliday(QDate date) {
    const int monthDay = date.month() * 100 + date.day();
    if (date.year() == 2020)
        return monthDay == 723 || monthDay == 724 || monthDay == 810;
    return monthDay == 722 || monthDay == 723 || monthDay == 808;
}

bool IsNamedHoliday(QDate date) {
    const int year = date.year();
    const int day = date.day();
    const bool olympic = year == 2020 || year == 2021;
    switch (date.month()) {
    case 1:
        return day == 1 || IsNthMonday(date, 2);
    case 2:
        return day == 11 || (day == 23 && year >= 2020);
    case 3:
        return day == EquinoxDay(year, 20.8431);
    case 4:
        return day == 29;
    case 5:
        return day == 3 || day == 5 || (day == 4 && year >= 2007) || (day == 1 && year == 2019);
    case 7:
        return olympic ? IsOlympicHoliday(date) : year >= 2003 ? IsNthMonday(date, 3) : day == 20;
    case 8:
        return olympic ? IsOlympicHoliday(date) : day == 11 && year >= 2016;
    case 9:
        return day == EquinoxDay(year, 23.2488) || (year >= 2003 ? IsNthMonday(date, 3) : day == 15);
    case 10:
        return (!olympic && IsNthMonday(date, 2)) || (day == 22 && year == 2019);
    case 11:
        return day == 3 || day == 23;
    case 12:
        return day == 23 && year <= 2018;
    default:
        return false;
    }
}

// A holiday on a Sunday gives the next ordinary day off.
bool IsSubstituteHoliday(QDate date) {
    for (QDate day = date.addDays(-1); IsNamedHoliday(day); day = day.addDays(-1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

} // namespace

bool IsNationalHoliday(QDate date) {
    const bool between = IsNamedHoliday(date.addDays(-1)) && IsNamedHoliday(date.addDays(1));
    return IsNamedHoliday(date) || IsSubstituteHoliday(date) || between;
}

TDayType DayTypeOf(QDate date) {
    if (date.dayOfWeek() == Qt::Sunday || IsNationalHoliday(date))
        return TDayType::Holiday;
    return date.dayOfWeek() == Qt::Saturday ? TDayType::Saturday : TDayType::Weekday;
}

QString WeekPatternOf(TDayType type) {
    constexpr const char* kPatterns[] = {"平日", "土曜", "休日"};
    return kPatterns[int(type)];
}

} // namespace norvel::localserver
