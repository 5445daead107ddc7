#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

class TBackgroundJobs;
struct TOfflineIndex;

/// Writes the file that keeps a map image's bounds, from the header lines and text lines of a map reply.
/// False, with nothing written, when "X-Xemo-Bound" has fewer than four values.
bool WriteOfflineMapData(const QStringList& headers, const QStringList& body, const QString& path);

/// Deletes the Offline folder's data files of one kind that its index does not name, and drops the index lines
/// whose file is gone.
void CleanOfflineFolder(const TFolders& folders, const TOfflineIndex& index);

/// Starts that clean-up for all five kinds and returns at once.
void StartOfflineCleanup(const TFolders& folders, TBackgroundJobs& jobs);

} // namespace norvel
