#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// The table row, of seven cells, for an item row of a route's print file; empty for a row of an unknown kind.
QString MakeRouteRowHtml(const TFolders& folders, const QStringList& fields);

/// A path as it stands in an attribute.
QString EncodeFilePath(const QString& path);

} // namespace norvel
