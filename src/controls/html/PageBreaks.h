#pragma once

#include <QList>

class QTextDocument;

namespace norvel {

/// True for a page with floating departures, whose rows Qt's own pagination cuts through.
bool HasFloats(const QTextDocument& page);

/// Where to cut a page that is laid out as one long sheet: the bottom of each sheet of paper, between table rows or
/// lines wherever that is possible.
QList<qreal> FindPageBreaks(const QTextDocument& page, qreal paperHeight);

} // namespace norvel
