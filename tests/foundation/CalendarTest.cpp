#include "foundation/calendar/Calendar.h"
#include "foundation/calendar/Dates.h"
#include "foundation/text/Xango.h"
#include "support/Testing.h"

namespace norvel {
namespace {

const QStringList kMay2009 = {"FORMAT\tD76HC", "RELEASE\t1",   "YEAR\t2009",
                              "MONTH\t5",      "2\t6\t0\t0\t", "4\t1\t0\t1\tみどりの日"};

TEST(Calendar, HolidaysComeFromTheFilesAndTheRestFromTheWeekday) {
    const TSandbox sandbox;
    ASSERT_TRUE(SaveCalendarFile(sandbox.Folders(), kCalendarFileName, "20090401", kMay2009));
    ASSERT_TRUE(SaveCalendarFile(sandbox.Folders(), kNextCalendarFileName, "20090401",
                                 {"FORMAT\tH7D6C", "YEAR\t2010", "MONTH\t01", "1\t5\t1\t0\t元日"}));
    const TCalendar calendar = TCalendar::Load(sandbox.Folders());
    using enum TDayKind;
    const std::pair<const char*, TDayKind> days[] = {{"20090504", Holiday}, {"20090502", Saturday},
                                                     {"20090510", Holiday}, {"20090513", Weekday},
                                                     {"20100101", Holiday}, {"20090231", Weekday}};
    for (const auto& [date, kind] : days)
        EXPECT_EQ(calendar.GetDayKind(date), kind) << date;
    EXPECT_EQ(calendar.GetServiceDayKind({QDate(2009, 5, 2), QTime(2, 59)}), Weekday);
    EXPECT_EQ(calendar.GetServiceDayKind({QDate(2009, 5, 2), QTime(3, 0)}), Saturday);
}

TEST(Calendar, IsStaleWhenMissingOldOrDamaged) {
    const TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    EXPECT_TRUE(IsCalendarStale(folders, "20090401"));
    ASSERT_TRUE(SaveCalendarFile(folders, kCalendarFileName, "20090401", kMay2009));
    EXPECT_FALSE(IsCalendarStale(folders, "20090501"));
    EXPECT_TRUE(IsCalendarStale(folders, "20090502"));
    ASSERT_TRUE(SaveCalendarFile(folders, kCalendarFileName, "soon", kMay2009));
    EXPECT_TRUE(IsCalendarStale(folders, "20090401"));
    ASSERT_TRUE(WriteEncipheredLines(folders.InProgram(kCalendarFileName), {"CalendarDLDate\t20090401", "a", "b"}));
    EXPECT_TRUE(IsCalendarStale(folders, "20090401"));
}

TEST(Dates, TheHoursAfterMidnightEndTheServiceDay) {
    EXPECT_EQ(ServiceMinutes(1, 10) - ServiceMinutes(23, 50), 80);
    const QDate day(2009, 12, 31);
    EXPECT_EQ(ServiceMoment(day, 1, 30), QDateTime(QDate(2010, 1, 1), QTime(1, 30)));
    EXPECT_EQ(ServiceMoment(day, 25, 30), ServiceMoment(day, 1, 30));
    EXPECT_EQ(ServiceDateOf(ServiceMoment(day, 2, 59)), day);
    EXPECT_EQ(FormatUnixTimeJst("0"), "19700101090000");
    EXPECT_EQ(FormatUnixTimeJst("soon"), "");
}

} // namespace
} // namespace norvel
