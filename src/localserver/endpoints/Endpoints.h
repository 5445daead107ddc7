#pragma once

#include "localserver/endpoints/ReplyWriter.h"

// One function for each kind of request; docs/protocol.md describes them.
namespace norvel::localserver {

class TArchiveStore;
class TLinkStore;

/// What an endpoint needs besides its request.
struct TContext {
    const TNetwork& Network;
    QDateTime Now;  ///< Japan time; for a search, a moment that no other search has
    QString Origin; ///< "http://127.0.0.1:8740"
    QString ProgramDate;
    TArchiveStore& Archives;
    TLinkStore& Links;
};

TReply AnswerTime(const TContext& context, const TRequest& request);
TReply AnswerCalendar(const TContext& context, const TRequest& request);
TReply AnswerNotices(const TContext& context, const TRequest& request);
TReply AnswerWeather(const TContext& context, const TRequest& request);
TReply AnswerLineStatus(const TContext& context, const TRequest& request);

TReply AnswerRouteSearch(const TContext& context, const TRequest& request);
TReply AnswerStopList(const TContext& context, const TRequest& request);
TReply AnswerStationTimetable(const TContext& context, const TRequest& request);
TReply AnswerAirTimetable(const TContext& context, const TRequest& request);
TReply AnswerBus(const TContext& context, const TRequest& request);

TReply AnswerDownload(const TContext& context, const TRequest& request);
TReply AnswerWebPush(const TContext& context, const TRequest& request);
TReply AnswerMap(const TContext& context, const TRequest& request);

TReply AnswerAirportLinks(const TContext& context, const TRequest& request);
TReply AnswerAreaMatch(const TContext& context, const TRequest& request);
TReply AnswerAdvertisement(const TContext& context, const TRequest& request);
/// Anything below /tarvo/cgi-bin/.
TReply AnswerPage(const TContext& context, const TRequest& request);

/// A trainDoc that only reports why there is no result.
/// A reply without a result; one that nothing runs tells the period that the timetable covers.
TReply StatusReply(const TContext& context, TDocStatus status);
/// The station whose code the parameter holds.
std::optional<int> StationParameter(const TContext& context, const TRequest& request, const QString& key);
/// A position given in 1/100 arc-second.
TPosition PositionParameters(const TRequest& request, const QString& latitude, const QString& longitude);

} // namespace norvel::localserver
