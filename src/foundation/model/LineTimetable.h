#pragma once

#include "foundation/model/Station.h"

namespace norvel {

/// How many further trains exist "before" or "after" those sent.
struct TTrainRemainNumber {
    QString Type;
    int Number = 0;
};

/// The header of a train timetable.
struct TLineTimetableInfo {
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    TOptional<TDate> Date;
    TOptional<TTime> Time;
    TModelList<TTrainRemainNumber> TrainRemainNumbers;
    QString PreviousNextTrainKey;

    /// The first number of that type; 0 when there is none.
    int GetTrainRemainNumber(const QString& type) const;
};

/// A station of a line.
struct TTimetableStationInfo {
    QString GroupId; ///< joins the station to the stops of the trains
    TOptional<TStation> Station;
    TOptional<TTimetableLinkInfo> TimetableLinkInfo;
};

/// The stations of a line in route order.
struct TTimetableStationInfoList : TModelList<TTimetableStationInfo> {};

/// A line of a train timetable.
struct TTimetableLineInfo {
    QString LineName;
    TOptional<TTimetableStationInfoList> StationInfoList;
};

/// The lines that the trains run over.
struct TTimetableLineInfoList : TModelList<TTimetableLineInfo> {};

/// The "arrival" or "departure" of a stop.
struct TArrivalDepartureTime {
    QString Type;
    TOptional<TTime> Time;
};

/// A train at one station.
struct TTimetableTrainStationInfo {
    QString GroupId;
    QString Type; ///< "stop" or "skip"
    TModelList<TArrivalDepartureTime> ArrivalDepartureTimes;

    const TArrivalDepartureTime* FindArrivalDepartureTime(const QString& type) const {
        return ArrivalDepartureTimes.FindFirst(&TArrivalDepartureTime::Type, type);
    }
};

/// The key of a train's own timetable.
struct TTimetableKey {
    QString Type;
    QString Key;
};

/// One train.
struct TTimetableTrainData {
    QString Selected; ///< "true" for the train that the request was about
    QString Kind;
    QString BoundFor;
    QString TrainNote;
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    TOptional<TDate> Date;
    TTimetableKey TimetableKey;
    TModelList<TTimetableTrainStationInfo> StationInfos;

    const TTimetableTrainStationInfo* FindStationInfo(const QString& groupId) const {
        return StationInfos.FindFirst(&TTimetableTrainStationInfo::GroupId, groupId);
    }
};

/// The trains of a train timetable.
struct TTimetableTrainDataList : TModelList<TTimetableTrainData> {};

/// The stop lists of the trains over one route section.
struct TLineTimetable {
    TOptional<TLineTimetableInfo> LineTimetableInfo;
    TOptional<TTimetableLineInfoList> TimetableLineInfoList;
    TOptional<TTimetableTrainDataList> TimetableTrainDataList;
};

} // namespace norvel
