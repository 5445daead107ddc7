#pragma once

#include "maps/images/MapReqControl.h"

#include <QObject>
#include <QSet>

namespace norvel {

class TNorvel90C971B8Main;
struct TMainContext;
struct TStationInfo;
struct TStationMapFiles;

/// In the program that the options name for stations.
void ShowStationOnMap(TMainContext& context, const QString& code);

/// Joins results and maps: the side bar's map images, the print maps of the shown route, and the buttons that hand a
/// station, a leg or a route to a map program.
class TMapLinks : public QObject {
public:
    TMapLinks(TMainContext& context, TNorvel90C971B8Main& window);

    /// Opens the options where the route-map program is chosen. At first it runs TCommand::Option.
    std::function<void()> OpenMapOptions;

private:
    void FetchStationMaps(const TStationInfo& station, const TStationMapFiles& files);
    void FetchPrintMaps();
    void ShowOwnMap(const TStationInfo& station, const TStationMapFiles& files);
    /// The whole route, or the walk or move with that group id.
    void ShowRouteOnMap(const QString& legKey);
    void ExplainRouteMaps();

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    QSet<QString> fetching_; ///< the first image of each running request of the side bar
    TMapReqControl requests_;
};

} // namespace norvel
