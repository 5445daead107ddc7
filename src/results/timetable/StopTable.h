#pragma once

#include "foundation/model/TrainDoc.h"

namespace norvel {

/// The cell of a station that a train passes.
inline constexpr char kPassingMark[] = "↓";

/// What searching the route again with a train would mean.
enum class TTrainStatus {
    Own,         ///< it is the route's train already
    Alert,       ///< the route may change greatly
    Unavailable, ///< it cannot be chosen
    Other,
};

/// A train of a stop list.
struct TLineData {
    TTrainStatus Status = TTrainStatus::Other;
    QString Kind;
    QString BoundFor;
    QString Note;
    QString Key;           ///< selects the train in a re-search
    QString DepartureTime; ///< its first departure
    QStringList Cells;     ///< per station: a time, kPassingMark or nothing
};

/// The stop lists of neighbouring trains as a table of stations by trains.
struct TStopTable {
    QStringList Stations;
    std::vector<TLineData> Trains;

    /// "A～Bの時刻表"; throws TError when there is no station.
    QString Title() const;
};

/// Throws TError when the document holds no train timetable.
TStopTable BuildStopTable(const TTrainDoc& document);

} // namespace norvel
