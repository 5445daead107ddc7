#pragma once

#include "maps/linemap/AreaMap.h"

#include <QSet>

namespace norvel {

/// The contents of a list beside the map.
struct TMapList {
    TChoices Entries;
    int Row = -1; ///< the selected one

    int RowOf(const QString& code) const;
};

/// What is chosen on an area's map, and so which routes are in colour and what the two lists hold.
class TMapSelection {
public:
    /// `area` must outlive it.
    TMapSelection(const TAreaMap& area, int kindMask);

    int KindMask() const { return kindMask_; }
    const TMapList& Lines() const { return lines_; }
    const TMapList& Stations() const { return stations_; }
    /// Routes that are not in colour are grey.
    bool IsColoured(const TMapRoute& route) const { return coloured_.contains(route.ID); }

    /// Lists and colours the routes of these kinds.
    void SetKindMask(int mask);
    /// Back to all kinds, all in colour, and no station.
    void ClearSelection();
    void GreyAllRoutes() { coloured_.clear(); }

    /// Colours and lists the routes through the station.
    void SelectStation(const TMapStation& station);
    /// Only lists them; nothing changes for a code without a label.
    void ListStationLines(const QString& code);
    /// Colours the route alone and lists its stations. When the line list lacks it, that goes back to all kinds.
    void SelectRouteOnMap(const TMapRoute& route);

    /// A row of a list was chosen. A route's first station is selected with it.
    void SelectListedRoute(int row);
    void SelectListedStation(int row);

    QString SelectedStationCode;

private:
    void FillStationList(const QString& routeId);

    const TAreaMap& area_;
    int kindMask_ = kAllKinds;
    QSet<QString> coloured_;
    TMapList lines_;
    TMapList stations_;
};

} // namespace norvel
