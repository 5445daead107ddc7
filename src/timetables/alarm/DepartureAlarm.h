#pragma once

#include "foundation/model/Line.h"
#include "platform/Clock.h"

#include <QObject>
#include <QTimer>

namespace norvel {

/// The train that an alarm is for.
struct TAlarmTrain {
    QDateTime Departure;
    QStringList TrainInfo; ///< station, line and direction; time, kind and destination
};

/// Throws the user's message unless the leg leaves in the present service day and in more than a minute.
TAlarmTrain AlarmTrainOf(const TLine& leg, const QDateTime& now);

/// The most minutes before the departure that an alarm can be set to.
int MaxAlarmMinutes(const QDateTime& departure, const QDateTime& now);

/// "お出かけの時間まで、あと1時間5分です。"
QString CountdownText(int minutes);

/// Counts the minutes down to an alarm. It goes by the clock rather than by elapsed timer ticks, so an alarm that
/// fell due while the computer slept fires as soon as it wakes.
class TAlarmController : public QObject {
    Q_OBJECT

public:
    explicit TAlarmController(const TClock& clock, QObject* parent = nullptr);

    /// Fires after the whole minutes that are left. False, with nothing set, unless that is more than one minute.
    bool Arm(const QDateTime& alarmTime);
    void Cancel();
    bool IsArmed() const { return tmrAlarm_.isActive(); }

signals:
    void ArmedChanged(bool armed);
    void Countdown(const QString& text);
    void Fired();

private:
    void Check();

    const TClock& clock_;
    QTimer tmrAlarm_;
    QDateTime firingMoment_;
    qint64 remainingMinutes_ = 0;
};

} // namespace norvel
