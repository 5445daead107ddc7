#include "results/timetable/StopTable.h"

namespace norvel {
namespace {

TTrainStatus StatusOf(const TTimetableTrainData& train) {
    if (train.Selected == "true")
        return TTrainStatus::Own;
    if (train.TimetableKey.Type.isEmpty())
        return TTrainStatus::Unavailable;
    return train.TimetableKey.Type == "alert" ? TTrainStatus::Alert : TTrainStatus::Other;
}

QString TimeText(const TTimetableTrainStationInfo& stop, const QString& type) {
    const TArrivalDepartureTime* entry = stop.FindArrivalDepartureTime(type);
    return entry && entry->Time ? entry->Time->Hour + ':' + entry->Time->Minute : QString();
}

TLineData LineDataOf(const TTimetableTrainData& train, const QStringList& groupIds) {
    TLineData data;
    data.Status = StatusOf(train);
    data.Kind = train.Kind;
    data.BoundFor = train.BoundFor;
    data.Note = QString(train.TrainNote).replace("#13#10", "\n");
    data.Key = train.TimetableKey.Key;
    for (const QString& groupId : groupIds) {
        const TTimetableTrainStationInfo* stop = train.FindStationInfo(groupId);
        if (stop && stop->Type == "stop") {
            const QString departure = TimeText(*stop, "departure");
            data.Cells << (departure.isEmpty() ? TimeText(*stop, "arrival") : departure);
            if (data.DepartureTime.isEmpty())
                data.DepartureTime = departure;
        } else {
            data.Cells << (stop && stop->Type == "skip" ? kPassingMark : "");
        }
    }
    return data;
}

} // namespace

QString TStopTable::Title() const {
    if (Stations.isEmpty())
        ThrowIndexError(0);
    return Stations.first() + "～" + Stations.last() + "の時刻表";
}

TStopTable BuildStopTable(const TTrainDoc& document) {
    TStopTable table;
    QStringList groupIds;
    for (const TTimetableLineInfo& line : *document.LineTimetable->TimetableLineInfoList) {
        for (const TTimetableStationInfo& station : *line.StationInfoList) {
            if (groupIds.contains(station.GroupId))
                continue;
            groupIds << station.GroupId;
            table.Stations << station.Station->StationName;
        }
    }
    for (const TTimetableTrainData& train : *document.LineTimetable->TimetableTrainDataList)
        table.Trains.push_back(LineDataOf(train, groupIds));
    return table;
}

} // namespace norvel
