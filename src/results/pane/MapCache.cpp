#include "results/pane/MapCache.h"

#include "foundation/text/Tool.h"
#include "results/route/LegRules.h"

#include <QDir>

#include <algorithm>

namespace norvel {
namespace {

constexpr int kKeptPrintMaps = 100;

bool AllExist(const QStringList& paths) {
    return std::ranges::all_of(paths, [](const QString& path) { return QFile::exists(path); });
}

QStringList BaseNames(const TStationInfo& station) {
    if (!station.IsPlace()) {
        const QString& code = station.Code;
        return TTool::IsNumeric(code) ? QStringList{code + "_0", code + "_1", code + "_2"} : QStringList();
    }
    const QStringList numbers{station.PlaceStationCode, station.Latitude, station.Longitude};
    if (!std::ranges::all_of(numbers, TTool::IsNumeric))
        return {};
    return {numbers.join('_') + (station.Code == kStartPlaceCode ? "_s" : "_g")};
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
    const QString folder = MapCacheFolder(folders) + '/';
    for (const QString& name : BaseNames(station)) {
        files.Images << folder + name + ".png";
        files.Extents << folder + name + ".gdm";
    }
    return files;
}

QString MapCacheFolder(const TFolders& folders) {
    return folders.InUserData("Map");
}

void PurgeMapCache(const TFolders& folders) {
    KeepNewest(MapCacheFolder(folders), 0);
    KeepNewest(MapCacheFolder(folders) + "/print", kKeptPrintMaps);
}

} // namespace norvel
