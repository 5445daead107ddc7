#pragma once

#include <QString>

#include <functional>

namespace norvel {

class TOpener;
class TServerSession;
class TStationData;

/// Where a station of the line map is to go.
enum class TStationTarget { Board, Leave, Via1, Via2, Via3, Via4, Timetable };

/// What a line map needs of the program around it. It must outlive the map.
struct TLineMapServices {
    using TStationAction = std::function<void(const QString& code)>;

    const TStationData& Stations;
    const TServerSession& Session;
    const TOpener& Opener;

    std::function<bool()> IsSearchBusy;
    std::function<void(const QString& code, TStationTarget target)> SetStation;
    TStationAction RequestAreaMatch;
    TStationAction ShowOnMap;
    TStationAction OpenBusTimetable = {}; ///< without it the menu item is disabled
};

} // namespace norvel
