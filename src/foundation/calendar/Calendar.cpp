#include "foundation/calendar/Calendar.h"

#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Xango.h"

#include <algorithm>

namespace norvel {
namespace {

constexpr int kFewestLines = 5;
constexpr int kFieldsPerDay = 5;
constexpr char kDownloadDateKey[] = "CalendarDLDate\t";
constexpr char kFormatKey[] = "FORMAT\t";
constexpr char kReleaseKey[] = "RELEASE\t";
constexpr char kYearKey[] = "YEAR\t";
constexpr char kMonthKey[] = "MONTH\t";

QString TextAfter(const QString& line, const QString& key) {
    const qsizetype at = line.indexOf(key);
    return at < 0 ? QString() : line.mid(at + key.size());
}

/// The field of a day line that the "FORMAT" line marks with `kind`.
QString DayField(const QString& line, const QString& kinds, QChar kind) {
    const auto index = static_cast<int>(kinds.left(kFieldsPerDay).indexOf(kind));
    return index < 0 ? QString() : line.section(u'\t', index, index == kFieldsPerDay - 1 ? -1 : index);
}

bool HasLine(const QStringList& lines, const QString& key) {
    return std::ranges::any_of(lines, [&](const QString& line) { return line.startsWith(key); });
}

} // namespace

TCalendar TCalendar::Load(const TFolders& folders) {
    TCalendar calendar;
    for (const char* name : {kPreviousCalendarFileName, kCalendarFileName, kNextCalendarFileName}) {
        calendar.LoadCalendar(folders, name);
    }
    return calendar;
}

void TCalendar::LoadCalendar(const TFolders& folders, const QString& fileName) {
    const QStringList lines = ReadEncipheredLines(folders.InProgram(fileName));
    if (lines.size() < kFewestLines)
        return;
    const QString kinds = TextAfter(lines[1], kFormatKey);
    const int yearLine = lines[2].contains(kReleaseKey) ? 3 : 2;
    const QString year = TextAfter(lines[yearLine], kYearKey);
    QString month;
    for (const QString& line : lines.mid(yearLine + 1)) {
        if (line.contains(kMonthKey)) {
            month = PadLeftWithZeros(TextAfter(line, kMonthKey), 2);
            continue;
        }
        const QString date = year + month + PadLeftWithZeros(DayField(line, kinds, u'D'), 2);
        const QString flag = DayField(line, kinds, u'H');
        if (!isHoliday_.contains(date))
            isHoliday_.insert(date, !flag.isEmpty() && flag != "0");
    }
}

TDayKind TCalendar::GetDayKind(QDate date) const {
    if (isHoliday_.value(FormatDate(date)) || date.dayOfWeek() == Qt::Sunday)
        return TDayKind::Holiday;
    return date.dayOfWeek() == Qt::Saturday ? TDayKind::Saturday : TDayKind::Weekday;
}

TDayKind TCalendar::GetDayKind(const QString& yyyymmdd) const {
    return GetDayKind(ParseDate(yyyymmdd));
}

TDayKind TCalendar::GetServiceDayKind(const QDateTime& moment) const {
    return GetDayKind(ServiceDateOf(moment));
}

bool IsCalendarStale(const TFolders& folders, const QString& date) {
    const QStringList lines = ReadEncipheredLines(folders.InProgram(kCalendarFileName));
    if (lines.size() < kFewestLines)
        return true;
    const std::optional<int> downloaded = ParseInt(TextAfter(lines[0], kDownloadDateKey));
    return !downloaded || *downloaded < FormatDate(ParseDate(date).addMonths(-1)).toInt();
}

bool SaveCalendarFile(const TFolders& folders, const QString& fileName, const QString& date,
                      const QStringList& dataLines) {
    if (!HasLine(dataLines, kFormatKey) || !HasLine(dataLines, kYearKey))
        return false;
    return WriteEncipheredLines(folders.InProgram(fileName), QStringList(kDownloadDateKey + date) + dataLines);
}

} // namespace norvel
