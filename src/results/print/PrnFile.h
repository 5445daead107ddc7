#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QStringList>

// A print file (".PRN") joins a result's heading file and items file into quoted comma text, from which the HTML
// pages are made.

namespace norvel {

enum class TPrnKind { Route = 1, CompactTimetable = 2, FullTimetable = 3, Bus = 5, Air = 6 };

/// What a print file says beyond its two source files.
struct TPrnOptions {
    bool HasFirstTrain = false;  ///< compact timetable: the legend explains the underlined minutes
    bool AtBusStop = false;      ///< compact timetable: those minutes are of buses
    bool PrintMap = true;        ///< route: the start and arrival rows keep their map fields
    QString StartGuidance = {};  ///< route: stands for "Start 案内文"
    QString GoalGuidance = {};   ///< route: stands for "End 案内文"
    QString ViaSeparator = "，"; ///< route: between the via stations of the heading
};

/// The items file's path with another extension, such as ".PRN" or ".htm". A relative name lies in the user data
/// folder.
QString SiblingOfItemsFile(const TFolders& folders, const QString& itemsFile, const QString& extension = ".PRN");

/// Writes the print file of the two files. On failure it is left empty, so that it never holds an earlier result.
TWriteResult WritePrnFile(const TFolders& folders, TPrnKind kind, const QString& headingFile, const QString& itemsFile,
                          const TPrnOptions& options = {});

/// Rewrites every `step`-th item of a comma list, from the first on, as "#RRGGBB", and ends each item with a comma.
/// It stops at a colour that cannot be read.
QString FormatColorFields(int step, const QString& text);

/// For the writers of source files: a text of a reply with blanks in place of its control characters.
QString OnOneLine(QString text);

/// The comma list inside one field, such as a cell or a legend. No text can add an item to it.
QString JoinListItems(const QStringList& items);

} // namespace norvel
