#pragma once

#include "foundation/model/TrainDoc.h"

#include <QStringList>

#include <memory>

namespace norvel {

/// Reader of the XML body of route, timetable, bus and air replies. It knows only that fixed dialect:
/// one element per line (or a body that SplitXmlLines can bring into that form), texts and attributes escaped by
/// character references, which it decodes.
struct TXMLParser {
    /// Reads a whole reply, header included; `kind` is the request's `api` value. Null for a reply that is
    /// empty, cut off, mis-nested or foreign. Throws TError for a train count that is no whole number.
    static std::unique_ptr<TTrainDoc> ParseRouteXml(const QStringList& lines, const QString& kind);

    /// Appends the body of a reply to `lines`, one tag or text element per line.
    static void SplitXmlLines(const QString& text, QStringList& lines);
};

} // namespace norvel
