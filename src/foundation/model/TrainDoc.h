#pragma once

#include "foundation/model/Air.h"
#include "foundation/model/Bus.h"
#include "foundation/model/LineTimetable.h"
#include "foundation/model/Route.h"
#include "foundation/model/Timetable.h"

namespace norvel {

/// The root of every route, timetable, bus and air result.
struct TTrainDoc {
    QString Status; ///< "0" when the search succeeded
    /// The request that produced this result, kept for follow-up requests; stored by the caller.
    THashString SearchParams;

    TOptional<TStationSelectionList> StationSelectionList;
    TOptional<TCondition> Condition;
    TOptional<TRouteList> RouteList;
    TOptional<TTrafficInfoNotice> TrafficInfoNotice;

    TOptional<TLineStationInfoList> LineStationInfoList;
    TOptional<TTimetable> Timetable;
    THashMap<TAbbreviationTable> AbbreviationTables;
    TOptional<TTimeTableListInfo> TimetableListInfo;
    TOptional<TTimetableList> TimetableList;
    TOptional<TLineTimetable> LineTimetable;

    TOptional<TBusInfo> BusInfo;
    TOptional<TBusInfo2> BusInfo2;
    TOptional<TAirCondition> AirCondition;
    TOptional<TAirTimeTableDataList> AirTimetableDataList;

    /// Stores the table; a later one of the same type replaces it.
    void AddAbbreviationTable(TAbbreviationTable table);
    const TAbbreviationTable* FindAbbreviationTable(const QString& type) const;
    /// Gives every route its own copy of the notice, so that routes can be replaced one by one.
    void CopyTrafficInfoNoticeToRoutes();
};

} // namespace norvel
