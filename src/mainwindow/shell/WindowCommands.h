#pragma once

namespace norvel {

class TShell;
struct TMainContext;

/// Offers the commands that only open a companion program, a web page or the version dialog.
void OfferWindowCommands(TMainContext& context, TShell& shell);

/// Starts the expense memo; `showNewest` makes it open at the entry recorded last.
void StartHistory(TMainContext& context, TShell& shell, bool showNewest);

} // namespace norvel
