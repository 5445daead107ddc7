#pragma once

#include "platform/Files.h"

#include <QString>

namespace norvel {

/// An export of the local server writes its files into a draft folder ".export-PID" beside the earlier export, then
/// moves the earlier files into ".export-PID-old" and the new ones into place, by a plan that it writes first. These
/// are the names of that layout, shared by the export and by everything that reads an exported folder.
inline constexpr char kExportDraftPrefix[] = ".export-";
inline constexpr char kExportKeptSuffix[] = "-old";
inline constexpr char kExportPlanFile[] = ".plan";
/// The list of the files that an export wrote; it is put in place last.
inline constexpr char kExportListFile[] = "ExportedFiles.txt";

/// Plan lines: a file that the new export no longer writes, and one that it puts in place.
inline constexpr char kExportStalePlan[] = "S ";
inline constexpr char kExportNewPlan[] = "N ";

/// Settles what an export that died while putting its files in place left in `folder`: an export whose list is
/// already in place is complete, and only its leftovers go; any other is rolled back, every file as it was before.
/// Where a file cannot be put back, the rest still are, and the failure names that file and the cause; the plan, the
/// files still to go back and the draft stay, so that a later settle finishes the roll-back. The caller holds the
/// folder's lock.
TWriteResult SettleExportFolderLocked(const QString& folder);

/// The same for a reader of the folder, which takes the folder's lock for it. A folder in which an export is running
/// now is left to it; a folder without leftovers is not touched.
TWriteResult SettleExportFolder(const QString& folder);

/// What the user is told of a roll-back that could not finish: the file and the cause.
QString SettleFailureText(const TWriteFailure& failure);

} // namespace norvel
