#pragma once

#include <QString>

namespace norvel {

/// The ticker's own minute clock. It follows the server's time, not the computer's, and only its time of day counts.
class TTickerClock {
public:
    /// Takes "hhmmss" of the server; a minute that has begun counts as the next one. False for no time.
    bool SetFromServer(const QString& hhmmss);
    void SetMinutes(int minutesOfDay);
    void AdvanceMinute();

    int Minutes() const { return minutes_; }
    /// "hh:nn".
    QString Text() const;

private:
    int minutes_ = 0;
};

/// The date whose timetable runs at this moment of the server: before 03:00 that of the day before.
QString ServiceDayOf(const QString& yyyymmdd, const QString& hhmmss);

/// Whether a resync at this server moment begins a new service day. An empty `lastCalendarDate` means none has
/// begun yet, so a board from the command line keeps its day kind.
bool IsDayChange(const QString& serverDate, const QString& serverTime, const QString& lastCalendarDate);

/// Minute ticks between two resyncs with the server.
inline constexpr int kResyncTicks = 15;

} // namespace norvel
