#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

#include "platform/Folders.h"

namespace norvel {

/// Opens the expense table as the memo starts. A damaged table is repaired first, keeping what can still be read,
/// and the user is told until the message is answered, also by a later start. The date of the last recording, which may
/// be invalid; nothing, after a message, when the table is missing or cannot be used. `now` (the time in Japan, TClock)
/// names the damaged file that is kept.
std::optional<QDate> OpenExpenseTable(const TFolders& folders, const QDateTime& now);

} // namespace norvel
