#include "foundation/text/ViaParams.h"

#include "foundation/text/Tool.h"
#include "foundation/text/UrlCoding.h"

namespace norvel {
namespace {

QString CleanNameBefore(QChar separator, const QString& item) {
    const qsizetype end = item.indexOf(separator);
    const std::optional<QString> name = end < 0 ? std::nullopt : UrlDecode(item.left(end));
    return name ? UrlEncode(TTool::RemoveSingleByteChars(*name)) + item.mid(end) : QString();
}

} // namespace

QString SanitizeViaNameParam(const QString& value) {
    return CleanNameBefore(';', value);
}

QString SanitizeViaStationsParam(const QString& value) {
    QStringList items;
    for (const QString& item : TTool::SplitText(";", value)) {
        items.append(CleanNameBefore(':', item));
        if (items.last().isEmpty())
            return {};
    }
    return items.join(';');
}

} // namespace norvel
