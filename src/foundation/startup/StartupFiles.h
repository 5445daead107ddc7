#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

namespace norvel {

/// Starts the command that an installer left in "kick.txt" and deletes the file; true when it was started.
bool RunKickFile(const TFolders& folders);

/// Whether a file can be created in the folder; the folder and the cause when not.
TWriteResult IsFolderWritable(const QString& folder);

/// Replaces the target atomically by a copy of the source.
bool CopyFileTo(const QString& source, const QString& target);

/// Gives a user without a "data.ini" the entries of the program folder's.
bool MigrateDataIni(const TFolders& folders);

/// Copies the shipped tables that the user data folder lacks. The others are copied all the same where one is
/// refused; the result names the first that the disk refused, with its cause.
TWriteResult CopyAreaDataFiles(const TFolders& folders);

} // namespace norvel
