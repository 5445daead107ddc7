#pragma once

#include "history/MemoRows.h"
#include "platform/Folders.h"

#include <QDateTime>

namespace norvel {

/// Writes the report's heading, items and print files and its page into the user data folder. The result is the
/// page's path; nothing when any of them could not be made.
std::optional<QString> WriteExpenseReport(const TFolders& folders, QDate first, QDate last, const TMemoRows& rows);

/// Whether the claim workbook and historyxls are installed beside the programs.
bool IsWorkbookAvailable(const TFolders& folders);

/// Writes the rows to a CSV file that is named for the moment, and starts historyxls on it without waiting.
[[nodiscard]] bool HandToWorkbook(const TFolders& folders, const TMemoRows& rows, const QDateTime& now);

} // namespace norvel
