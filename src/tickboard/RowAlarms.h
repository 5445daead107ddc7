#pragma once

#include "timetables/alarm/AlarmMedia.h"

#include <map>

namespace norvel {

inline constexpr char kTrainTooSoon[] = "現時刻より前になる\r\n列車には設定できません。";
inline constexpr char kAlarmNotRestored[] =
    "設定していたアラーム時刻を越えたため、\r\n以前の設定に戻せませんでした。\r\nアラームは解除されました。";

/// The alarm of one train of the board.
struct TRowAlarm {
    bool Armed = false; ///< false while the alarm form edits it
    QString Time;       ///< "hh:nn"
    QString ImagePath;
    QString SoundPath; ///< empty for a silent alarm
};

/// `a` − `b` in minutes, both "hh:nn" on the service day's scale.
int AlarmMinutesBetween(const QString& a, const QString& b);
bool AlarmTimeReached(const QString& alarmTime, const QString& now);
/// The time `minutes` before a train at `trainTime`; for a train after midnight that may be the evening before.
QString AlarmTimeBefore(const QString& trainTime, int minutes);

/// The alarms of the shown board, by the index of their train in the board file.
class TAlarmBook {
public:
    bool AnySet() const;
    bool IsSet(int departure) const;
    const TRowAlarm* Find(int departure) const;
    TRowAlarm* Find(int departure);

    void Set(int departure, TRowAlarm alarm) { alarms_[departure] = std::move(alarm); }
    void Drop(int departure) { alarms_.erase(departure); }
    void Clear() { alarms_.clear(); }
    /// Drops the alarms of the trains that are not among `shown`.
    void Keep(const std::vector<int>& shown);

    /// The first armed alarm whose time has come, which is dropped: it fires once.
    std::optional<std::pair<int, TRowAlarm>> TakeDue(const QString& now);

private:
    std::map<int, TRowAlarm> alarms_;
};

} // namespace norvel
