#pragma once

#include "history/MemoRows.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDateTime>

namespace norvel {

/// The report's page in the user data folder.
QString ExpenseReportPage(const TFolders& folders);
/// Writes the report's heading, items and print files and its page; a failure names the first that could not be made.
TWriteResult WriteExpenseReport(const TFolders& folders, QDate first, QDate last, const TMemoRows& rows);

/// Whether the claim workbook and historyxls are installed beside the programs.
bool IsWorkbookAvailable(const TFolders& folders);

/// Writes the rows to a CSV file that is named for the moment, and starts historyxls on it without waiting.
TWriteResult HandToWorkbook(const TFolders& folders, const TMemoRows& rows, const QDateTime& now);

} // namespace norvel
