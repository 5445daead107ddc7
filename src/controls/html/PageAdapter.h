#pragma once

#include <QString>
#include <functional>

namespace norvel {

/// Gives the text of the style sheet at an address, or an empty text.
using TStyleSheetReader = std::function<QString(const QString& address)>;

/// Rewrites a page that was made for a browser so that Qt's rich text shows it alike:
///  - linked style sheets are inlined, and font sizes in percent become pixels;
///  - departures (div.tm) become floating one-cell tables, as wide as the rule ".tm { width: NNpx }" says;
///  - the stacked line bars and picture of a route's symbol cell become one drawn picture.
QString AdaptPage(const QString& html, const TStyleSheetReader& readStyleSheet);

} // namespace norvel
