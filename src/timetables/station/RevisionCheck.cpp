#include "timetables/station/RevisionCheck.h"

#include "server/requests/UpdateCheckLine.h"
#include "server/run/RequestRunner.h"

namespace norvel {

TRevisionCheck::TRevisionCheck(TDatabase database, TRequestRunner& runner, QObject* parent)
    : QObject(parent), database_(std::move(database)), runner_(runner) {
    connect(&runner, &TRequestRunner::BusyChanged, this, &TRevisionCheck::Abandon);
}

void TRevisionCheck::Start(const std::vector<TUsedTimetable>& timetables) {
    Abandon();
    found_ = failed_ = skipped_ = false;
    for (int row = 0; row < std::ssize(timetables); ++row) {
        const TTimetableUse& use = timetables[row].Use;
        skipped_ |= use.Revised;
        if (use.Revised)
            continue;
        const TUpdateCheckLine check{GetLineStationCode(database_, use.Key.Station, use.Key.Line),
                                     row,
                                     use.DayType,
                                     use.Date,
                                     use.Key.Direction,
                                     use.Key.Line,
                                     use.Key.Station};
        ++pending_;
        jobs_.Start(
            [check, &runner = runner_](std::stop_token stop) {
                TUpdateCheckLine answer = check;
                answer.CheckTimetable(runner.Session(), runner.SearchRunning(), stop);
                return answer;
            },
            [this, check](const std::optional<TUpdateCheckLine>& answer) {
                TimetableCheckDone(answer.value_or(check));
            });
    }
}

void TRevisionCheck::Abandon() {
    jobs_.CancelAll();
    if (std::exchange(pending_, 0) > 0)
        emit Finished(TRevisionOutcome::Abandoned);
}

void TRevisionCheck::TimetableCheckDone(const TUpdateCheckLine& check) {
    failed_ |= check.ChangedFlag.isEmpty();
    if (check.ChangedFlag == "1") {
        found_ = true;
        RecordTimetableStationUse(database_, {{check.StationCode, check.LineCode, check.DirectionCode},
                                              check.KnownRevisionDate,
                                              check.DayKind,
                                              check.AccessDate + check.AccessTime,
                                              true});
        emit RevisionFound(check.Row);
    }
    if (--pending_ > 0)
        return;
    if (failed_ && !found_)
        emit Finished(TRevisionOutcome::Failed);
    else
        emit Finished(found_ || skipped_ ? TRevisionOutcome::Revised : TRevisionOutcome::NoneRevised);
}

} // namespace norvel
