#pragma once

/// The variables that steer the preloaded write-fault library (WriteFault.cpp).
namespace norvel::writefault {

/// The folder under which writes fail; paths are compared as they are given to the system calls.
inline constexpr char kFolderVariable[] = "NORVEL_FAULT_FOLDER";
/// So many bytes can still be written under the folder; after them every write fails with ENOSPC.
inline constexpr char kRoomVariable[] = "NORVEL_FAULT_ROOM";
/// When "1", creating, opening for writing, renaming and removing under the folder fail with EROFS.
inline constexpr char kReadOnlyVariable[] = "NORVEL_FAULT_READONLY";

/// The process kills itself at this rename under the folder (1 for the first), before doing it.
inline constexpr char kKillAtRenameVariable[] = "NORVEL_FAULT_KILL_AT_RENAME";
/// Every rename under the folder from this one on (1 for the first) fails with EIO, as on a disk that has gone bad.
inline constexpr char kFailRenamesFromVariable[] = "NORVEL_FAULT_FAIL_RENAMES_FROM";
/// The process kills itself just after this rename under the folder.
inline constexpr char kKillAfterRenameVariable[] = "NORVEL_FAULT_KILL_AFTER_RENAME";

} // namespace norvel::writefault
