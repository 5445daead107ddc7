#include "results/share/OutlookSave.h"

#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "platform/DesktopHandlers.h"
#include "platform/Files.h"
#include "platform/Opener.h"
#include "results/route/RouteTexts.h"

#include <QFileInfo>
#include <QUuid>

#include <cerrno>

namespace norvel {
namespace {

constexpr char kCalendarFolder[] = "Calendar";
constexpr char kAppointmentFile[] = "Appointment.ics";
constexpr int kMaxLineBytes = 75;
constexpr int kHoursPerDay = 24;

QString EscapeText(QString text) {
    text.removeIf([](QChar c) { return (c < u' ' && c != u'\n' && c != u'\t') || c == u'\x7F'; });
    return text.replace('\\', "\\\\").replace(';', "\\;").replace(',', "\\,").replace('\n', "\\n");
}

/// Breaks a content line between characters.
QByteArray Fold(const QString& line) {
    QByteArray rest = line.toUtf8();
    QByteArray folded;
    while (rest.size() > kMaxLineBytes) {
        qsizetype cut = kMaxLineBytes;
        while ((rest[cut] & 0xC0) == 0x80)
            --cut;
        folded += rest.left(cut) + "\r\n";
        rest = ' ' + rest.mid(cut);
    }
    return folded + rest + "\r\n";
}

QString Stamp(const QDateTime& moment) {
    return FormatDate(moment.date()) + 'T' + FormatTime(moment.time());
}

QByteArray ToICalendar(const TOutlookSave& event) {
    static constexpr const char* kPriorities[] = {"PRIORITY:9", "PRIORITY:5", "PRIORITY:1"};
    QStringList lines{"BEGIN:VCALENDAR",
                      "VERSION:2.0",
                      "PRODID:-//Norvel//Tarvo//JA",
                      "BEGIN:VEVENT",
                      "UID:" + QUuid::createUuid().toString(QUuid::WithoutBraces),
                      "DTSTAMP:" + Stamp(QDateTime::currentDateTimeUtc()) + 'Z',
                      "SUMMARY:" + EscapeText(event.Subject),
                      "DESCRIPTION:" + EscapeText(event.Body),
                      "LOCATION:" + EscapeText(event.Location),
                      kPriorities[static_cast<int>(event.Importance)]};
    if (event.AllDayEvent) {
        lines << "DTSTART;VALUE=DATE:" + FormatDate(event.Start.date())
              << "DTEND;VALUE=DATE:" + FormatDate(event.End.date().addDays(1));
    } else {
        lines << "DTSTART:" + Stamp(event.Start);
        if (event.End > event.Start)
            lines << "DTEND:" + Stamp(event.End);
    }
    if (event.ReminderSet) {
        lines << QStringList{"BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:" + EscapeText(event.Subject),
                             QString("TRIGGER:-PT%1M").arg(event.ReminderMinutesBeforeStart), "END:VALARM"};
    }
    QByteArray file;
    for (const QString& line : lines + QStringList{"END:VEVENT", "END:VCALENDAR"})
        file += Fold(line);
    return file;
}

} // namespace

TOutlookSave::TResult TOutlookSave::Save(const TFolders& folders, const TOpener& opener, TWriteResult* written) const {
    if (!HasDesktopHandler("text/calendar"))
        return TResult::NoCalendarProgram;
    const QString folder = folders.InUserData(kCalendarFolder);
    if (!MakePrivateFolder(folder)) {
        if (written != nullptr)
            *written = TWriteFailure{folder, QFileInfo(folder).exists() ? ENOTDIR : errno};
        return TResult::NoFolder;
    }
    if (!Start.isValid() || !End.isValid() || (AllDayEvent ? End.date() < Start.date() : End < Start))
        return TResult::Invalid;
    const QString path = folder + '/' + kAppointmentFile;
    const TWriteResult saved = WriteFileBytes(path, ToICalendar(*this));
    if (written != nullptr)
        *written = saved;
    return saved && opener.OpenLocalFile(path) ? TResult::Saved : TResult::NotSaved;
}

QDateTime MomentOf(const TStationPoint& point) {
    const int hour = point.Time ? ParseIntOr(point.Time->Hour, -1) : -1;
    if (hour < 0)
        return {};
    const QTime time(hour % kHoursPerDay, ParseIntOr(point.Time->Minute, -1));
    return time.isValid() ? QDateTime(ToQDate(point.Date).addDays(hour / kHoursPerDay), time) : QDateTime();
}

} // namespace norvel
