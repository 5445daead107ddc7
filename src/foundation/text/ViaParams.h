#pragma once

#include <QString>

// Launch files carry station names inside request parameters. These leave only the double-byte characters of each
// name, so that nothing else reaches the server. A value of another form gives the empty text.

namespace norvel {

/// For "name;rest", the name being percent-encoded.
QString SanitizeViaNameParam(const QString& value);

/// For "name:rest;name:rest…".
QString SanitizeViaStationsParam(const QString& value);

} // namespace norvel
