#include "localserver/endpoints/Service.h"

#include "foundation/calendar/Dates.h"
#include "localserver/Addresses.h"
#include "platform/Codec.h"

#include <QCryptographicHash>

namespace norvel::localserver {
namespace {

constexpr int kJapanUtcOffset = 9 * 3600;
constexpr int kHttpBadRequest = 400;
constexpr int kHttpNotFound = 404;

/// What is checked before an endpoint is asked, and how it is told of a refusal.
enum TFlag {
    Signed = 1,
    Dated = 2,   ///< only where the clients fetch the time and ask again
    Stamped = 4, ///< the clients file the reply under its date and time
    NoBlockText = 8,
    Light = 16, ///< answered without searching or reading the timetables, and at once
};

using THandler = TReply (*)(const TContext&, const TRequest&);

struct TRouteEntry {
    const char* Path;
    THandler Handler;
    int Flags;
};

TReply AnswerNorikae(const TContext& context, const TRequest& request) {
    const QString api = request.Text("api");
    if (api == "Norikae" || api == "Shuden")
        return AnswerRouteSearch(context, request);
    if (api == "TimeTable" || api == "TimeTableAll")
        return AnswerStationTimetable(context, request);
    if (api == "ExtTimeTable")
        return AnswerStopList(context, request);
    if (api == "AirPortTimeTable")
        return AnswerAirTimetable(context, request);
    request.Refuse("api");
}

constexpr TRouteEntry kEntries[] = {
    {"/cgi-bin/norikae.cgi", AnswerNorikae, Signed | Dated | Stamped},
    {"/cgi-bin/bus.cgi", AnswerBus, Signed | Dated | Stamped},
    {"/cgi-bin/time.cgi", AnswerTime, Light},
    {"/cgi-bin/calendar.cgi", AnswerCalendar, Signed | Light},
    {"/cgi-bin/info.cgi", AnswerNotices, Signed | Dated | Light},
    {"/cgi-bin/tenki.cgi", AnswerWeather, Signed | Light},
    {"/cgi-bin/linestatus.cgi", AnswerLineStatus, Signed | Light},
    {"/cgi-bin/download.cgi", AnswerDownload, Signed | Dated},
    {"/cgi-bin/webpush.cgi", AnswerWebPush, Signed | Dated},
    {"/cgi-bin/getMap.cgi", AnswerMap, Signed | NoBlockText},
    {"/cgi-bin/airport_link.cgi", AnswerAirportLinks, Signed | NoBlockText | Light},
    {"/cgi-bin/area_match.cgi", AnswerAreaMatch, NoBlockText | Light},
    {"/cgi-bin/koukoku3.cgi", AnswerAdvertisement, NoBlockText | Light},
    {kPageFolder, AnswerPage, NoBlockText},
};

const TRouteEntry* FindEntry(const QString& path) {
    const QString name = path == "/" || path.startsWith(kPageFolder) ? kPageFolder : path;
    const auto entry = std::ranges::find_if(kEntries, [&](const TRouteEntry& each) { return name == each.Path; });
    return entry == std::end(kEntries) ? nullptr : entry;
}

TReply RefusalReply(const TRouteEntry& entry, const QDateTime& now, int code, const QString& status) {
    TReplyWriter writer;
    writer.Head(now, {{"STATUS", status}}, code);
    { const auto data = writer.Block("/DATA", "/EOD"); }
    TReply reply = writer.Reply();
    if (entry.Flags & NoBlockText)
        reply.HttpStatus = kHttpBadRequest;
    return reply;
}

} // namespace

QDateTime ParseJapanTime(const QString& text) {
    const QTime time = ParseTime(text.mid(8));
    return time.isValid() ? QDateTime(ParseDate(text.left(8)), time, Qt::OffsetFromUTC, kJapanUtcOffset) : QDateTime();
}

TService::TService(const TNetwork& network, TServiceOptions options)
    : network_(network), options_(std::move(options)),
      clockShift_(options_.StartTime.isValid() ? QDateTime::currentDateTimeUtc().msecsTo(options_.StartTime) : 0),
      archives_(network, options_.Origin), links_(options_.LinksFile, Now().date()) {}

bool TService::IsLight(const QString& path) {
    const TRouteEntry* entry = FindEntry(path);
    return !entry || entry->Flags & Light;
}

TReply TService::Answer(const TRequest& request) {
    const TRouteEntry* entry = FindEntry(request.Path());
    if (!entry)
        return {.Body = "Not found\r\n", .HttpStatus = kHttpNotFound};
    try {
        if (entry->Flags & Signed)
            CheckSignature(request);
        if (entry->Flags & Dated)
            CheckDate(request);
        const QDateTime now = entry->Flags & Stamped ? NextStamp() : Now();
        return entry->Handler({network_, now, options_.Origin, options_.ProgramDate, archives_, links_}, request);
    } catch (const TRefusal& refusal) {
        return RefusalReply(*entry, Now(), refusal.Code, refusal.Message());
    } catch (const std::exception& error) {
        qWarning().noquote() << request.Path() << "failed:" << error.what();
        return RefusalReply(*entry, Now(), kAnswerFailure, "INTERNAL ERROR");
    }
}

QDateTime TService::Now() const {
    return QDateTime::currentDateTimeUtc().addMSecs(clockShift_).toOffsetFromUtc(kJapanUtcOffset);
}

// The present second, or the one after the last stamp while searches come faster than the clock runs.
QDateTime TService::NextStamp() {
    const qint64 now = Now().toSecsSinceEpoch();
    qint64 last = lastStamp_;
    while (!lastStamp_.compare_exchange_weak(last, std::max(now, last + 1))) {
    }
    return QDateTime::fromSecsSinceEpoch(std::max(now, last + 1), Qt::OffsetFromUTC, kJapanUtcOffset);
}

void TService::CheckSignature(const TRequest& request) const {
    const QByteArray signedText = EncodeCp932(request.Text("date") + options_.SigningText);
    if (request.Text("dcode").toLatin1() != QCryptographicHash::hash(signedText, QCryptographicHash::Md5).toHex())
        throw TRefusal(kAnswerBadSignature, "BAD SIGNATURE");
}

// In the small hours yesterday's service day is still running, and its date is good too.
void TService::CheckDate(const TRequest& request) const {
    const QDateTime now = Now();
    const QDate date = ParseDate(request.Text("date"));
    if (date != now.date() && date != ServiceDateOf(now))
        throw TRefusal(kAnswerWrongDate, "WRONG DATE");
}

TReply StatusReply(const TContext& context, TDocStatus status) {
    const TServiceCalendar& calendar = context.Network.Calendar;
    TReplyWriter writer;
    {
        // A document without children would not be read at all.
        const auto document = writer.TrainDoc(context.Now, status);
        const auto condition = writer.Open("condition");
        writer.Date("date", context.Now.date(), calendar.DayType(context.Now.date()));
        if (status == TDocStatus::NoService) {
            const auto term = writer.Open("validityTerm");
            for (const auto& [type, day] : {std::pair("from", calendar.First), std::pair("to", calendar.Last)}) {
                const auto validity = writer.Open("validityDate", {{"type", type}});
                writer.Date("date", day, calendar.DayType(day));
            }
        }
    }
    return writer.Reply();
}

std::optional<int> StationParameter(const TContext& context, const TRequest& request, const QString& key) {
    return context.Network.FindStation(request.Text(key).toInt());
}

} // namespace norvel::localserver
