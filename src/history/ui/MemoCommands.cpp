#include "history/ui/MemoCommands.h"

#include "controls/MessageDialog.h"
#include "controls/html/HtmlPrinter.h"
#include "foundation/calendar/Dates.h"
#include "history/MemoOutputs.h"
#include "platform/Files.h"
#include "platform/Spreadsheet.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace norvel {
namespace {

constexpr char kExportFailed[] = "ファイル出力処理に失敗しました。";

bool HasRows(const TMemoRows& rows) {
    if (rows.empty())
        ShowMessageDlg("交通費データがありません。", TMsgType::Warning);
    return !rows.empty();
}

} // namespace

void PrintReport(const TFolders& folders, QDate first, QDate last, const TMemoRows& rows, QWidget* parent) {
    if (!HasRows(rows))
        return;
    const TWriteResult written = WriteExpenseReport(folders, first, last, rows);
    if (!written || !ShowPrintPreview(folders, ExpenseReportPage(folders), parent))
        ShowMessageDlg(written.Told("印刷処理に失敗しました。"), TMsgType::Error);
}

void ExportCsv(const TClock& clock, const TMemoRows& rows, QWidget* parent) {
    if (!HasRows(rows))
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, {}, QFileInfo::exists(documents) ? documents : QDir::homePath(),
                       "カンマ区切りテキストファイル(*.csv);;テキストファイル(*.txt)");
    dialog.setObjectName("LogOutDialg");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("csv");
    dialog.selectFile("Norvelメモ" + FormatDate(clock.Today()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains("*.txt") ? "txt" : "csv");
    });
    if (dialog.exec() == QDialog::Accepted)
        TellWriteFailure(WriteFileBytes(dialog.selectedFiles().value(0), BuildCsvText(rows)), kExportFailed);
}

void ExportToWorkbook(const TFolders& folders, const TClock& clock, const TMemoRows& rows) {
    if (!FindSpreadsheetProgram())
        ShowMessageDlg("Excelをインストールの環境のみでご利用頂けます。", TMsgType::Warning);
    else if (HasRows(rows))
        TellWriteFailure(HandToWorkbook(folders, rows, clock.Now()), kExportFailed);
}

} // namespace norvel
