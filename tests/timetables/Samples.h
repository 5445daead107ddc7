#pragma once

#include "foundation/model/TrainDoc.h"

namespace norvel {

/// A weekday timetable of 東京. A departure is "hour minute kind destination [note]".
inline TTrainDoc SampleTimetable(const QStringList& departures) {
    TTrainDoc document;
    TTimetable& timetable = document.TimetableList.Ensure()[document.TimetableList.Ensure().Add({})];
    TTimetableInfo& info = timetable.TimetableInfo.Ensure();
    info.Station = TStation{"149", "東京"};
    info.Line.Ensure().LineName = "中央線";
    info.Direction = TDirection{"1", "高尾方面"};
    info.WeekPattern = "平日";
    info.RevisionDate = TDate{"2009", "3", "5", {}};
    for (const QString& departure : departures) {
        const QStringList words = departure.split(' ');
        TTimetableData data;
        data.StationTo.Ensure().Time = TTime{{}, words[0], words[1]};
        data.Kind = words[2];
        data.StationTo->StationName = words[3];
        data.TrainNote = words.value(4);
        timetable.TimetableDataList.Ensure().Add(data);
    }
    document.AddAbbreviationTable({{{"快", "快速"}, {"特", "夢 特急"}}, "kind", {}});
    document.AddAbbreviationTable({{{"高", "高尾"}, {"新", "新宿"}}, "station", {}});
    return document;
}

/// A stop list over `stations` stations, whose second is listed twice. A train is its key's type, or "own" for the
/// route's; train n leaves at n:00, and the second train passes the second station.
inline TTrainDoc SampleStopList(const QStringList& trains, int stations = 3) {
    TTrainDoc document;
    document.SearchParams.Put("TX", "00000000ABCD12340000000A000A");
    TLineTimetable& list = document.LineTimetable.Ensure();
    list.LineTimetableInfo.Ensure().Date = TDate{"2009", "3", "5", {}};
    list.LineTimetableInfo->PreviousNextTrainKey = "ROUTE";
    list.LineTimetableInfo->TrainRemainNumbers = {{"before", 11}, {"after", 10}};
    TTimetableStationInfoList stops;
    for (int station = 0; station < stations; ++station)
        stops.Add({QString::number(station), TStation{{}, QString("駅 %1").arg(station)}, {}});
    list.TimetableLineInfoList.Ensure().Add({"甲線", stops});
    list.TimetableLineInfoList->Add({"乙線", TTimetableStationInfoList{{stops[1]}}});
    list.TimetableTrainDataList.Ensure();
    for (int index = 0; index < trains.size(); ++index) {
        TTimetableTrainData train;
        train.Selected = trains[index] == "own" ? "true" : "false";
        train.Kind = "快速";
        train.BoundFor = "高尾";
        train.TrainNote = trains[index] == "alert" ? "一行目#13#10二行目" : "";
        train.TimetableKey = {trains[index], QString("KEY%1").arg(index)};
        for (int station = 0; station < stations; ++station) {
            const TTime time{{}, QString::number(index), QString("%1").arg(station, 2, 10, QChar('0'))};
            train.StationInfos.Add({QString::number(station),
                                    index == 1 && station == 1 ? "skip" : "stop",
                                    {{station == stations - 1 ? "arrival" : "departure", time}}});
        }
        list.TimetableTrainDataList->Add(train);
    }
    return document;
}

} // namespace norvel
