#include "foundation/calendar/Dates.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"

namespace norvel {
namespace {

constexpr int kJapanOffsetSeconds = 9 * 3600;
constexpr qint64 kLastSecondOfYear9999 = 253402300799;

} // namespace

QString FormatDate(QDate date) {
    return date.toString("yyyyMMdd");
}

QDate ParseDate(const QString& text) {
    if (text.size() != 8 || !TTool::IsNumeric(text))
        return {};
    return {text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6).toInt()};
}

QString FormatTime(QTime time) {
    return time.toString("HHmmss");
}

QTime ParseTime(const QString& text) {
    if (text.size() != 6 || !TTool::IsNumeric(text))
        return {};
    return {text.left(2).toInt(), text.mid(2, 2).toInt(), text.mid(4).toInt()};
}

QString FormatUnixTimeJst(const QString& seconds) {
    const std::optional<qint64> value = ParseInt64(seconds);
    if (!value || *value > kLastSecondOfYear9999 || *value < -kLastSecondOfYear9999)
        return {};
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(*value + kJapanOffsetSeconds, Qt::UTC);
    return FormatDate(moment.date()) + FormatTime(moment.time());
}

int ServiceMinutes(QTime time) {
    return ServiceMinutes(time.hour(), time.minute());
}

QDate ServiceDateOf(const QDateTime& moment) {
    return moment.date().addDays(moment.time().hour() < kServiceDayStartHour ? -1 : 0);
}

QDateTime ServiceMoment(QDate serviceDate, int hour, int minute) {
    return {serviceDate.addDays(ServiceHour(hour) / 24), QTime(hour % 24, minute)};
}

} // namespace norvel
