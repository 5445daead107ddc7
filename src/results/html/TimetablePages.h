#pragma once

#include "foundation/tables/PrintTemplates.h"
#include "platform/Folders.h"

// The whole way from a written timetable to its page: print file, templates, page maker.

namespace norvel {

struct TTrainDoc;

/// A station, bus or air timetable as its two text files in the user data folder.
struct TTimetableSource {
    TTimetableKind Kind;
    QString HeadingFile;
    QString ItemsFile;
    bool HasFirstTrain = false; ///< see TPrnOptions
    bool AtBusStop = false;
};

/// Writes the page for printing or saving: `pagePath`, or else the items file's name with ".htm".
/// The result is its path; a file that could not be made throws a TError that names it and the cause.
std::optional<QString> MakePrintablePage(const TFolders& folders, const TTimetableSource& source,
                                         std::optional<TPrintType> printType = {}, const QString& pagePath = {});

/// Writes the on-screen page and, for a compact station timetable or a bus timetable, its legend page.
/// The pages link the style sheet of WriteFontSizeCss.
TWriteResult MakeViewPages(const TFolders& folders, const TTimetableSource& source, const QString& pagePath,
                           const QString& legendPath = {});

/// Writes "LineTimeTable.htm" of the program folder from a stop list; nothing on any failure.
std::optional<QString> MakeStopListPage(const TFolders& folders, const TTrainDoc& document);

} // namespace norvel
