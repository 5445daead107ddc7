#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QStringList>

#include <optional>

namespace norvel {

/// The pages that have templates in the folder "print".
enum class TTimetableKind {
    StationCompact = 2,
    StationDetailed = 3,
    Bus = 4,
    Train = 5,
    Air = 6,
};

/// The paper and text size that the user chose for a timetable.
enum class TPrintType { A4Large, A4Medium, A4Small, Pocket };

/// The A4 type of the setting `A4PRINTSIZE`.
TPrintType A4PrintType(int textSize);

/// A file of the folder "print" beside the programs.
QString PrintFilePath(const TFolders& folders, const QString& name);

/// The file names of a page's templates. Without a print type a printed page is A4 in medium letters.
QStringList PrintTemplateNames(bool display, TTimetableKind kind, std::optional<TPrintType> printType = {});

/// Appends the quoted paths of those templates to the first line of a page data file.
TWriteResult AppendPrintTemplates(const TFolders& folders, const QString& file, bool display, TTimetableKind kind,
                                  std::optional<TPrintType> printType = {});
/// The file that such a path stands for: the path itself or, when code page 932 could not spell the program
/// folder, the file of that name in the folder "print".
QString ResolvePrintTemplate(const TFolders& folders, const QString& storedPath);

/// Writes "print/Size.css" for the text size `percent` (the setting `PAINSIZE`).
bool WriteFontSizeCss(const TFolders& folders, int percent);

} // namespace norvel
