#include "stations/queries/RoutePoint.h"

#include "foundation/text/UrlCoding.h"

namespace norvel {

TRoutePoint ParseRoutePoint(const QString& parameter) {
    const QString text = UrlDecode(parameter).value_or(parameter);
    // Split at the last ";": the name is the user's own and may hold either separator.
    const QStringList numbers = text.section(';', -1).split(',');
    return {text.section(';', 0, -2), numbers.value(0), numbers.value(1), numbers.value(2)};
}

} // namespace norvel
