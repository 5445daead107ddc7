#pragma once

#include "foundation/calendar/Calendar.h"

#include <array>

namespace norvel {

inline constexpr std::array kDayKinds = {TDayKind::Weekday, TDayKind::Saturday, TDayKind::Holiday};

/// "平日", "土曜" or "休日": the caption of a day kind, and the `weekPattern` of its timetable.
inline QString WeekPatternOf(TDayKind day) {
    if (day == TDayKind::Saturday)
        return "土曜";
    return day == TDayKind::Holiday ? "休日" : "平日";
}

/// "0", "1" or "2", as tables and the ticker's command line hold it.
inline QString DayKindCode(TDayKind day) {
    return QString::number(static_cast<int>(day));
}

/// The inverse of both; any other text is a weekday.
inline TDayKind ParseDayKind(const QString& codeOrPattern) {
    for (const TDayKind day : kDayKinds) {
        if (codeOrPattern == DayKindCode(day) || codeOrPattern == WeekPatternOf(day))
            return day;
    }
    return TDayKind::Weekday;
}

} // namespace norvel
