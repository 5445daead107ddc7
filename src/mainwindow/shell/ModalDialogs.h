#pragma once

// The program's open modal dialogs, as another program's request finds them.

namespace norvel {

/// Raises them, the innermost last.
void BringDialogsToFront();

/// Closes them, the innermost first. False when one has to stay, which is then raised: a persistent message, or
/// a dialog whose property "busy" is true because it is in the middle of its work.
bool CloseDialogsForHandOver();

} // namespace norvel
