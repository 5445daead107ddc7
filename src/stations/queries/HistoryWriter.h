#pragma once

#include "stations/lists/StationList.h"
#include "stations/queries/HistoryQueries.h"

namespace norvel {

class THashString;
struct TTrainDoc;

/// The inputs of an air search as the user saw them.
struct TAirportOFFLineInput {
    QString FromAirName;
    QString ToAirName;
    QString AN;
    QString Time;
};

/// What the history shows of a search but its request does not carry.
struct THistoryDisplay {
    QString BusNameFrom = {};
    QString BusNameTo = {};
    QString BusSectionName = {};
    TAirportOFFLineInput Air = {};
};

/// The kind of search that a request's "api" parameter names.
THistoryKind HistoryKindOf(const QString& api);

/// The two rows of a recorded search, as they are written.
struct TSearchHistoryRows {
    TSqlValues Main;
    TSqlValues Extra;
};

/// The rows of a finished search. Throws TError when the parameters cannot be stored.
TSearchHistoryRows MakeSearchHistoryRows(const TDatabase& database, const TStationLists& stations,
                                         const THashString& parameters, const TTrainDoc& document,
                                         const THistoryDisplay& display = {});
/// Writes both rows or, failing with the file and the cause, neither. `before` runs first, in the same transaction;
/// what it throws is a failure like any other.
TWriteResult WriteSearchHistoryRows(const TDatabase& database, const TSearchHistoryRows& rows,
                                    const std::function<void(TConnection&)>& before = {});

/// Records a finished search in both history tables or, giving false, in neither. `before` runs first, in the
/// same transaction; what it throws is a failure like any other.
bool InsertSearchHistory(const TDatabase& database, const TStationLists& stations, const THashString& parameters,
                         const TTrainDoc& document, const THistoryDisplay& display = {},
                         const std::function<void(TConnection&)>& before = {});

} // namespace norvel
