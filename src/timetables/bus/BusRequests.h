#pragma once

#include "foundation/calendar/Calendar.h"
#include "foundation/collections/HashMap.h"
#include "foundation/model/TrainDoc.h"
#include "stations/queries/Choice.h"

// The requests of the bus searches and what their replies yield. No widgets and no exchange: the windows send them.

namespace norvel {

class TServerSession;

/// How a bus company is searched; the value is the index of its input page.
enum class TBusSearchMode { Route = 0, Destination = 1, Airport = 2 };

/// The mode of a company kind ("0", "1", "99"); nothing for any other kind.
std::optional<TBusSearchMode> BusModeOfKind(const QString& kind);

/// The day-kind code of the bus requests: "1", "2" or "4".
QString BusWeekOf(TDayKind day);
TDayKind DayOfBusWeek(const QString& week);

/// A stop name as the lookup sends it: percent-encoded as every typed value is, and "&" too.
QString EncodeBusStopName(const QString& name);

/// The requests that find a stop, its destinations and its sections, and the buses of an airport. `area` is that
/// of the company.
THashString BusStopLookupParams(const TServerSession& session, const QString& company, const QString& area,
                                const QString& name);
THashString BusDestinationParams(const TServerSession& session, const QString& company, const QString& stop);
THashString BusSectionParams(const TServerSession& session, const QString& company, const QString& stop,
                             const QString& destination);
THashString AirportBusParams(const TServerSession& session, const QString& company, const QString& area,
                             const QString& airport);

/// One direction of a bus timetable: the section that its request sends and what it is called.
struct TBusDirection {
    QString Section;
    QString Name;
    QString Route = {}; ///< of a destination search, "rut2"
    QString No = {};    ///< of a destination search, "no"; may be empty
    QString Title = {}; ///< of a destination search, the heading: company, number and stop

    bool operator==(const TBusDirection&) const = default;
};

/// The names under which the search history lists a bus search.
struct TBusHistoryNames {
    QString From;
    QString To;
    QString Section;

    bool operator==(const TBusHistoryNames&) const = default;
};

/// What a shown bus timetable was asked with. Another day kind or direction asks again with the same values, whatever
/// the inputs show meanwhile.
struct TBusTimetableSession {
    TBusSearchMode Mode = TBusSearchMode::Route;
    QString Company = {}; ///< "com"
    QString Bus = {};     ///< "bus"
    QString Route = {};   ///< "rut" of a route bus
    QString SectionNo = {};
    QString Bus2 = {};    ///< "bus2" of a destination search
    QString Airport = {}; ///< "kuko"
    QString Way = {};     ///< "1" to the airport, "2" from it
    std::vector<TBusDirection> Directions;
    QString Heading = {};  ///< the title above the timetable
    QString StopName = {}; ///< of a route bus, the boarding stop
    TBusHistoryNames Names = {};

    bool operator==(const TBusTimetableSession&) const = default;
};

/// The timetable request of one direction; nothing when the session has no such direction.
std::optional<THashString> BusTimetableParams(const TServerSession& session, const TBusTimetableSession& timetable,
                                              int direction, const QString& week);

/// A stop that the lookup found.
struct TFoundBusStop {
    QString Id;
    QString Name;
};
/// The first stop of the reply that has the company and the name, both compared trimmed.
std::optional<TFoundBusStop> FindLookedUpStop(const TTrainDoc& reply, const QString& company, const QString& name);

/// The destinations of a stop; none when the reply names no stop or no destination.
TChoices DestinationsOf(const TTrainDoc& reply);

/// The sections of a destination search; `company` and `stop` make their titles.
std::vector<TBusDirection> SectionsOf(const TTrainDoc& reply, const QString& company, const QString& stop);

/// A bus to or from an airport.
struct TAirportBus {
    QString District;
    QString Stop;
    QString Name;
    QString ShownName; ///< the place where it stops, as the grid shows it
    QString Fare;
    QString Fare2;
    QString ShortestMinutes;
    QString LongestMinutes;

    /// "約 24～30", or "約 24" without a longest time.
    QString RideTime() const;
};

/// The buses of one way, with the districts by which they can be filtered.
struct TAirportSide {
    TChoices Districts;
    std::vector<TAirportBus> Buses;

    /// Those of a district, or all for an empty one.
    std::vector<TAirportBus> InDistrict(const QString& district) const;
};

struct TAirportBuses {
    TAirportSide ToAirport;
    TAirportSide FromAirport;
};
/// Nothing when the reply has no way at all.
std::optional<TAirportBuses> AirportBusesOf(const TTrainDoc& reply);

} // namespace norvel
