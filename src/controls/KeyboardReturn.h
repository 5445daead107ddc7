#pragma once

namespace norvel {

/// From now on, a window that had the keyboard gives it back to the window that it belongs to when it closes, as
/// window managers do; a window that belongs to no other gives it to the window that had it before. A bare X server
/// leaves the keyboard with no window instead, and then no shortcut and no menu key works until the user clicks a
/// window.
void ReturnKeyboardOnClose();

} // namespace norvel
