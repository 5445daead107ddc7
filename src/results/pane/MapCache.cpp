#include "results/pane/MapCache.h"

#include "foundation/places/Codes.h"

#include <QDir>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kKeptPrintMaps = 100;

bool AllExist(const QStringList& paths) {
    return std::ranges::all_of(paths, [](const QString& path) { return QFile::exists(path); });
}

std::vector<TMapFile> MapsOf(const TFolders& folders, const TStationInfo& station) {
    if (station.IsPlace()) {
        const TRouteEnd end = station.Code == kStartPlaceCode ? TRouteEnd::Start : TRouteEnd::Goal;
        return {PlaceMapFile(folders, {station.PlaceStationCode, station.Latitude, station.Longitude, end})};
    }
    std::vector<TMapFile> maps;
    for (int size = 0; size < kMapSizeCount; ++size)
        maps.push_back(StationMapFile(folders, station.Code, size));
    return maps;
}

void KeepNewest(const QString& folder, int count) {
    const QFileInfoList newestFirst = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& file : newestFirst.mid(count))
        QFile::remove(file.filePath());
}

} // namespace

bool TStationMapFiles::NeedsFetching() const {
    const bool isPlace = Images.size() == 1;
    return !AllExist(Images) || (isPlace && !AllExist(Extents));
}

bool TStationMapFiles::IsReady() const {
    return !Images.isEmpty() && AllExist({Images.first(), Extents.first()});
}

TStationMapFiles StationMapFiles(const TFolders& folders, const TStationInfo& station) {
    TStationMapFiles files;
    for (const TMapFile& map : MapsOf(folders, station)) {
        if (map.IsNull())
            return {};
        files.Images << map.Image;
        files.Extents << map.Extent;
    }
    return files;
}

void PurgeMapCache(const TFolders& folders) {
    KeepNewest(MapCacheFolder(folders), 0);
    KeepNewest(PrintMapFolder(folders), kKeptPrintMaps);
}

} // namespace norvel
