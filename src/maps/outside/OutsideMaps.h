#pragma once

#include "maps/outside/MapUtils.h"
#include "maps/outside/RoutePlot.h"
#include "server/net/BackgroundJobs.h"

#include <functional>

namespace norvel {

class TOpener;
class TServerSession;
class TSettingsStore;
class TStationData;

/// What a hand-over has to tell the user.
struct TMapMessage {
    QString Text;
    bool IsWarning = false; ///< else an error
    QString Caption = {};
};

/// A start or goal that is no station.
struct TMapPoint {
    QString Code; ///< of its landmark
    TLatLong Position;

    /// From "StCode=…&Lat=…&Lon=…"; nothing for an empty text.
    static std::optional<TMapPoint> Parse(const QString& text);
};

/// Shows places and routes in the map programs that the settings `CMap` and `RMap` choose.
class TOutsideMaps : public QObject {
    Q_OBJECT

public:
    using TTell = std::function<void(const TMapMessage&)>;

    TOutsideMaps(TSettingsStore& settings, const TStationData& stations, const TServerSession& session,
                 const TOpener& opener, TTell tell);

    /// Until Detected, only the program's own map counts as installed.
    const TMapProgramTable& Programs() const { return programs_; }

    /// Looks for the programs in the background.
    void DetectInstalledMapPrograms();

    /// `place` is a station code, which "&oem=…&media=…" may follow. A point takes the station's place.
    void LaunchOutsideMap(const QString& place, const std::optional<TMapPoint>& point = {});

    /// Whether a route-map program is chosen at all.
    bool HasRouteMapProgram() const;
    void ExportRoute(const TPlotRequest& request);

signals:
    void Detected();

private:
    struct TNamedPosition {
        QString Name;
        TLatLong Position;
    };

    /// Runs one hand-over at a time and tells the user what stopped it.
    void HandOver(const std::function<void()>& steps);

    void ShowPlace(const QString& kind, const QString& place, const std::optional<TMapPoint>& point);
    TNamedPosition Locate(const QString& place, const std::optional<TMapPoint>& point, int coordinateSet) const;
    void WriteRouteMapScript(const TPlotRequest& request, const QString& kind);
    void WriteRouteMapCsv(const TPlotRequest& request);
    void WriteServiceInfo(const TPlotRequest& request, const TRoutePlot& plot) const;
    void CheckPlot(const TRoutePlot& plot) const;

    int CoordinateSet(int usual) const;
    QString CsvFolder() const;
    QString RouteCsvPrefix() const;
    void ClearCsvFolder() const;
    void StartInv(const QString& mode) const;
    void CheckScriptProgram(const QString& kind) const;
    void OpenScript(const QString& kind, const QString& fileName) const;

    TSettingsStore& settings_;
    const TFolders& folders_;
    const TStationData& stations_;
    const TServerSession& session_;
    const TOpener& opener_;
    TTell tell_;
    TMapProgramTable programs_;
    bool launchBusy_ = false;
    TBackgroundJobs jobs_;
};

} // namespace norvel
