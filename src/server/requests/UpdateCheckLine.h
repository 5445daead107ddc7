#pragma once

#include "server/net/ServerSession.h"

#include <atomic>
#include <memory>
#include <stop_token>

namespace norvel {

struct TTrainDoc;

/// Fetches one station timetable without recording it in the search history.
struct TGetTimeTable {
    QString LineStationCode;
    QString DirectionCode;
    QString DayKind;

    /// Set by a Request that answers true.
    std::shared_ptr<const TTrainDoc> Result = {};
    QString AccessDate = {};
    QString AccessTime = {};

    /// False on any failure, and without sending while `searchRunning` is set.
    bool Request(TServerSession& session, const std::atomic<bool>& searchRunning, const std::stop_token& stop = {});
};

/// The question whether a timetable has been revised since the user last saw it, and then its answer.
/// Run CheckTimetable as a job of TBackgroundJobs, on a copy.
struct TUpdateCheckLine {
    QString LineStationCode;
    int Row = 0; ///< handed back unchanged, like LineCode and StationCode
    QString DayKind;
    QString KnownRevisionDate; ///< "yyyymmdd"
    QString DirectionCode;
    QString LineCode;
    QString StationCode;

    QString ChangedFlag = {}; ///< "1" revised, "0" not; empty when nothing could be compared
    QString AccessDate = {};
    QString AccessTime = {};

    /// Never throws.
    void CheckTimetable(TServerSession& session, const std::atomic<bool>& searchRunning,
                        const std::stop_token& stop = {});
};

} // namespace norvel
