#pragma once

#include "history/MemoRows.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

class QWidget;

namespace norvel {

// The memo's three outputs. Each tells the user when there are no rows, or when it fails.

/// Opens the print preview of the report on a period.
void PrintReport(const TFolders& folders, QDate first, QDate last, const TMemoRows& rows, QWidget* parent);
/// Asks for a file and writes the rows to it.
void ExportCsv(const TClock& clock, const TMemoRows& rows, QWidget* parent);
/// Has the claim workbook filled.
void ExportToWorkbook(const TFolders& folders, const TClock& clock, const TMemoRows& rows);

} // namespace norvel
