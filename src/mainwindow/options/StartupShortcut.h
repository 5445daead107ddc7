#pragma once

#include "platform/Folders.h"

namespace norvel {

/// The log-on entry "Norvelタルヴォ 高速起動" in the user's autostart folder, which runs the quick-start launcher.
QString StartupShortcutPath();
/// Writes the entry unless it exists. False when it cannot be written.
bool SetShortcut(const TFolders& folders);
/// Removes the entry. False when it stays.
bool DelShortcut();

} // namespace norvel
