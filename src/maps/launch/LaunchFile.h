#pragma once

#include "foundation/collections/HashMap.h"
#include "stations/LmEntry.h"
#include "stations/queries/StationQueries.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Launch files (".nto") and "Param=" texts: what they ask of the route finder, read into values. Both come from
// outside, so nothing of them reaches SQL but as a bound value, and a malformed one simply asks for less.

namespace norvel {

inline constexpr char kLaunchExitFunction[] = "99";

/// What the reader asks of the local data. The route finder answers from its tables.
struct TLaunchLookups {
    std::function<QString(const QString& station)> StationName;
    /// By a landmark's code, 800000000 and above.
    std::function<QString(const QString& code)> LandmarkName;
    std::function<QString(const QString& lineStation)> StationOfLineStation;
    std::function<std::optional<TLatLong>(const QString& station)> StationPosition;
    /// The means by which a landmark can be reached.
    QStringList Means = {"徒歩"};
};

/// One landmark of a launch file; it may be imported when the error is empty.
struct TLaunchLandmark {
    TLmEntry Entry;
    QString Error;
};

/// The keys of a launch file as they stand.
struct TLaunchFile {
    QString Function;
    QString Action;
    QString StationFrom;
    QString StationTo;
    std::array<QString, 4> StationVias;
    QString ChangeLine;
    QString Date;
    QString Time;
    QString Arrival;
    QString Priority;
    QString LimitedExpress;
    QString Airline;
    QString Transfer;
    QString Param;
    QString LandAction;
    /// The departure and the arrival landmark, when the file carries them.
    std::optional<TLaunchLandmark> From;
    std::optional<TLaunchLandmark> To;
};

/// Reads the main section and the landmark section. A file that cannot be read is one without keys.
TLaunchFile ParseLaunchFile(const QByteArray& bytes, const TLaunchLookups& lookups);

/// The inputs that a launch fills: names of places, and the other values as texts. An empty text changes nothing.
struct TNtoParams {
    QString StationFrom;
    QString StationTo;
    std::array<QString, 4> StationVias;
    QString ChangeLine;
    QString Date;
    QString Time;
    QString Arrival;
    QString Priority;
    QString LimitedExpress;
    QString Airline;
    QString Transfer;
};

/// What a launch asks for, once its landmarks are imported.
struct TLaunch {
    QString Function; ///< "0" route, "1" last train, "2" station timetable, "3" bus, "4" air; other: nothing
    QString Action;   ///< "1": search at once
    bool FillInputs = true;
    TNtoParams Params;
    /// The landmarks that the departure and the arrival stand for, as codes of 800000000 and above.
    QString FromLandmarkCode;
    QString ToLandmarkCode;
    /// Goes into the request of the search that the launch starts.
    QString ParamText;
};

/// The landmarks of a file that were imported, by their codes.
struct TImportedLandmarks {
    QString FromCode;
    QString ToCode;
};

/// A launch file, after its landmarks were imported.
TLaunch ReadLaunchFile(const TLaunchFile& file, const TImportedLandmarks& imported, const TLaunchLookups& lookups);
/// A "Param=" text: a route search, at once.
TLaunch ReadLaunchParam(const QString& paramText, const TLaunchLookups& lookups);

/// Applies a parameter string over the values: "SF", "ST", "SV1".."SV4", "DT", "TM", "SR", "RP", "EP", "AIR", "CV",
/// "VNN1", "VNN2". Keys are compared without regard to case.
void ParseLaunchParam(const QString& paramText, int function, TLaunch& launch, const TLaunchLookups& lookups);

/// The entries of a parameter string that a request takes over, under upper-case keys. Those that the request must
/// make itself (date, signature, version, id, function, compression, distribution) are left out in any letter case.
THashString AddLaunchParams(const QString& paramText);

} // namespace norvel
