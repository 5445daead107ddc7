#pragma once

#include "foundation/calendar/Calendar.h"
#include "foundation/model/TrainDoc.h"
#include "results/html/MakeHtml.h"
#include "server/requests/Norikae.h"

namespace norvel {

class TRun;

/// One direction of a line at a station, as the server knows it.
struct TTimetableQuery {
    QString LineStationCode; ///< "station number-line number"
    QString DirectionCode;
};

/// The timetables of all day kinds, in both notations.
struct TStationTimetable {
    TTimetableQuery Query;
    TTrainDoc Compact;
    TTrainDoc Full;

    const TTrainDoc& Document(TNotation notation) const { return notation == TNotation::Compact ? Compact : Full; }

    /// Null when nothing runs on that day.
    const TTimetable* Find(TNotation notation, TDayKind day) const;
    bool RunsOn(TDayKind day) const { return Find(TNotation::Compact, day) && Find(TNotation::Full, day); }

    /// "yyyymmdd"; throws TError when the day's timetable has none.
    QString RevisionDate(TDayKind day) const;

    /// When the server answered, "yyyymmddhhnnss"; empty for a replay.
    QString AccessStamp() const;
};

/// How a station timetable is asked for.
struct TTimetableFetch {
    TSearchOptions Search = {};
    bool CheckStatus = true;      ///< without it, a result that reports a failure simply runs on no day
    THashString ExtraParams = {}; ///< such as a launch file's; they replace the request's own
};

/// Makes the two requests, one per notation. Throws TError.
TStationTimetable FetchStationTimetable(TRun& run, const TTimetableQuery& query, const TTimetableFetch& how);

/// The time of a departure link in a timetable page; invalid for any other address.
QTime ParseDepartureLink(const QString& address);

} // namespace norvel
