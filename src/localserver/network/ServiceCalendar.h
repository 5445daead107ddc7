#pragma once

#include <QDate>
#include <bitset>
#include <map>
#include <vector>

#include "localserver/network/Holidays.h"

namespace norvel::localserver {

/// The regular days of one service.
struct TServiceDays {
    std::bitset<7> Weekdays; ///< bit 0 is Monday
    QDate First;
    QDate Last;
};

/// On which dates each service runs.
struct TServiceCalendar {
    std::vector<TServiceDays> Services;
    std::map<QDate, std::map<int, bool>> Exceptions; ///< date, service: runs
    QDate First;                                     ///< of any service
    QDate Last;
    /// Whether Japan's national holidays are the feed's: only for a feed in Japan's time zone.
    bool JapaneseHolidays = true;

    /// One flag per service. A national holiday runs as a Sunday, unless the feed has its own entries for that date.
    std::vector<bool> RunningOn(QDate date) const;
    /// A national holiday of the feed's country.
    bool IsHoliday(QDate date) const { return JapaneseHolidays && IsNationalHoliday(date); }
    /// Sundays and holidays are holidays.
    TDayType DayType(QDate date) const;
    /// The date near `today`, and within the feed's validity, whose trains stand for the day type.
    QDate TypicalDate(TDayType type, QDate today) const;
    /// For each service, the first that the feed gives the same regular days and the same exceptions, and so the
    /// same dates.
    std::vector<int> AlikeServices() const;
};

} // namespace norvel::localserver
