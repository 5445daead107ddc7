#include "maps/outside/MapTexts.h"

#include "foundation/places/Coordinates.h"
#include "foundation/text/Numbers.h"

namespace norvel {

QString ScriptText(QString text) {
    return text.remove('\r').remove('\n').replace('"', "”");
}

QString CsvText(QString text) {
    return ScriptText(std::move(text)).replace(',', "，").replace('<', "＜").replace('>', "＞");
}

QString ScriptPosition(TLatLong position) {
    return FormatCoordinatePair(TCoordinateForm::Degrees, position.Latitude, position.Longitude);
}

QString CsvPosition(TLatLong position) {
    return FormatCoordinatePair(TCoordinateForm::Seconds, position.Latitude, position.Longitude);
}

QString DmsToSeconds(const QString& text) {
    const QStringList parts = text.split('/');
    const auto degrees = ParseInt(parts.value(0));
    const auto minutes = ParseInt(parts.value(1));
    bool hasSeconds = false;
    const float seconds = parts.value(2).toFloat(&hasSeconds);
    if (parts.size() != 3 || !degrees || !minutes || !hasSeconds)
        return {};
    const QString sum = QString::number(*degrees * 3600.0 + *minutes * 60.0 + seconds, 'g', 15);
    return sum.contains('.') ? sum.left(sum.indexOf('.') + 3) : sum;
}

} // namespace norvel
