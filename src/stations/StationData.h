#pragma once

#include <QObject>

#include "stations/lists/BusLists.h"
#include "stations/lists/LandmarkList.h"
#include "stations/lists/Loader.h"
#include "stations/lists/StationListFiles.h"
#include "stations/queries/StationQueries.h"

namespace norvel {

/// What a program shows when DatabaseLoadState ends as Failed.
inline constexpr char kDatabaseLoadError[] = "データベースの読み込みでエラーが発生しました。";
/// What a program shows, with the file and the cause, when the station lists were loaded but their files could not
/// be written.
inline constexpr char kListFilesWriteError[] = "駅リストファイルの書き込みでエラーが発生しました。";

/// A program's local data: the database and the lists kept from it in memory.
///
/// It belongs to the user-interface thread. The loaders work on lists of their own and hand them
/// over whole, so a reader never sees one half filled. Copies of the lists are cheap and never change.
class TStationData : public QObject {
    Q_OBJECT

public:
    explicit TStationData(const QString& dataFolder, QObject* parent = nullptr);

    const TDatabase& Database() const { return database_; }
    const TStationLists& Stations() const { return stations_; }
    const TLandmarkList& Landmarks() const { return landmarks_; }
    const TBusStopList& BusStops() const { return busStops_; }
    /// The stations that have a bus stop.
    const TStationLists& BusStations() const { return busStations_; }

    QString GetStationCode(const QString& name) const { return stations_.GetStationCode(name); }
    QString GetStationName(const QString& code) const { return stations_.GetStationName(code); }
    /// The name of a station code or a landmark code; empty when it is unknown.
    QString GetPlaceName(const QString& code) const;
    QString GetLineColor(const QString& lineCode) const { return lineColors_.GetLineColor(lineCode); }

    /// Load in the background; LoadingEnded follows. `date` ("yyyymmdd") selects the valid landmarks.
    /// Whoever changes the landmark table starts the landmark loader again.
    void StartStationLoader();
    void StartLandmarkLoader(const QString& date);
    /// Running until every started loader has ended; then Failed when any of them failed.
    TLoadState DatabaseLoadState() const;
    /// Blocks until then, without an event loop, and returns that state.
    TLoadState WaitForLoaders();
    /// What to show when the state is Failed.
    QString LoadFailureText() const { return kDatabaseLoadError; }
    /// The last write of the station list files: their file and cause when the disk refused them. The lists are
    /// whole all the same, and the next start reads the table again.
    const TWriteResult& ListFilesWritten() const { return listFilesWritten_; }

    /// Load at once. LoadLineColors returns the number of colours, -1 on failure.
    int LoadLineColors() { return lineColors_.LoadLineColors(database_); }
    bool LoadBusLists();
    /// After a data update: rebuilds the station lists and their files, the bus lists and the line colours.
    /// False when the station lists could not be rebuilt; a list file that could not be written is no failure of
    /// the rebuild (ListFilesWritten).
    bool ReloadShippedData();

signals:
    void LoadingEnded(norvel::TLoadState state);
    void StationsChanged();
    void LandmarksChanged();
    void ShippedDataReloaded();
    /// Emitted by whoever writes those tables, so that the lists that show them refill.
    void RegisteredStationsChanged();
    void StationSetsChanged();

private:
    bool TakeStations(TLoadedStations loaded);

    TDatabase database_;
    TStationLists stations_;
    TLandmarkList landmarks_;
    TBusStopList busStops_;
    TStationLists busStations_;
    TLineColorTable lineColors_;
    TWriteResult listFilesWritten_;
    TLoader stationLoader_;
    TLoader landmarkLoader_;
};

} // namespace norvel
