#include "stations/LandmarkTexts.h"

#include "foundation/text/Numbers.h"
#include "platform/Codec.h"
#include "stations/queries/LandmarkQueries.h"

namespace norvel {
namespace {

constexpr int kMaxNameBytes = 50;
constexpr char kNoPosition[] = "0,0";

/// The landmark's access stations that the station table knows.
std::optional<std::vector<TLmAccess>> KnownAccesses(const TStationData& data, const QString& code) {
    TLmEntry entry{.Code = code};
    if (!GetLandmark(data.Database(), entry))
        return std::nullopt;
    std::vector<TLmAccess> accesses;
    for (const TLmAccess& access : entry.Stations)
        if (!data.Stations().GetStationName(access.Code).isEmpty())
            accesses.push_back(access);
    return accesses;
}

QString Hex4(qint64 value) {
    return FormatHex(static_cast<unsigned>(value), 4);
}

QString PositionText(const TStationData& data, const QString& code) {
    const QString own = GetLandmarkLatLong(data.Database(), code);
    if (!own.isEmpty() && own != kNoPosition)
        return own;
    qint64 latitude = 0;
    qint64 longitude = 0;
    int count = 0;
    for (const TLmAccess& access : KnownAccesses(data, code).value_or(std::vector<TLmAccess>())) {
        const auto position = GetStationLatLong(data.Database(), access.Code);
        if (!position)
            continue;
        latitude += position->Latitude;
        longitude += position->Longitude;
        ++count;
    }
    return count == 0 ? QString(kNoPosition) : QString("%1,%2").arg(latitude / count).arg(longitude / count);
}

} // namespace

std::optional<QString> BuildLandmarkViaKey(const TStationData& data, const QString& code) {
    const auto accesses = KnownAccesses(data, code);
    if (!accesses)
        return std::nullopt;
    if (accesses->empty())
        return QString();
    QString key = "00000000" + Hex4(std::ssize(*accesses));
    for (const TLmAccess& access : *accesses)
        key += Hex4(access.Code.toInt()) + Hex4(access.Minutes.toInt()) + "ffff";
    return key;
}

std::optional<QString> BuildLandmarkStationsText(const TStationData& data, const QString& code) {
    const auto accesses = KnownAccesses(data, code);
    if (!accesses)
        return std::nullopt;
    QStringList parts;
    for (const TLmAccess& access : *accesses)
        parts << access.Means + ':' + access.Charge;
    return parts.join(';');
}

QString BuildLandmarkEntryText(const TStationData& data, const QString& name, const QString& code) {
    return CutToCp932Bytes(name, kMaxNameBytes) + ';' + code + ',' + PositionText(data, code);
}

} // namespace norvel
