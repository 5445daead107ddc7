#pragma once

#include "results/html/TimetablePages.h"

#include <functional>

class QWidget;

// Printing and saving, the same for every kind of result.

namespace norvel {

class TOpener;
class TSettingsStore;

/// Asks for a file, proposing `name` on the desktop; `suffix` belongs to the last filter. Empty when cancelled.
QString AskSaveFile(QString name, const QStringList& filters, const QString& suffix, QWidget* parent);

/// Writes a text file and opens it with the desktop's viewer. A failure opens nothing and is not reported.
void OpenResultText(const QString& path, const TOpener& opener, const std::function<QStringList()>& makeLines);

/// Writes a page anew and gives its path. Nothing, or a TError, is a failure.
using TPageMaker = std::function<std::optional<QString>()>;

/// Opens the print preview of the page, modally. A failure opens nothing and is not reported.
void PrintResultPage(const TFolders& folders, const TPageMaker& makePage, QWidget* parent);

/// Asks for a file, proposing `name` on the desktop, copies the page there and tells the user how that went.
void SaveResultPage(const QString& name, const TPageMaker& makePage, QWidget* parent);

/// Asks for the paper first, except for a full station timetable. `pagePath` is as for MakePrintablePage.
void PrintTimetable(TSettingsStore& settings, const TTimetableSource& source, QWidget* parent,
                    const QString& pagePath = {});

void SaveTimetable(const TFolders& folders, const TTimetableSource& source, const QString& name, QWidget* parent);

} // namespace norvel
