#pragma once

#include "foundation/collections/HashMap.h"
#include "foundation/model/Line.h"

namespace norvel {

/// The header of a station timetable.
struct TTimetableInfo {
    TOptional<TStation> Station;
    TOptional<TLine> Line;
    TOptional<TDirection> Direction;
    QString WeekPattern;
    TOptional<TDate> RevisionDate;
};

/// One departure.
struct TTimetableData {
    TOptional<TStationTo> StationTo; ///< the destination; its time is the departure at the timetable's station
    QString Kind;
    QString TrainNote;
};

/// The departures in time order.
struct TTimetableDataList : TModelList<TTimetableData> {};

/// The timetable of one station, direction and day kind.
struct TTimetable {
    QString GroupId; ///< ties a member of a TTimetableList to its abbreviation tables; otherwise empty
    TOptional<TTimetableInfo> TimetableInfo;
    TOptional<TTimetableDataList> TimetableDataList;
};

/// A timetable that has a group id.
using TTimetableAll = TTimetable;

/// A sign printed in a timetable and its meaning.
struct TAbbreviation {
    QString ShortName;
    QString LongName;
};

/// The signs of one type: "station" (destinations) or "kind" (train kinds).
struct TAbbreviationTable : TModelList<TAbbreviation> {
    QString Type;
    QString GroupId;
};

/// Several timetables of one station.
struct TTimetableList : TModelList<TTimetable> {
    THashMap<TAbbreviationTable> AbbreviationTables;

    /// Stores the table; a later one of the same group and type replaces it.
    void AddAbbreviationTable(TAbbreviationTable table);
    const TAbbreviationTable* FindAbbreviationTable(const QString& groupId, const QString& type) const;
};

/// A line that serves a station, with its directions.
struct TLineStationInfo {
    TOptional<TStation> Station;
    TOptional<TLine> Line;
    TModelList<TDirection> Directions;
};

/// The lines of a station.
struct TLineStationInfoList : TModelList<TLineStationInfo> {};

/// A direction and day kind that a station offers.
struct TTimeTableDirectionWeek {
    QString GroupId;
    QString Status;
    QString DirectionName;
    QString WeekPattern;
};

/// All directions and day kinds of a station.
struct TTimeTableDirectionWeekList : TModelList<TTimeTableDirectionWeek> {};

/// The table of contents of a TTimetableList.
struct TTimeTableListInfo {
    TOptional<TTimeTableDirectionWeekList> DirectionWeekList;
};

} // namespace norvel
