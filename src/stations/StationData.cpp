#include "stations/StationData.h"

#include "foundation/places/Codes.h"
#include "stations/queries/LandmarkQueries.h"

namespace norvel {

TStationData::TStationData(const QString& dataFolder, QObject* parent) : QObject(parent), database_(dataFolder) {
    for (TLoader* loader : {&stationLoader_, &landmarkLoader_}) {
        connect(loader, &TLoader::Ended, this, [this] {
            if (DatabaseLoadState() != TLoadState::Running)
                emit LoadingEnded(DatabaseLoadState());
        });
    }
}

QString TStationData::GetPlaceName(const QString& code) const {
    return IsLandmarkCode(code) ? GetLandmarkName(database_, code) : GetStationName(code);
}

void TStationData::StartStationLoader() {
    stationLoader_.Start([this, loader = nrv_t3(database_)] {
        return [this, loaded = loader.LoadStationLists()] { return TakeStations(loaded); };
    });
}

void TStationData::StartLandmarkLoader(const QString& date) {
    landmarkLoader_.Start([this, loader = nrv_t3_1(database_, date)] {
        return [this, loaded = loader.LoadLandmarkLists()] {
            landmarks_ = loaded.value_or(TLandmarkList());
            emit LandmarksChanged();
            return loaded.has_value();
        };
    });
}

TLoadState TStationData::DatabaseLoadState() const {
    for (const TLoadState state : {TLoadState::Running, TLoadState::Failed})
        if (stationLoader_.State() == state || landmarkLoader_.State() == state)
            return state;
    return TLoadState::Finished;
}

TLoadState TStationData::WaitForLoaders() {
    stationLoader_.Wait();
    landmarkLoader_.Wait();
    return DatabaseLoadState();
}

bool TStationData::LoadBusLists() {
    const auto stops = LoadBusStopLists(database_);
    const auto stations = LoadBusStationLists(database_);
    busStops_ = stops.value_or(TBusStopList());
    busStations_ = stations.value_or(TStationLists());
    return stops && stations;
}

bool TStationData::ReloadShippedData() {
    stationLoader_.Wait();
    const bool rebuilt = TakeStations(nrv_t3(database_).RebuildListFiles());
    LoadBusLists();
    LoadLineColors();
    emit ShippedDataReloaded();
    return rebuilt;
}

bool TStationData::TakeStations(TLoadedStations loaded) {
    listFilesWritten_ = loaded.ListFilesWritten;
    if (loaded.Stations) {
        stations_ = std::move(*loaded.Stations);
        emit StationsChanged();
    }
    return loaded.Succeeded;
}

} // namespace norvel
