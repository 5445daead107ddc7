#pragma once

#include "results/timetable/BoardFile.h"

#include <functional>

// The board: the departures of one timetable that are still to come, as the ticker lists them, and the countdown
// to the next one. The service day runs from 03:00 to 02:59, so the hours 0 to 2 come after the evening's.

namespace norvel {

inline constexpr int kServiceDayStartHour = 3;
inline constexpr int kMinutesPerDay = 24 * 60;

/// Minutes on the service day's scale: 00:10 is 24:10.
int ServiceMinutes(int hour, int minute);
/// The same for "hh:nn" or "hh:nn:ss"; a part that is no number counts as 0.
int ServiceMinutes(const QString& time);
int ServiceMinutes(const TBoardDeparture& departure);

/// "hh:nn" of a time of day given in minutes on any scale.
QString ClockText(int minutes);

/// One line of the board.
struct TBoardRow {
    int Departure = 0; ///< index into the board file's departures
    QString Text;      ///< prefix, time, kind, destination and note, padded to columns
};

/// The rows of the departures strictly after `now` (service minutes). `hasAlarm` tells which departures carry "◆".
/// Widths are counted in code page 932 bytes, for the fixed-pitch font of the board.
struct TBoardRows {
    std::vector<TBoardRow> Rows;
    int TextWidth = 0; ///< in bytes, of the longest row
};
TBoardRows ListUpData(const TBoardFile& board, int now, const std::function<bool(int)>& hasAlarm);

/// Whether the day's last train has left: the board stays empty until 03:00.
bool LastTrainHasLeft(const TBoardFile& board, int now);

/// A row without its prefix and with every run of blanks cut to one: "08:15 普通 品川行き".
QString NextDepartureText(const TBoardRow& row);

/// "… あと5分です" or "… あと1時間5分です".
QString CountdownText(const QString& nextDeparture, int next, int now);

/// The info line's text shortened by its first character, for a text that runs off to the left.
QString DropFirstCharacter(const QString& text);
/// The same character moved to the end, for a text that circles.
QString RotateFirstCharacter(const QString& text);

} // namespace norvel
