#include "results/timetable/BoardFile.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/Xango.h"
#include "results/print/PrnFile.h"
#include "results/timetable/KindMaps.h"
#include "results/timetable/TimetableToText.h"
#include "server/net/ServerErrors.h"

namespace norvel {
namespace {

constexpr int kHeadingLines = 4;

} // namespace

void WriteTickerFile(const TFolders& folders, const QString& fileName, const TTrainDoc& document,
                     const TTimetable& timetable) {
    const TTimetableInfo& info = *timetable.TimetableInfo;
    const TDate& revision = *info.RevisionDate;
    QStringList lines{QString::number(kHeadingLines),
                      revision.Year + "年" + revision.Month + "月" + revision.Day + "日現在", PlaceNameOf(info),
                      info.Line->LineName, info.Direction->DirectionName};
    const TAbbreviationTable* kinds = FindAbbreviations(document, timetable, "kind");
    const TAbbreviationTable* destinations = FindAbbreviations(document, timetable, "station");
    for (const TTimetableData& departure : DeparturesOf(timetable)) {
        const TTime& time = *departure.StationTo->Time;
        lines << JoinListItems({PadLeftWithZeros(time.Hour, 2),
                                PadLeftWithZeros(time.Minute, 2),
                                LongNameOf(kinds, departure.Kind),
                                LongNameOf(destinations, departure.StationTo->StationName),
                                departure.TrainNote,
                                {}});
    }
    const QString path = folders.InUserData(fileName);
    RequireWritten(WriteEncipheredLines(path, lines), FileCreationError(path).Message());
}

std::optional<TBoardFile> ReadTickerFile(const TFolders& folders, const QString& fileName) {
    const QStringList lines = ReadEncipheredLines(folders.InUserData(fileName));
    if (lines.isEmpty())
        return std::nullopt;
    TBoardFile board;
    int headingLines = ParseIntOr(lines.value(0), 0);
    if (headingLines >= kHeadingLines && headingLines < lines.size()) {
        board.Revision = lines[1];
        board.Station = lines[2];
        board.Line = lines[3];
        board.Direction = lines[4];
    } else {
        // The heading is damaged: the trains are taken to follow it where the suite writes them.
        headingLines = kHeadingLines;
        ++board.DamagedLines;
    }
    for (const QString& line : lines.mid(headingLines + 1)) {
        // A train line holds two digits of hour and of minute and all its fields; a cut one is not a train.
        const QStringList items = line.split(',');
        const std::optional<int> hour = items.value(0).size() == 2 ? ParseInt(items.value(0)) : std::nullopt;
        const std::optional<int> minute = items.value(1).size() == 2 ? ParseInt(items.value(1)) : std::nullopt;
        if (hour && minute && *hour >= 0 && *minute >= 0 && *minute < 60 && items.size() >= 5)
            board.Departures.push_back({*hour, *minute, items.value(2), items.value(3), items.value(4)});
        else
            ++board.DamagedLines;
    }
    if (board.DamagedLines > 0 && board.Departures.empty())
        return std::nullopt;
    return board;
}

} // namespace norvel
