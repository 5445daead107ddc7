#pragma once

#include "platform/Folders.h"

#include <QStringList>

#include <array>
#include <optional>

namespace norvel {

/// An index of saved map data in the Offline folder, and the extension of the files that it names.
struct TOfflineIndex {
    const char* FileName;
    const char* Extension;
};
inline constexpr std::array<TOfflineIndex, 5> kOfflineIndexes = {{
    {"G000001.gin", ".gdn"},
    {"G000002.git", ".gdt"},
    {"G000003.gib", ".gdb"},
    {"G000004.gia", ".gda"},
    {"G000005.gim", ".gdm"},
}};
inline constexpr char kMapImageExtension[] = ".png";

/// The folder of the search history's reply copies. It may not exist yet.
QString GetOfflineDir(const TFolders& folders);
/// A file in it; any folder part of the name is dropped.
QString OfflineFilePath(const TFolders& folders, const QString& name);

/// Deletes the files that are neither map data nor among the history's reply copies.
/// When the history's names could not be read, nothing is deleted and the result is false.
bool PurgeOfflineFolder(const TFolders& folders, const std::optional<QStringList>& historyFileNames);
/// Moves the reply copies that the history does not name into `folder`, which is created: after a repair of the
/// history's table, those of the searches that it lost, which its damaged file still names. The number moved.
int SetAsideOfflineFiles(const TFolders& folders, const QStringList& historyFileNames, const QString& folder);
/// Deletes reply copies by their comma-separated names.
void DeleteOfflineFiles(const TFolders& folders, const QString& names);

/// The time now as 17 digits (to the millisecond) that no entry of the folder has as its name.
QString MakeUniqueTimestampName(const QString& folder);

/// Deletes the folder's ".csv" and ".html" files, or creates the folder; false when a file could not be deleted.
bool ClearOutputFolder(const QString& folder);

enum class TReadOnlyFiles { Leave, MakeWritable };
/// The names of the folder's files that match the mask, or of all of them.
QStringList ListFolderFilesMatching(const QString& folder, const QString& mask, TReadOnlyFiles readOnly);
QStringList ListFolderFiles(const QString& folder, TReadOnlyFiles readOnly);

} // namespace norvel
