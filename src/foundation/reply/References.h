#pragma once

#include <QString>

namespace norvel {

/// A text or attribute of the route XML as it was before the server escaped it: the five entities of XML and
/// numeric character references are replaced by their characters. Anything else that begins with "&" stays as it
/// stands, so that replies and reply copies of servers that wrote "&" bare read as before.
QString DecodeReferences(QStringView text);

} // namespace norvel
