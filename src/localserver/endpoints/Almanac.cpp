#include "foundation/calendar/Dates.h"
#include "localserver/endpoints/Endpoints.h"

// The clock, the calendar and the notices.
namespace norvel::localserver {

TReply AnswerTime(const TContext& context, const TRequest&) {
    TReplyWriter writer;
    writer.Head(context.Now);
    {
        const auto data = writer.Block("/DATA", "/EOD");
        writer.Field("DATE", FormatDate(context.Now.date()));
        writer.Field("TIME", FormatTime(context.Now.time()));
    }
    return writer.Reply();
}

TReply AnswerCalendar(const TContext& context, const TRequest& request) {
    const int year = request.Integer("year", 1, 9999, request.Date("date").year());
    TReplyWriter writer;
    writer.Head(context.Now);
    {
        const auto data = writer.Block("/DATA", "/EOD");
        writer.Field("FORMAT", "D76HC");
        writer.Field("YEAR", year);
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
            if (date.day() == 1)
                writer.Field("MONTH", date.month());
            // The day, the weekday from Sunday as 0, an unused field, the holiday flag, another unused field.
            writer.Row({date.day(), date.dayOfWeek() % 7, 0, int(context.Network.Calendar.IsHoliday(date)), 0});
        }
    }
    return writer.Reply();
}

TReply AnswerNotices(const TContext& context, const TRequest&) {
    const TNetwork& network = context.Network;
    TReplyWriter writer;
    writer.Head(context.Now);
    {
        const auto data = writer.Block("/DATA", "/EOD");
        writer.Field("DATE", FormatDate(context.Now.date()));
        writer.Field("TIME", FormatTime(context.Now.time()));
    }
    {
        const auto info = writer.Block("/INFO", "/EOI");
        for (const QString& notice : network.Notices)
            writer.Text(notice);
        if (network.Notices.isEmpty())
            writer.Text(network.Calendar.Last.toString("この時刻表はyyyy年M月d日まで有効です。運賃は目安です。"));
    }
    return writer.Reply();
}

} // namespace norvel::localserver
