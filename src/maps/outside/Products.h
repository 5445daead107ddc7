#pragma once

#include "platform/Folders.h"

// How each outside map program is found and reached. Every wait for another process has a time limit.

namespace norvel {

bool IsInvInstalled();

/// Calls the INV program's method "StartApp". 1 and 2 are failures; 2 also when it cannot be reached.
int StartInvMap(const QString& command);

bool IsAtlInstalled();

enum class TMpsAssociation { Error = -1, NoProgram = 0, NotAssociated = 1, Associated = 2 };

/// Whether map-server scripts, written into the program folder, open in the atlas program.
TMpsAssociation CheckMpsAssociation(const TFolders& folders);

/// The version code of Pindle Explorer; negative without it.
int QueryGeobridgeVersion(const TFolders& folders);
bool IsKvqInstalled(const TFolders& folders);

bool IsZisInstalled();

/// The program that ZIS has registered.
QString GetZisProgram();

bool IsMfnInstalled(const TFolders& folders);

/// Has MapFan show a position given in 1/100 arc-second. Negative when that failed.
int CallMapFan(const TFolders& folders, int latitude, int longitude);

} // namespace norvel
