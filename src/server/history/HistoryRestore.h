#pragma once

#include "foundation/collections/HashMap.h"
#include "stations/queries/HistoryRecords.h"

#include <QDate>

#include <array>
#include <variant>

// What a recorded search puts back into its page. Each value is applied by the page of its kind.

namespace norvel {

/// The history window restores from the record that the user chose, the navigators from the record they stepped to;
/// the two differ in a few details.
enum class TRestoreVariant { Window, Navigator };

/// A departure or arrival: a station or landmark code, and the name to show when the code names nothing any more.
struct TRestoredPlace {
    QString Code;
    QString FallbackName;
};

/// A route or last-train search.
struct TRouteRestore {
    THashString Params; ///< the request as it was sent, without the common parameters
    bool LastTrain = false;
    TRestoredPlace Board;
    TRestoredPlace Leave;
    std::array<QString, 4> ViaCodes; ///< in the order of the via inputs
    bool AbsoluteTransfer = false;
    QDate Date; ///< invalid: leave the date input alone
    QTime Time; ///< invalid: leave the time input alone
    bool Arrival = false;
    std::optional<int> Priority;
    std::optional<int> Express;
    QString Air; ///< the airline code; empty leaves the choice alone
};

/// A station timetable.
struct TTimetableRestore {
    QString LineStationCode;
    QString DirectionCode;
    int DayKind = 0; ///< 0 weekday, 1 Saturday, 2 holiday
    /// What the inputs show when the shipped tables no longer know the timetable.
    QString StationCode;
    QString StationName;
    QString LineCode;
    QString LineName;
    QString DirectionName;
};

/// The three screens of a bus search.
enum class TBusMode { RouteTimetable, StopToStop, AirportBus };

/// A bus timetable.
struct TBusRestore {
    TBusMode Mode = TBusMode::RouteTimetable;
    QString UiKind;      ///< `BUSUIID`: "0", "1" or "99"; it picks the screen when the company is not listed
    QString Function;    ///< `FC`: "10", "20" or "30"
    QString CompanyCode; ///< these four as whole numbers in decimal text
    QString StopCode;
    QString RouteCode;
    QString DestinationCode;
    QString Week; ///< "1", "2", "4", or "5" for all days
    QString DirectionNumber;
    QString NameFrom;    ///< `BUSNAMEFROM`
    QString NameTo;      ///< `BUSNAMETO`
    QString SectionName; ///< `BUSSECNAME`
    QString TrainNumber; ///< `tm_no`, stop to stop
    QString SecondStop;  ///< `bus2`, stop to stop
    QString SecondRoute; ///< `rut2`, stop to stop
    QString Airport;     ///< `kuko`, airport bus
    QString Way;         ///< `way`, airport bus
    int DayKind = 0;     ///< 0 weekday, 1 Saturday, 2 holiday
};

/// An air timetable.
struct TAirRestore {
    THashString Params; ///< the request, for the navigators; empty for the window, whose page builds its own
    QString FromCode;
    QString ToCode;
    QString FromName;
    QString ToName;
    QString AN;
    QDate Date;
    QString Time;  ///< "hhnn" as stored
    int HourIndex; ///< of the hour choice, which starts at 6:00
};

using THistoryRestore = std::variant<TRouteRestore, TTimetableRestore, TBusRestore, TAirRestore>;

/// Nothing for a record of an unknown kind. `todayKind` is today's kind of day (0, 1 or 2); the window variant
/// reads the database to choose the day kind to show.
std::optional<THistoryRestore> RestoreFromHistory(const THistoryRecord& record, TRestoreVariant variant,
                                                  const TDatabase& database, int todayKind);

TRouteRestore RestoreRoute(const THistoryRecord& record, TRestoreVariant variant);
TTimetableRestore RestoreTimetable(const THistoryRecord& record, TRestoreVariant variant, const TDatabase& database,
                                   int todayKind);
TBusRestore RestoreBus(const THistoryRecord& record, TRestoreVariant variant, const TDatabase& database, int todayKind);
TAirRestore RestoreAir(const THistoryRecord& record, TRestoreVariant variant);

} // namespace norvel
