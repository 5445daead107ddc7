#pragma once

#include <QStringList>

namespace norvel {

/// What is wrong with the amounts and the distance that the user typed; empty when they can be stored.
QString CheckEntryNumbers(const QStringList& fares, const QString& distance);

} // namespace norvel
