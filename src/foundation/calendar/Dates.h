#pragma once

#include <QDateTime>

namespace norvel {

/// Dates travel as "yyyymmdd" and times as "hhnnss". A text of any other form gives an invalid value.
QString FormatDate(QDate date);
QDate ParseDate(const QString& text);
QString FormatTime(QTime time);
QTime ParseTime(const QString& text);

/// Seconds since 1970 as "yyyymmddhhnnss" in Japan time; empty when the text is no number.
QString FormatUnixTimeJst(const QString& seconds);

/// A service day runs from 03:00 to 02:59; the hours after midnight belong to the day before and count as 24 to 26.
inline constexpr int kServiceDayStartHour = 3;

constexpr int ServiceHour(int hour) {
    return hour < kServiceDayStartHour ? hour + 24 : hour;
}

/// Minutes since the midnight before the service day began, which orders the times of one service day.
constexpr int ServiceMinutes(int hour, int minute) {
    return ServiceHour(hour) * 60 + minute;
}
int ServiceMinutes(QTime time);

/// The service day that a moment belongs to.
QDate ServiceDateOf(const QDateTime& moment);
/// The moment at which a time of that service day falls; `hour` may be 0 to 2 or 24 to 26 after midnight.
QDateTime ServiceMoment(QDate serviceDate, int hour, int minute);

} // namespace norvel
