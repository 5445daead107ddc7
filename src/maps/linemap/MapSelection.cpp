#include "maps/linemap/MapSelection.h"

namespace norvel {

int TMapList::RowOf(const QString& code) const {
    const auto found = std::ranges::find(Entries, code, &TChoice::Code);
    return found == Entries.end() ? -1 : int(found - Entries.begin());
}

TMapSelection::TMapSelection(const TAreaMap& area, int kindMask) : area_(area) {
    SetKindMask(kindMask);
}

void TMapSelection::SetKindMask(int mask) {
    kindMask_ = mask;
    coloured_.clear();
    lines_ = {};
    stations_ = {};
    for (const TMapRoute& route : area_.Routes()) {
        if ((route.Kind & mask) > 0) {
            coloured_ << route.ID;
            lines_.Entries.push_back(route.ListEntry);
        }
    }
}

void TMapSelection::ClearSelection() {
    SetKindMask(kAllKinds);
    SelectedStationCode.clear();
    for (const TMapRoute& route : area_.Routes())
        coloured_ << route.ID;
}

void TMapSelection::SelectStation(const TMapStation& station) {
    coloured_ = {station.RouteIDs.begin(), station.RouteIDs.end()};
    SelectedStationCode = station.Code;
    ListStationLines(station.Code);
}

void TMapSelection::ListStationLines(const QString& code) {
    const int station = area_.StationIndex(code);
    if (station < 0)
        return;
    lines_ = {};
    for (const QString& id : area_.Stations()[station].RouteIDs) {
        if (const int route = area_.RouteIndex(id); route >= 0)
            lines_.Entries.push_back({id, area_.Routes()[route].RouteName});
    }
}

void TMapSelection::SelectRouteOnMap(const TMapRoute& route) {
    const int row = lines_.RowOf(route.ID);
    if (row < 0)
        SetKindMask(kAllKinds);
    else if (row == lines_.Row)
        return;
    SelectListedRoute(lines_.RowOf(route.ID));
    coloured_ = {route.ID};
}

void TMapSelection::SelectListedRoute(int row) {
    if (row < 0 || row >= std::ssize(lines_.Entries))
        return;
    lines_.Row = row;
    coloured_ = {lines_.Entries[row].Code};
    FillStationList(lines_.Entries[row].Code);
    SelectListedStation(0);
}

void TMapSelection::SelectListedStation(int row) {
    if (row < 0 || row >= std::ssize(stations_.Entries))
        return;
    stations_.Row = row;
    SelectedStationCode = stations_.Entries[row].Code;
}

void TMapSelection::FillStationList(const QString& routeId) {
    stations_ = {};
    const int route = area_.RouteIndex(routeId);
    if (route < 0)
        return;
    for (const QString& code : area_.Routes()[route].StationCodes) {
        if (const int station = area_.StationIndex(code); station >= 0)
            stations_.Entries.push_back({code, area_.Stations()[station].Caption});
    }
}

} // namespace norvel
