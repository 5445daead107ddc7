#include "timetables/alarm/DepartureAlarm.h"

#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "platform/Error.h"
#include "stations/queries/RoutePoint.h"
#include "timetables/alarm/AlarmMedia.h"

namespace norvel {
namespace {

constexpr int kMinute = 60;
constexpr int kCheckIntervalMs = 500;

/// Invalid when the leg does not say. Hours from 24 on fall on the day after the leg's date.
QDateTime DepartureOf(const TLine& leg) {
    try {
        const TDate& date = *leg.StationFrom->Date;
        const QDate day(RequireInt(date.Year), RequireInt(date.Month), RequireInt(date.Day));
        const int hour = RequireInt(leg.StationFrom->Time->Hour);
        const QTime time(hour % 24, RequireInt(leg.StationFrom->Time->Minute));
        return time.isValid() ? QDateTime(day.addDays(hour / 24), time) : QDateTime();
    } catch (const TError&) {
        return {};
    }
}

QStringList TrainInfoOf(const TLine& leg, const QDateTime& departure) {
    const TStationFrom& from = *leg.StationFrom;
    const bool noStation = from.Code == kBoardPointCode || leg.IsBus();
    QString place = (noStation ? from.StationName : TTool::StationWithWord(from.StationName)) + "・" + leg.LineName;
    if (from.TimetableLinkInfo && !from.TimetableLinkInfo->Directions.IsEmpty())
        place += "　" + from.TimetableLinkInfo->Directions.First().DirectionName;
    QString train = departure.toString("HH:mm");
    if (!leg.Kind.isEmpty())
        train += ' ' + leg.Kind;
    if (!leg.BoundFor.isEmpty())
        train += "　" + leg.BoundFor + "行き";
    return {place, train};
}

} // namespace

TAlarmTrain AlarmTrainOf(const TLine& leg, const QDateTime& now) {
    const QDateTime departure = DepartureOf(leg);
    if (!departure.isValid())
        throw TError("出発時刻の取得でエラーが発生しました。");
    // A train at 03:00 sharp still belongs to the day before.
    if (ServiceDateOf(departure.addSecs(-kMinute)) != ServiceDateOf(now))
        throw TError(leg.IsBus() ? "アラームが設定できるのは本日出発するバスのみです。"
                                 : "アラームが設定できるのは本日出発する列車のみです。");
    if (now.secsTo(departure) <= kMinute)
        throw TError(kAlarmTooLate);
    return {departure, TrainInfoOf(leg, departure)};
}

int MaxAlarmMinutes(const QDateTime& departure, const QDateTime& now) {
    const qint64 seconds = now.secsTo(departure);
    if (seconds < kMinute || seconds > kMaxAlarmMinutes * kMinute)
        return kMaxAlarmMinutes;
    return static_cast<int>(seconds / kMinute) - 1;
}

QString CountdownText(int minutes) {
    const QString hours = minutes >= 60 ? QString("%1時間").arg(minutes / 60) : QString();
    const QString rest = minutes < 60 || minutes % 60 != 0 ? QString("%1分").arg(minutes % 60) : QString();
    return "お出かけの時間まで、あと" + hours + rest + "です。";
}

TAlarmController::TAlarmController(const TClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    tmrAlarm_.setInterval(kCheckIntervalMs);
    connect(&tmrAlarm_, &QTimer::timeout, this, &TAlarmController::Check);
}

bool TAlarmController::Arm(const QDateTime& alarmTime) {
    const QDateTime now = clock_.Now();
    if (now.addSecs(kMinute) >= alarmTime)
        return false;
    firingMoment_ = now.addSecs(now.secsTo(alarmTime) / kMinute * kMinute);
    remainingMinutes_ = 0;
    tmrAlarm_.start();
    emit ArmedChanged(true);
    Check();
    return true;
}

void TAlarmController::Cancel() {
    if (!IsArmed())
        return;
    tmrAlarm_.stop();
    emit ArmedChanged(false);
}

void TAlarmController::Check() {
    constexpr qint64 kMinuteMs = kMinute * 1000;
    const qint64 left = clock_.Now().msecsTo(firingMoment_);
    if (left <= 0) {
        Cancel();
        emit Fired();
        return;
    }
    const qint64 minutes = (left + kMinuteMs - 1) / kMinuteMs;
    if (std::exchange(remainingMinutes_, minutes) != minutes)
        emit Countdown(CountdownText(static_cast<int>(minutes)));
}

} // namespace norvel
