#pragma once

#include "localserver/endpoints/Exchange.h"

namespace norvel::localserver {

// Each takes plain text, and returns HTML.
QString HtmlParagraph(const QString& text);
QString HtmlLink(const QString& address, const QString& text);
/// The first row is the heading.
QString HtmlTable(const QList<QStringList>& rows);

/// A whole page around `body`, which is HTML.
TReply HtmlPage(const QString& title, const QString& body);
/// The same without heading and margins, to be shown inside a window; it tells its size in two headers.
TReply HtmlStrip(const QString& body, int width, int height);

} // namespace norvel::localserver
