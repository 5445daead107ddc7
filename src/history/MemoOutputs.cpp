#include "history/MemoOutputs.h"

#include "foundation/text/CommaText.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Spreadsheet.h"
#include "results/html/MakeHtml.h"
#include "results/print/PrnFile.h"

#include <QFile>

namespace norvel {
namespace {

constexpr char kHeadingFile[] = "RirekiH.txt";
constexpr char kItemsFile[] = "RirekiI.txt";
constexpr char kExportProgram[] = "historyxls";

QString HeadingLine(QDate first, QDate last, const TMemoRows& rows) {
    const QString format = "yyyy年M月d日";
    const TMemoTotals totals(rows);
    return first.toString(format) + "～" + last.toString(format) + ',' + totals.Days + ',' +
           JoinQuotedFields({totals.Count, totals.Amount});
}

QString ItemLine(const TMemoRow& row) {
    const TExpenseEntry& entry = row.Entry;
    QStringList values{entry.Route,        row.FareYenText(0),  entry.Fares[0].Note, entry.Distance,     row.WayText(),
                       row.FareYenText(1), entry.Fares[1].Note, row.FareYenText(2),  entry.Fares[2].Note};
    // The text is split twice on its way to the page, and each split halves its quotes.
    for (QString& value : values)
        value = OnOneLine(value).replace('"', "\"\"");
    return "1," + row.DateText() + ',' + row.BoardText() + ',' + row.LeaveText() + ',' + JoinQuotedFields(values) + ',';
}

QStringList BuildPrintDocument(const QStringList& sourceLines) {
    QStringList lines;
    for (const QString& line : sourceLines)
        lines << '"' + SplitCommaText(line).join("\",\"") + '"';
    return lines;
}

QString WorkbookPath(const TFolders& folders) {
    return ResolvePath(folders.InProgram(kWorkbookFolder), kWorkbookFile);
}

} // namespace

QString ExpenseReportPage(const TFolders& folders) {
    return SiblingOfItemsFile(folders, kItemsFile, ".htm");
}

TWriteResult WriteExpenseReport(const TFolders& folders, QDate first, QDate last, const TMemoRows& rows) {
    const QStringList heading{HeadingLine(first, last, rows)};
    QStringList items;
    for (const TMemoRow& row : rows)
        items << ItemLine(row);
    const QString printFile = SiblingOfItemsFile(folders, kItemsFile);
    for (const TWriteResult& written : {WriteTextLines(folders.InUserData(kHeadingFile), heading),
                                        WriteTextLines(folders.InUserData(kItemsFile), items),
                                        WriteTextLines(printFile, BuildPrintDocument(heading + items))}) {
        if (!written)
            return written;
    }
    return Pmakehtml(folders).MakeExpenseReportHtml(printFile, ExpenseReportPage(folders));
}

bool IsWorkbookAvailable(const TFolders& folders) {
    return QFile::exists(ProgramPath(folders.Program, kExportProgram)) && QFile::exists(WorkbookPath(folders));
}

TWriteResult HandToWorkbook(const TFolders& folders, const TMemoRows& rows, const QDateTime& now) {
    const QString csvFile = folders.InUserData(now.toString("yyyyMMddHHmmss") + ".csv");
    if (TWriteResult written = WriteFileBytes(csvFile, BuildCsvText(rows)); !written)
        return written;
    const QString program = ProgramPath(folders.Program, kExportProgram);
    if (!StartProgram(program, {csvFile, WorkbookPath(folders)}, folders.InProgram(kWorkbookFolder)))
        return TWriteResult::FromErrno(program);
    return {};
}

} // namespace norvel
