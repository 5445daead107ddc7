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

/// The path of the print file, with its templates appended.
std::optional<QString> PreparePrintFile(const TFolders& folders, const TTimetableSource& source, bool display,
                                        std::optional<TPrintType> printType) {
    const QString path = SiblingOfItemsFile(folders, source.ItemsFile);
    const bool written = WritePrnFile(folders, PrnKindOf(source.Kind), source.HeadingFile, source.ItemsFile,
                                      {.HasFirstTrain = source.HasFirstTrain, .AtBusStop = source.AtBusStop}) &&
                         AppendPrintTemplates(folders, path, display, source.Kind, printType);
    return written ? std::optional(path) : std::nullopt;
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
    const std::optional<QString> printFile = PreparePrintFile(folders, source, false, printType);
    if (!printFile)
        return std::nullopt;
    const QString page = pagePath.isEmpty() ? SiblingOfItemsFile(folders, source.ItemsFile, ".htm") : pagePath;
    const Pmakehtml maker(folders);
    const bool made = source.Kind == TTimetableKind::Bus ? maker.MakeBusTimetableHtml(*printFile, page)
                      : source.Kind == TTimetableKind::Air
                          ? maker.MakeAirTimetableHtml(*printFile, page)
                          : maker.MakeStationTimetableHtml(LayoutOf(source.Kind), *printFile, page);
    return made ? std::optional(page) : std::nullopt;
}

bool MakeViewPages(const TFolders& folders, const TTimetableSource& source, const QString& pagePath,
                   const QString& legendPath) {
    const std::optional<QString> printFile = PreparePrintFile(folders, source, true, {});
    if (!printFile)
        return false;
    const Pmakehtml maker(folders);
    if (source.Kind == TTimetableKind::Bus)
        return maker.MakeBusTimetableViewHtml(*printFile, legendPath, pagePath);
    if (source.Kind == TTimetableKind::Air)
        return maker.MakeAirTimetableViewHtml(*printFile, pagePath);
    return maker.MakeStationTimetableViewHtml(LayoutOf(source.Kind), *printFile, legendPath, pagePath);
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
