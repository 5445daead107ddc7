#include "tickboard/RowAlarms.h"

#include "tickboard/Board.h"

namespace norvel {

int AlarmMinutesBetween(const QString& a, const QString& b) {
    return ServiceMinutes(a) - ServiceMinutes(b);
}

bool AlarmTimeReached(const QString& alarmTime, const QString& now) {
    return ServiceMinutes(now) >= ServiceMinutes(alarmTime);
}

QString AlarmTimeBefore(const QString& trainTime, int minutes) {
    // On the clock, not on the service day's scale: 00:05 less 10 minutes is 23:55 of the evening before.
    const int hour = trainTime.mid(0, 2).toInt();
    const int minute = trainTime.mid(3, 2).toInt();
    return ClockText(hour * 60 + minute - minutes);
}

bool TAlarmBook::AnySet() const {
    return std::ranges::any_of(alarms_, [](const auto& entry) { return entry.second.Armed; });
}

bool TAlarmBook::IsSet(int departure) const {
    const TRowAlarm* alarm = Find(departure);
    return alarm && alarm->Armed;
}

const TRowAlarm* TAlarmBook::Find(int departure) const {
    const auto found = alarms_.find(departure);
    return found == alarms_.end() ? nullptr : &found->second;
}

TRowAlarm* TAlarmBook::Find(int departure) {
    const auto found = alarms_.find(departure);
    return found == alarms_.end() ? nullptr : &found->second;
}

void TAlarmBook::Keep(const std::vector<int>& shown) {
    std::erase_if(alarms_, [&](const auto& entry) { return std::ranges::find(shown, entry.first) == shown.end(); });
}

std::optional<std::pair<int, TRowAlarm>> TAlarmBook::TakeDue(const QString& now) {
    for (auto entry = alarms_.begin(); entry != alarms_.end(); ++entry) {
        if (entry->second.Armed && AlarmTimeReached(entry->second.Time, now)) {
            std::pair<int, TRowAlarm> due = *entry;
            alarms_.erase(entry);
            return due;
        }
    }
    return std::nullopt;
}

} // namespace norvel
