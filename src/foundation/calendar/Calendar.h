#pragma once

#include "platform/Folders.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

namespace norvel {

inline constexpr char kCalendarFileName[] = "norvelCalendar.txt";
inline constexpr char kPreviousCalendarFileName[] = "norvelCalendar_prev.txt";
inline constexpr char kNextCalendarFileName[] = "norvelCalendar_next.txt";

/// Which timetable runs on a day. The numbers travel on the ticker's command line.
enum class TDayKind { Weekday = 0, Saturday = 1, Holiday = 2 };

/// The public holidays, from the calendar files beside the programs.
class TCalendar {
public:
    /// The previous, the current and the next year.
    static TCalendar Load(const TFolders& folders);
    /// Adds the days of one file of the program folder; a missing or short file adds nothing.
    void LoadCalendar(const TFolders& folders, const QString& fileName);

    /// Holiday also stands for Sunday. An invalid date is a weekday.
    TDayKind GetDayKind(QDate date) const;
    TDayKind GetDayKind(const QString& yyyymmdd) const;
    /// The kind of the service day that the moment belongs to.
    TDayKind GetServiceDayKind(const QDateTime& moment) const;

private:
    QHash<QString, bool> isHoliday_;
};

/// Whether the current year's file is missing, damaged or was downloaded more than a month before `date`.
bool IsCalendarStale(const TFolders& folders, const QString& date);
/// Stores a reply's data lines, downloaded on `date`. Lines that are no calendar leave the file alone and give false.
bool SaveCalendarFile(const TFolders& folders, const QString& fileName, const QString& date,
                      const QStringList& dataLines);

} // namespace norvel
