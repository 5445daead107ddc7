#pragma once

#include <QString>

namespace norvel {

/// Whether the desktop has a program for a MIME type, such as "text/calendar". An opener starts, and so seems to
/// succeed, also when there is none.
bool HasDesktopHandler(const QString& mimeType);

/// Opens a new mail in the user's mail program. False when there is none or it cannot be started.
bool ComposeMail(const QString& recipient, const QString& body);

} // namespace norvel
