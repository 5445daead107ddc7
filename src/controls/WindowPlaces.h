#pragma once

namespace norvel {

/// From now on, a dialog or window that is shown again opens where it was when it was hidden, as large as it was.
/// Under a window manager that frames windows, X would place it lower by the height of its title bar the next time.
/// One that the program has moved or resized while it was hidden stands where the program put it. Every window that
/// is shown fits the work area of its screen with its frame: smaller where it is larger, down to its least size, and
/// moved in where it hangs over an edge, as a place kept from a larger screen may.
void KeepWindowPlaces();

} // namespace norvel
