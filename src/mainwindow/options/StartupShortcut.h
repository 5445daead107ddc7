#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

namespace norvel {

/// The log-on entry "Norvelタルヴォ 高速起動" in the user's autostart folder, which runs the quick-start launcher.
QString StartupShortcutPath();
/// Writes the entry unless it exists.
TWriteResult SetShortcut(const TFolders& folders);
/// Removes the entry; a failure when it stays.
TWriteResult DelShortcut();

} // namespace norvel
