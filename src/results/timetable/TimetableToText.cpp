#include "results/timetable/TimetableToText.h"

#include "foundation/model/RouteRoutines.h"
#include "foundation/tables/ColorTables.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/print/PrnFile.h"
#include "results/timetable/KindMaps.h"

namespace norvel {
namespace {

constexpr int kCellsPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr char kShortEmptyCell[] = ",,";
constexpr char kLongEmptyCell[] = ",,,";

TKindMaps KindMapsOf(const TFolders& folders, const TTrainDoc& document, const TTimetable& timetable) {
    TIntHashTable kindColors;
    LoadKindColorTable(folders, kindColors);
    return BuildKindMaps(document, timetable, kindColors);
}

QString DestinationLegend(const TAbbreviationTable* signs, const QString& usual) {
    QStringList entries;
    if (signs) {
        for (const TAbbreviation& sign : *signs) {
            if (sign.ShortName != usual)
                entries << sign.ShortName + "＝" + sign.LongName;
        }
    }
    if (const QString name = LongNameOf(signs, usual); !TTool::Trim(name).isEmpty())
        entries << "無印＝" + name;
    return entries.join("　");
}

QString Legend(const TTrainDoc& document, const TTimetable& timetable, const TKindMaps& maps) {
    const TAbbreviationTable* kindNames = FindAbbreviations(document, timetable, "kind");
    QStringList items;
    for (const QString& kind : maps.Kinds) {
        if (const QString name = LongNameOf(kindNames, kind); !name.isEmpty() && name != kLocalTrainKind)
            items << QString::number(maps.Colors[kind]) << name + "　";
    }
    items << "clBlack" << DestinationLegend(FindAbbreviations(document, timetable, "station"), maps.UsualDestination);
    return JoinListItems(items);
}

QString MinuteText(const TTimetableData& departure) {
    return (departure.TrainNote == kFirstTrainNote ? "U" : "") + departure.StationTo->Time->Minute;
}

QString HourLine(const QString& hour, QStringList cells, const char* emptyCell) {
    while (cells.size() < kCellsPerHour)
        cells << emptyCell;
    return hour + ',' + JoinQuotedFields(cells);
}

QString HourLine(int hour, const QStringList& cells, const char* emptyCell) {
    return HourLine(QString::number(hour).rightJustified(2), cells, emptyCell);
}

int HourOf(const TTimetableData& departure) {
    const int hour = RequireInt(departure.StationTo->Time->Hour);
    if (hour < 0 || hour >= 2 * kHoursPerDay)
        ThrowIndexError(hour);
    return hour;
}

/// One line per hour from the first departure to the last.
QStringList GridLines(const TTimetable& timetable, const char* emptyCell,
                      const std::function<QStringList(const TTimetableData&)>& cellOf) {
    const TTimetableDataList& departures = DeparturesOf(timetable);
    if (departures.IsEmpty())
        return {HourLine(QString(), {}, emptyCell)};
    QStringList lines;
    QStringList cells;
    int hour = HourOf(departures.First());
    for (const TTimetableData& departure : departures) {
        if (const int next = HourOf(departure); next != hour) {
            lines << HourLine(hour, std::exchange(cells, {}), emptyCell);
            for (int missing = hour + 1; missing < (next < hour ? next + kHoursPerDay : next); ++missing)
                lines << HourLine(missing % kHoursPerDay, {}, kShortEmptyCell);
            hour = next;
        }
        cells << JoinListItems(cellOf(departure));
    }
    return lines << HourLine(hour, cells, emptyCell);
}

} // namespace

TTimetableToText::TTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document,
                                   QString headingFileName)
    : folders_(std::move(folders)), itemsFileName_(std::move(itemsFileName)), document_(document),
      headingFileName_(std::move(headingFileName)) {}

void TTimetableToText::WriteHeader(const QString& weekPattern) const {
    Write(headingFileName_, weekPattern, [this](const TTimetable& timetable) {
        const TTimetableInfo& info = *timetable.TimetableInfo;
        const QString title = ' ' + PlaceNameOf(info) + "　" + info.Line->LineName + "　" +
                              info.Direction->DirectionName + "　時刻表　" + info.WeekPattern;
        const QString revision = ' ' + info.RevisionDate->Year + "年 " + PadLeftWithZeros(info.RevisionDate->Month, 2) +
                                 "月" + PadLeftWithZeros(info.RevisionDate->Day, 2) + "日現在";
        const QString legend = Legend(document_, timetable, KindMapsOf(folders_, document_, timetable));
        return QStringList{JoinQuotedFields({OnOneLine(title), OnOneLine(revision), legend}) + ',' +
                           QString::number(GetMaxTrainsPerHour(timetable))};
    });
}

void TTimetableToText::WriteCompactGrid(const QString& weekPattern) const {
    Write(itemsFileName_, weekPattern, [this](const TTimetable& timetable) {
        const TKindMaps maps = KindMapsOf(folders_, document_, timetable);
        return GridLines(timetable, kShortEmptyCell, [&](const TTimetableData& departure) {
            const QString& sign = departure.StationTo->StationName;
            return QStringList{QString::number(maps.Colors[departure.Kind]),
                               sign == maps.UsualDestination ? "　" : sign, MinuteText(departure)};
        });
    });
}

void TTimetableToText::WriteFullGrid(const QString& weekPattern) const {
    Write(itemsFileName_, weekPattern, [this](const TTimetable& timetable) {
        const TKindMaps maps = KindMapsOf(folders_, document_, timetable);
        return GridLines(timetable, kLongEmptyCell, [&](const TTimetableData& departure) {
            return QStringList{QString::number(maps.Colors[departure.Kind]), departure.Kind, MinuteText(departure),
                               TTool::Trim(departure.StationTo->StationName)};
        });
    });
}

void TTimetableToText::Write(const QString& fileName, const QString& weekPattern,
                             const std::function<QStringList(const TTimetable&)>& makeLines) const {
    QStringList lines;
    try {
        lines = makeLines(Require(FindTimetableForWeekPattern(document_, weekPattern)));
    } catch (const TError&) {
        throw TError(kTraindocError);
    }
    RequireWritten(WriteTextLines(folders_.InUserData(fileName), lines), kTraindocError);
}

int GetMaxTrainsPerHour(const TTimetable& timetable) {
    int most = 0;
    int count = 0;
    QString hour;
    for (const TTimetableData& departure : DeparturesOf(timetable)) {
        const QString& next = departure.StationTo->Time->Hour;
        count = std::exchange(hour, next) == next ? count + 1 : 1;
        most = std::max(most, count);
    }
    return most;
}

bool IsBusTimetable(const TTimetableInfo& info) {
    return info.Line && info.Line->IsBus();
}

QString PlaceNameOf(const TTimetableInfo& info) {
    return IsBusTimetable(info) ? info.Station->StationName : TTool::StationWithWord(info.Station->StationName);
}

bool HasFirstTrain(const TTimetable& timetable) {
    return DeparturesOf(timetable).FindFirst(&TTimetableData::TrainNote, kFirstTrainNote) != nullptr;
}

} // namespace norvel
