#pragma once

#include "foundation/model/TrainDoc.h"

#include <QStringList>

namespace norvel {

/// A reply of tests/fixtures/replies as a server sends it: code page 932 with CR LF.
QByteArray SavedReplyBytes(const QString& name);

/// The same as the lines that the readers take.
QStringList SavedReplyLines(const QString& name);

/// The same as a result, with the service-status notice copied to its routes.
TTrainDoc SavedResult(const QString& name, const QString& kind = {});

} // namespace norvel
