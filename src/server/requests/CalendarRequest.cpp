#include "server/requests/CalendarRequest.h"

#include "foundation/calendar/Calendar.h"
#include "foundation/text/Numbers.h"
#include "platform/Clock.h"
#include "server/net/Sender.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/PlainBlocks.h"

namespace norvel {

void TnorvelCalendar::Download(const TServerSession& session, THashString params, const std::stop_token& stop) {
    TSender sender(session, stop);
    sender.SendRequest(TEndpoint::Calendar, params);
    ParseReply(sender.ReplyLines());
}

void TnorvelCalendar::ParseReply(const QStringList& lines) {
    const TPlainBlocks blocks = ReadPlainBlocks(lines);
    const bool refused = blocks.Head.ContainsKey("SC") && blocks.Head.Get("SC") != kAnswerOk;
    dataLines_ = refused ? QStringList() : blocks.DataLines;
}

int RequestCalendarFile(const TServerSession& session, const QString& date, const std::stop_token& stop) {
    THashString params;
    session.AddCommonParams(params);
    session.AddDistribution(params);
    session.AddSignature(params, date);
    params.Put("FC", "10");

    int written = 0;
    const auto fetchInto = [&](const char* fileName) {
        TnorvelCalendar calendar;
        calendar.Download(session, params, stop);
        const bool saved = SaveCalendarFile(session.Folders(), fileName, date, calendar.GetDataLines());
        written += saved ? 1 : 0;
        return saved;
    };
    const int year = ParseIntOr(date.left(4), JapanNow().date().year());
    try {
        fetchInto(kCalendarFileName);
        params.Put("year", QString::number(year - 1));
        if (!fetchInto(kPreviousCalendarFileName))
            return written;
        params.Put("year", QString::number(year + 1));
        fetchInto(kNextCalendarFileName);
    } catch (const TError&) {
        // Without a calendar the day kind follows from the weekday alone.
    }
    return written;
}

TCalendarUpdate UpdateCalendar(const TServerSession& session, const QString& date, const std::stop_token& stop) {
    if (!IsCalendarStale(session.Folders(), date))
        return TCalendarUpdate::Current;
    RequestCalendarFile(session, date, stop);
    return TCalendarUpdate::Requested;
}

} // namespace norvel
