#include "maps/images/MapFiles.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/TextLines.h"
#include "foundation/text/Tool.h"

#include <QFileInfo>

#include <cmath>

namespace norvel {
namespace {

constexpr int kBoundCount = 4;
constexpr int kLargestBound = 360 * 60 * 60 * 100;

TMapFile MapFile(const QString& folder, const QStringList& numbers, const QString& suffix) {
    if (!std::ranges::all_of(numbers, TTool::IsNumeric))
        return {};
    const QString base = folder + '/' + numbers.join('_') + suffix;
    return {base + ".png", base + ".gdm"};
}

TMapFile PlaceFile(const QString& folder, const TMapPlace& place) {
    return MapFile(folder, {place.StationCode, place.Latitude, place.Longitude}, '_' + place.Dir());
}

std::optional<QStringList> ReadExtentFields(const QString& path) {
    const QStringList lines = ReadLinesOrNone(path);
    if (lines.filter("/EOF").isEmpty())
        return std::nullopt;
    return lines.first().split('\t');
}

} // namespace

QString MapCacheFolder(const TFolders& folders) {
    return folders.InUserData("Map");
}

QString PrintMapFolder(const TFolders& folders) {
    return folders.InUserData("Map/Print");
}

TMapFile StationMapFile(const TFolders& folders, const QString& code, int size) {
    return MapFile(MapCacheFolder(folders), {code, QString::number(size)}, {});
}

TMapFile PositionMapFile(const TFolders& folders, const QString& latitude, const QString& longitude, int size) {
    return MapFile(MapCacheFolder(folders), {latitude, longitude, QString::number(size)}, {});
}

TMapFile PlaceMapFile(const TFolders& folders, const TMapPlace& place) {
    return PlaceFile(MapCacheFolder(folders), place);
}

TMapFile StationPrintMapFile(const TFolders& folders, const QString& code) {
    return MapFile(PrintMapFolder(folders), {code}, {});
}

TMapFile PlacePrintMapFile(const TFolders& folders, const TMapPlace& place) {
    return PlaceFile(PrintMapFolder(folders), place);
}

bool IsPlaceMap(const QString& imagePath) {
    const QString name = QFileInfo(imagePath).completeBaseName();
    return name.endsWith("_s") || name.endsWith("_g");
}

QPointF TMapExtent::ToPixel(TLatLong position, QSize image) const {
    return {(double(position.Longitude) - West) / (double(East - West) / image.width()),
            (double(North) - position.Latitude) / (double(North - South) / image.height())};
}

TLatLong TMapExtent::ToPosition(QPoint pixel, QSize image) const {
    return {int(std::lrint(North - double(North - South) / image.height() * pixel.y())),
            int(std::lrint(double(East - West) / image.width() * pixel.x() + West))};
}

TLatLong TMapExtent::Middle() const {
    return {South + (North - South) / 2, West + (East - West) / 2};
}

std::optional<TMapExtent> ReadMapExtent(const QString& path) {
    const QStringList fields = ReadExtentFields(path).value_or(QStringList());
    int bounds[kBoundCount];
    for (int index = 0; index < kBoundCount; ++index) {
        const std::optional<int> bound = ParseInt(fields.value(index));
        if (!bound || *bound < -kLargestBound || *bound > kLargestBound)
            return std::nullopt;
        bounds[index] = *bound;
    }
    const TMapExtent extent{bounds[0], bounds[1], bounds[2], bounds[3]};
    if (extent.North <= extent.South || extent.East <= extent.West)
        return std::nullopt;
    return extent;
}

std::optional<QString> ReadPlaceText(const QString& path) {
    const std::optional<QStringList> fields = ReadExtentFields(path);
    return fields ? std::optional(fields->value(kBoundCount)) : std::nullopt;
}

} // namespace norvel
