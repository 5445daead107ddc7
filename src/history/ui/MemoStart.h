#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

#include "stations/db/Database.h"

namespace norvel {

/// Opens the expense table as the memo starts. A damaged table is repaired first, keeping what can still be read,
/// and the user is told once. The date of the last recording, which may be invalid; nothing, after a message, when
/// the table is missing or cannot be used.
std::optional<QDate> OpenExpenseTable(const TDatabase& database, const QDateTime& now = QDateTime::currentDateTime());

} // namespace norvel
