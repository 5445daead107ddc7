#pragma once

#include <QDate>
#include <QString>

namespace norvel::localserver {

/// Which of the three timetables runs on a day. The values are those of the protocol.
enum class TDayType { Weekday = 0, Saturday = 1, Holiday = 2 };
inline constexpr TDayType kDayTypes[] = {TDayType::Weekday, TDayType::Saturday, TDayType::Holiday};

/// Japan's national holidays by the rules in force since 2000, substitute and in-between days included.
bool IsNationalHoliday(QDate date);
TDayType DayTypeOf(QDate date);
/// "平日", "土曜" or "休日".
QString WeekPatternOf(TDayType type);

} // namespace norvel::localserver
