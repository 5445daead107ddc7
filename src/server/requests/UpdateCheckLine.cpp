#include "server/requests/UpdateCheckLine.h"

#include "foundation/model/TrainDoc.h"
#include "foundation/text/Numbers.h"
#include "server/requests/Norikae.h"

namespace norvel {
namespace {

/// yyyymmdd as a number; 0 when the result has none.
int RevisionDateOf(const TTrainDoc& result) {
    if (!result.Timetable || !result.Timetable->TimetableInfo || !result.Timetable->TimetableInfo->RevisionDate)
        return 0;
    const TDate& date = *result.Timetable->TimetableInfo->RevisionDate;
    return ParseIntOr(date.Year + PadLeftWithZeros(date.Month, 2) + PadLeftWithZeros(date.Day, 2), 0);
}

} // namespace

bool TGetTimeTable::Request(TServerSession& session, const std::atomic<bool>& searchRunning,
                            const std::stop_token& stop) {
    if (searchRunning)
        return false;
    THashString params{{"api", "TimeTable"}, {"SF", LineStationCode}, {"D", DirectionCode}, {"DW", DayKind},
                       {"TM", "0500"},       {"PN", "0100"},          {"NF", "2"},          {"history_off", "1"}};
    session.AddCommonSearchParams(params);
    TNorikae request(session, params, stop);
    request.Options.KeepAccessStamp = true;
    try {
        request.Execute();
    } catch (const TError&) {
        return false;
    }
    Result = request.GetResult();
    AccessDate = params.Get("access_date");
    AccessTime = params.Get("access_time");
    return true;
}

void TUpdateCheckLine::CheckTimetable(TServerSession& session, const std::atomic<bool>& searchRunning,
                                      const std::stop_token& stop) {
    TGetTimeTable fetch{LineStationCode, DirectionCode, DayKind};
    if (!fetch.Request(session, searchRunning, stop))
        return;
    AccessDate = fetch.AccessDate;
    AccessTime = fetch.AccessTime;
    const int revision = fetch.Result->Status == "0" ? RevisionDateOf(*fetch.Result) : 0;
    const std::optional<int> known = ParseInt(KnownRevisionDate);
    if (revision != 0 && known)
        ChangedFlag = revision == *known ? "0" : "1";
}

} // namespace norvel
