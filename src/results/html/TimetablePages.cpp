#include "results/html/TimetablePages.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/html/MakeHtml.h"
#include "results/print/PrnFile.h"
#include "results/timetable/LineTimeTableToText.h"

namespace norvel {
namespace {

TPrnKind PrnKindOf(TTimetableKind kind) {
    switch (kind) {
    case TTimetableKind::StationCompact:
        return TPrnKind::CompactTimetable;
    case TTimetableKind::StationDetailed:
        return TPrnKind::FullTimetable;
    case TTimetableKind::Bus:
        return TPrnKind::Bus;
    default:
        return TPrnKind::Air;
    }
}

TNotation LayoutOf(TTimetableKind kind) {
    return kind == TTimetableKind::StationCompact ? TNotation::Compact : TNotation::Full;
}

/// The print file, with its templates appended, at the path of `PrintFileOf`.
TWriteResult PreparePrintFile(const TFolders& folders, const TTimetableSource& source, bool display,
                              std::optional<TPrintType> printType) {
    if (TWriteResult written = WritePrnFile(folders, PrnKindOf(source.Kind), source.HeadingFile, source.ItemsFile,
                                            {.HasFirstTrain = source.HasFirstTrain, .AtBusStop = source.AtBusStop});
        !written)
        return written;
    return AppendPrintTemplates(folders, SiblingOfItemsFile(folders, source.ItemsFile), display, source.Kind,
                                printType);
}

bool AppendHeadingField(const QString& printFile, const QString& field) {
    QStringList lines = ReadLinesOrNone(printFile);
    if (lines.isEmpty())
        return false;
    lines[0] += ',' + QuoteField(OnOneLine(field));
    return WriteTextLines(printFile, lines);
}

} // namespace

std::optional<QString> MakePrintablePage(const TFolders& folders, const TTimetableSource& source,
                                         std::optional<TPrintType> printType, const QString& pagePath) {
    RequireWritten(PreparePrintFile(folders, source, false, printType), {});
    const QString printFile = SiblingOfItemsFile(folders, source.ItemsFile);
    const QString page = pagePath.isEmpty() ? SiblingOfItemsFile(folders, source.ItemsFile, ".htm") : pagePath;
    const Pmakehtml maker(folders);
    RequireWritten(source.Kind == TTimetableKind::Bus ? maker.MakeBusTimetableHtml(printFile, page)
                   : source.Kind == TTimetableKind::Air
                       ? maker.MakeAirTimetableHtml(printFile, page)
                       : maker.MakeStationTimetableHtml(LayoutOf(source.Kind), printFile, page),
                   {});
    return page;
}

TWriteResult MakeViewPages(const TFolders& folders, const TTimetableSource& source, const QString& pagePath,
                           const QString& legendPath) {
    if (TWriteResult prepared = PreparePrintFile(folders, source, true, {}); !prepared)
        return prepared;
    const QString printFile = SiblingOfItemsFile(folders, source.ItemsFile);
    const Pmakehtml maker(folders);
    if (source.Kind == TTimetableKind::Bus)
        return maker.MakeBusTimetableViewHtml(printFile, legendPath, pagePath);
    if (source.Kind == TTimetableKind::Air)
        return maker.MakeAirTimetableViewHtml(printFile, pagePath);
    return maker.MakeStationTimetableViewHtml(LayoutOf(source.Kind), printFile, legendPath, pagePath);
}

std::optional<QString> MakeStopListPage(const TFolders& folders, const TTrainDoc& document) {
    try {
        const TLineTimeTableToText writer(folders, "LineTimeTable.PRN", document);
        writer.WriteTimetable();
        const TDate& date = *document.LineTimetable->LineTimetableInfo->Date;
        const QString page = folders.InProgram("LineTimeTable.htm");
        const bool made = AppendPrintTemplates(folders, writer.Path(), false, TTimetableKind::Train) &&
                          AppendHeadingField(writer.Path(), date.Year + '-' + date.Month + '-' + date.Day) &&
                          Pmakehtml(folders).MakeLineTimetableHtml(writer.Path(), page);
        return made ? std::optional(page) : std::nullopt;
    } catch (const TError&) {
        return std::nullopt;
    }
}

} // namespace norvel
