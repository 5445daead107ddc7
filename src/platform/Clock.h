#pragma once

#include <QDateTime>

namespace norvel {

/// The time of day in Japan, whatever the computer's time zone: timetables, fares, the servers and the day that
/// changes at 03:00 all keep it. Japan has no summer time. The value is a wall-clock time of the local kind, so that
/// it can be compared with dates and times that are read from timetables.
inline QDateTime JapanNow() {
    const QDateTime japan = QDateTime::currentDateTimeUtc().addSecs(9 * 60 * 60);
    return QDateTime(japan.date(), japan.time());
}

/// The clock of the programs: the time in Japan. Code that depends on the time takes a clock, so that a test can set
/// it.
class TClock {
public:
    virtual ~TClock() = default;

    virtual QDateTime Now() const { return JapanNow(); }
    QDate Today() const { return Now().date(); }
};

} // namespace norvel
