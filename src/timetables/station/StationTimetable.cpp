#include "timetables/station/StationTimetable.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/text/Numbers.h"
#include "results/timetable/DayKinds.h"
#include "server/requests/AnswerCodes.h"
#include "server/run/RequestRunner.h"

#include <QRegularExpression>

namespace norvel {
namespace {

THashString BuildTimetableParams(const TServerSession& session, const TTimetableQuery& query, TNotation notation) {
    THashString params{{"api", "TimeTableAll"},
                       {"SF", query.LineStationCode},
                       {"D", query.DirectionCode},
                       {"DW", "-2"},
                       {"TM", "-1"},
                       {"PN", "-1"},
                       {"NF", notation == TNotation::Compact ? "2" : "0"}};
    session.AddCommonSearchParams(params);
    return params;
}

TTrainDoc Fetch(TRun& run, const TTimetableQuery& query, TNotation notation, const TTimetableFetch& how) {
    THashString params = BuildTimetableParams(run.Session(), query, notation);
    for (const auto& [key, value] : how.ExtraParams) {
        if (key != "NF")
            params.Put(key, value);
    }
    TSearchOptions options = how.Search;
    options.KeepAccessStamp = !options.Replay;
    TSearchReply reply = run.Search(params, options);
    if (how.CheckStatus)
        CheckResultStatus(reply.Doc->Status, TResultSubject::StationTimetable);
    return std::move(*reply.Doc);
}

} // namespace

const TTimetable* TStationTimetable::Find(TNotation notation, TDayKind day) const {
    return FindTimetableForWeekPattern(Document(notation), WeekPatternOf(day));
}

QString TStationTimetable::RevisionDate(TDayKind day) const {
    const TDate& date = *Require(Find(TNotation::Full, day)).TimetableInfo->RevisionDate;
    return date.Year + PadLeftWithZeros(date.Month, 2) + PadLeftWithZeros(date.Day, 2);
}

QString TStationTimetable::AccessStamp() const {
    return Full.SearchParams.Get("access_date") + Full.SearchParams.Get("access_time");
}

TStationTimetable FetchStationTimetable(TRun& run, const TTimetableQuery& query, const TTimetableFetch& how) {
    TStationTimetable timetable{
        {}, Fetch(run, query, TNotation::Compact, how), Fetch(run, query, TNotation::Full, how)};
    timetable.Query = {timetable.Full.SearchParams.Get("SF"), timetable.Full.SearchParams.Get("D")};
    return timetable;
}

QTime ParseDepartureLink(const QString& address) {
    static const QRegularExpression kLink(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kTimetableLinkPrefix) + "([0-9]{2})_([0-9]{2})"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch link = kLink.match(address);
    return link.hasMatch() ? QTime(link.captured(1).toInt() % 24, link.captured(2).toInt()) : QTime();
}

} // namespace norvel
