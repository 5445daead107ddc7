#pragma once

#include "maps/ui/linemap/LineMapServices.h"

#include <QObject>

#include <memory>

namespace norvel {

class TFrameLineMap;
class TNorvel90C971B8Main;
class TfrmLineMapRoute;
struct TMainContext;

/// Joins the line map with the pages: the map under "駅をえらぶ", and the window that shows a found route on it.
class TLineMapLinks : public QObject {
public:
    TLineMapLinks(TMainContext& context, TNorvel90C971B8Main& window);
    ~TLineMapLinks() override;

    /// Opens the map; once, when the local data is loaded.
    void StartupFinished();
    /// Enables the item "バス" of a station's menu.
    void OfferBusTimetable(TLineMapServices::TStationAction open) { services_.OpenBusTimetable = std::move(open); }

private:
    void SetStation(const QString& code, TStationTarget target);
    void SetCurrentInput(const QString& code);
    void StationDblClicked(const QString& code);
    void FollowTimetableStation(const QString& code);
    void ShowRouteWindow();
    void ReloadAfterDataUpdate();
    void ReleaseWindows();

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    TLineMapServices services_;
    std::unique_ptr<TFrameLineMap> frame_;
    std::unique_ptr<TfrmLineMapRoute> routeWindow_;
    bool settingStation_ = false; ///< the map itself is filling the timetable's input
};

} // namespace norvel
