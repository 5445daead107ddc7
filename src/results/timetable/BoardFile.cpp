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
                                time.Minute,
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
    const int headingLines = ParseIntOr(lines.value(0), 0);
    if (headingLines < kHeadingLines || headingLines >= lines.size())
        return std::nullopt;
    TBoardFile board{lines[1], lines[2], lines[3], lines[4], {}};
    for (const QString& line : lines.mid(headingLines + 1)) {
        const QStringList items = line.split(',');
        const std::optional<int> hour = ParseInt(items.value(0));
        const std::optional<int> minute = ParseInt(items.value(1));
        if (hour && minute)
            board.Departures.push_back({*hour, *minute, items.value(2), items.value(3), items.value(4)});
    }
    return board;
}

} // namespace norvel
