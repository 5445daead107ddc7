#pragma once

#include "foundation/settings/Proxy.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QStringList>

#include <array>

namespace norvel {

/// The kind of time that a route search is for (setting `Mode`).
enum class TTimeKind { Departure = 0, Arrival = 1, LastTrain = 2 };

/// The user's settings as a value. Members are named for their keys in "norvel.ini" and start at their defaults.
struct TSettings {
    /// Search conditions; the numbers are indexes into the lists that offer them.
    TTimeKind Mode = TTimeKind::Departure;
    int Priority = 0; ///< time, fare, transfers
    QString Air;      ///< code of the preferred airline; empty when never stored, which selects the first option
    int Express = 0;
    int Transfer = 1; ///< waiting margin: hurried, normal, slow, slower
    bool Pass = false;
    bool NorikaeChk = true; ///< change trains at the via stations
    int Notation = 0;       ///< timetables: 0 abbreviated, otherwise detailed
    int Output = 0;         ///< see RouteCount
    bool Reserved = false;
    bool Suggest = true;
    int NowValue = 0; ///< minutes that the "now" button adds

    /// Network
    bool IEOption = false; ///< follow the desktop's proxy settings
    bool Proxy = false;
    QString Address;
    QString Port;
    QString User;
    QString Password; ///< in the clear: never show or log it
    bool Gzip = true;
    QString Oem = "none";
    QString Media = "none";

    /// Updates
    bool Live = false; ///< check for a new program at start-up
    int LiveData = 1;  ///< data: 0 never, 1 in the background, 2 check at start-up
    QString AutoDLDate = "00000000";
    int AutoDLInterval = 60; ///< seconds

    /// Outputs and outside programs
    bool Mapi = true;
    QString CMap; ///< program for station maps, as stored
    QString RMap; ///< program for route maps, as stored
    int LocationData = 0;
    bool SPath = false; ///< hand the map programs folders in their short form
    bool TextReduce = false;
    bool PrintMap = true;
    int A4PrintSize = 2; ///< 1 large, 3 small, otherwise medium

    /// Start-up
    bool STE = true; ///< stay in the background when closed
    bool TaskBar = true;
    bool STD = true;  ///< start the service-status program at log-on
    bool STT = true;  ///< start the ticker at log-on
    bool STWE = true; ///< start the route finder at log-on

    /// Views
    int PainSize = 100; ///< text size of results in percent
    int PIWidth = 490;  ///< boarding-position window
    int PIHeight = 390;
    bool LeaveAreaMatch = false;
    int DfRange = 0; ///< km, first range of the nearest-station search
    QString TickerColor;

    bool operator==(const TSettings&) const = default;

    /// The number of routes to ask for: 3, 5, 10, 15 or 20.
    int RouteCount() const;
    /// The proxy that `Proxy`, `Address` and `Port` ask for; not in use while `IEOption` is on.
    TProxy ManualProxy() const;
    /// The hint of the "now" button.
    QString NowHint() const;
};

inline constexpr std::array kRouteCounts = {3, 5, 10, 15, 20};

/// The defaults, with every key that the user's file holds read over them.
TSettings ReadSettings(const TFolders& folders);
/// ReadSettings for the route finder, which also stores the start-up switches that are missing as "1".
TSettings LoadSettings(const TFolders& folders);

enum class TSaveScope {
    Conditions, ///< the search conditions and the print size
    Options,    ///< the search conditions and everything that the options dialog edits
};
TWriteResult SaveSettings(const TFolders& folders, const TSettings& settings, TSaveScope scope);
/// What the options tell when the settings could not be saved: the file and the cause.
QString SettingsSaveFailureText(const TWriteResult& saved);

/// The codes that the route inputs held when the route finder was last closed.
struct TLastStations {
    QString Board;
    QString Leave;
    std::array<QString, 4> Vias; ///< stations only
};
TLastStations ReadLastStations(const TFolders& folders);
TWriteResult WriteLastStations(const TFolders& folders, const TLastStations& stations);

} // namespace norvel
