#pragma once

#include "linestatus/AccidentList.h"
#include "platform/Folders.h"
#include "stations/queries/StatusAreaQueries.h"

namespace norvel {

/// The page files, in the user data folder.
inline constexpr char kStatusPageFile[] = "ntoLinestatus.html";
inline constexpr char kOverAccessPageFile[] = "ntoLinestatusError.html";

using TStatusAreas = std::vector<TStatusAreaRow>;

/// The shipped texts of the page.
struct TStatusTexts {
    std::vector<TStatusGroupRow> Groups;
    QStringList SupportMessages; ///< "key=text" lines; a key is a group, "group-area" or "DEFAULT"

    static TStatusTexts Load(const TFolders& folders);
    /// What the page says where nothing is reported.
    QString SupportMessage(const QString& key) const;
};

/// The texts of a page by the key of their place on it.
using TEntryTable = QHash<QString, QString>;

/// A status page and what it says.
struct TStatusPage {
    QString Body; ///< HTML
    TEntryTable Entries;
    bool HasReports = false;
    int NewCount = 0; ///< entries that the user has not seen yet; they stand in brighter colours
};

/// The page of the watched areas.
TStatusPage BuildPage(const TAccidentList& reports, const TStatusTexts& texts, const TStatusAreas& watched,
                      const TEntryTable& seenTable);

/// Both return the file's path, and throw TError when it cannot be written.
QString WriteStatusPage(const TFolders& folders, const TStatusPage& page);
QString WriteOverAccessPage(const TFolders& folders);

/// The words before the first and after the last full-width space of a padded name, joined by a blank.
QString CompactAreaName(const QString& name);

} // namespace norvel
