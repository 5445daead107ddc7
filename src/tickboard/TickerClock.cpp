#include "tickboard/TickerClock.h"

#include "foundation/text/Numbers.h"
#include "tickboard/Board.h"

#include <QDate>
#include <QRegularExpression>

namespace norvel {
namespace {

constexpr char kServiceDayStart[] = "030000";

bool IsDigits(const QString& text, int count) {
    static const QRegularExpression kDigits("^[0-9]+$");
    return text.size() == count && kDigits.match(text).hasMatch();
}

} // namespace

bool TTickerClock::SetFromServer(const QString& hhmmss) {
    if (!IsDigits(hhmmss, 6))
        return false;
    minutes_ = hhmmss.mid(0, 2).toInt() * 60 + hhmmss.mid(2, 2).toInt();
    if (hhmmss.mid(4, 2) != "00")
        AdvanceMinute();
    return true;
}

void TTickerClock::SetMinutes(int minutesOfDay) {
    minutes_ = ((minutesOfDay % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
}

void TTickerClock::AdvanceMinute() {
    SetMinutes(minutes_ + 1);
}

QString TTickerClock::Text() const {
    return ClockText(minutes_);
}

QString ServiceDayOf(const QString& yyyymmdd, const QString& hhmmss) {
    const QDate date = QDate::fromString(yyyymmdd, "yyyyMMdd");
    if (!date.isValid() || !IsDigits(hhmmss, 6) || hhmmss >= kServiceDayStart)
        return yyyymmdd;
    return date.addDays(-1).toString("yyyyMMdd");
}

bool IsDayChange(const QString& serverDate, const QString& serverTime, const QString& lastCalendarDate) {
    if (lastCalendarDate.isEmpty() || !IsDigits(serverDate, 8) || !IsDigits(serverTime, 6))
        return false;
    return serverDate.toLongLong() > lastCalendarDate.toLongLong() && serverTime > kServiceDayStart;
}

} // namespace norvel
