#pragma once

#include "platform/Folders.h"

class QPrinter;
class QWidget;

namespace norvel {

/// Opens the print preview of a Shift-JIS page file, modally; from there it is printed or saved as PDF. The page is
/// read as THtmlView reads it. The preview is named by the page's title; a page without one by `caption`, else by the
/// window of `parent`. False, and no preview, when the file cannot be read.
bool ShowPrintPreview(const TFolders& folders, const QString& pagePath, QWidget* parent = nullptr,
                      const QString& caption = {});

/// Prints a page file, shrunk to the paper's width when it is wider. False when it cannot be read or printed.
bool PrintPage(const TFolders& folders, const QString& pagePath, QPrinter& printer);

/// Writes what the preview would show at first, on A4, into a PDF file.
bool PrintPageToPdf(const TFolders& folders, const QString& pagePath, const QString& pdfPath);

} // namespace norvel
