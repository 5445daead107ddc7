#include "timetables/bus/BusRequests.h"

#include "foundation/text/Tool.h"
#include "foundation/text/UrlCoding.h"
#include "server/net/ServerSession.h"

#include <optional>

namespace norvel {
namespace {

constexpr char kRouteBusId[] = "x";
constexpr char kStopBusId[] = "tarvo_rosen";
constexpr char kAirportBusId[] = "tarvo_kuko";

/// The parameters that every bus request begins with.
THashString BusParams(const TServerSession& session, const QString& family, const QString& function) {
    THashString params;
    params.Put("api", "bus");
    params.Put("FC", family);
    params.Put("f", function);
    session.AddSignature(params);
    session.AddDistribution(params);
    return params;
}

} // namespace

std::optional<TBusSearchMode> BusModeOfKind(const QString& kind) {
    if (kind == "0")
        return TBusSearchMode::Route;
    if (kind == "1")
        return TBusSearchMode::Destination;
    if (kind == "99")
        return TBusSearchMode::Airport;
    return {};
}

QString BusWeekOf(TDayKind day) {
    switch (day) {
    case TDayKind::Saturday:
        return "2";
    case TDayKind::Holiday:
        return "4";
    default:
        return "1";
    }
}

TDayKind DayOfBusWeek(const QString& week) {
    return week == "2" ? TDayKind::Saturday : week == "4" ? TDayKind::Holiday : TDayKind::Weekday;
}

QString EncodeBusStopName(const QString& name) {
    return UrlEncode(name).replace('&', "%26");
}

THashString BusStopLookupParams(const TServerSession& session, const QString& company, const QString& area,
                                const QString& name) {
    THashString params = BusParams(session, "20", "3");
    params.Put("history_off", "1");
    params.Put("id", kStopBusId);
    params.Put("area", area);
    params.Put("name", EncodeBusStopName(name));
    params.Put("com", company);
    params.Put("gzip", session.Gzip());
    return params;
}

namespace {

// The destinations of a stop, or with `destination` the section from it to that one.
THashString StopBusParams(const TServerSession& session, const char* function, const QString& company,
                          const QString& stop, const std::optional<QString>& destination = std::nullopt) {
    THashString params = BusParams(session, "20", function);
    params.Put("id", kStopBusId);
    params.Put("bus", stop);
    if (destination)
        params.Put("bus2", *destination);
    params.Put("history_off", "1");
    params.Put("com", company);
    params.Put("gzip", session.Gzip());
    return params;
}

} // namespace

THashString BusDestinationParams(const TServerSession& session, const QString& company, const QString& stop) {
    return StopBusParams(session, "7", company, stop);
}

THashString BusSectionParams(const TServerSession& session, const QString& company, const QString& stop,
                             const QString& destination) {
    return StopBusParams(session, "10", company, stop, destination);
}

THashString AirportBusParams(const TServerSession& session, const QString& company, const QString& area,
                             const QString& airport) {
    THashString params = BusParams(session, "30", "3");
    params.Put("id", kAirportBusId);
    params.Put("area", area);
    params.Put("kuko", airport);
    params.Put("way", "0");
    params.Put("history_off", "1");
    params.Put("com", company);
    params.Put("gzip", session.Gzip());
    return params;
}

std::optional<THashString> BusTimetableParams(const TServerSession& session, const TBusTimetableSession& timetable,
                                              int direction, const QString& week) {
    const bool airport = timetable.Mode == TBusSearchMode::Airport;
    if (!airport && (direction < 0 || direction >= static_cast<int>(timetable.Directions.size())))
        return {};
    THashString params;
    params.Put("api", "bus");
    session.AddSignature(params);
    session.AddDistribution(params);
    params.Put("week", week);
    params.Put("gzip", session.Gzip());
    params.Put("f", "1");
    switch (timetable.Mode) {
    case TBusSearchMode::Route:
        params.Put("FC", "10");
        params.Put("id", kRouteBusId);
        params.Put("com", timetable.Company);
        params.Put("bus", timetable.Bus);
        params.Put("rut", timetable.Route);
        params.Put("sec", timetable.Directions[direction].Section);
        params.Put("sec_no", timetable.SectionNo);
        break;
    case TBusSearchMode::Destination: {
        const TBusDirection& section = timetable.Directions[direction];
        params.Put("FC", "20");
        params.Put("id", kStopBusId);
        params.Put("com", timetable.Company);
        params.Put("bus", timetable.Bus);
        params.Put("bus2", timetable.Bus2);
        params.Put("rut2", section.Route);
        params.Put("sec", section.Section);
        if (!section.No.isEmpty())
            params.Put("no", section.No);
        break;
    }
    case TBusSearchMode::Airport:
        params.Put("FC", "30");
        params.Put("id", kAirportBusId);
        params.Put("kuko", timetable.Airport);
        params.Put("way", timetable.Way);
        params.Put("bus", timetable.Bus);
        break;
    }
    return params;
}

std::optional<TFoundBusStop> FindLookedUpStop(const TTrainDoc& reply, const QString& company, const QString& name) {
    if (!reply.BusInfo || !reply.BusInfo->BusList)
        return {};
    for (const TBus& stop : *reply.BusInfo->BusList) {
        if (TTool::Trim(stop.ComId) == TTool::Trim(company) && TTool::Trim(stop.Nm) == TTool::Trim(name))
            return TFoundBusStop{stop.Id, stop.Nm};
    }
    return {};
}

TChoices DestinationsOf(const TTrainDoc& reply) {
    if (!reply.BusInfo || !reply.BusInfo->Bus || !reply.BusInfo->BusList)
        return {};
    TChoices destinations;
    for (const TBus& stop : *reply.BusInfo->BusList)
        destinations.push_back({stop.Id, stop.Nm});
    return destinations;
}

std::vector<TBusDirection> SectionsOf(const TTrainDoc& reply, const QString& company, const QString& stop) {
    std::vector<TBusDirection> sections;
    if (!reply.BusInfo || !reply.BusInfo->SecList)
        return sections;
    for (const TSec& section : *reply.BusInfo->SecList)
        sections.push_back(
            {section.Id, section.Nm, section.Rut2Id, section.TmNo, company + ' ' + section.No + ' ' + stop});
    return sections;
}

QString TAirportBus::RideTime() const {
    return "約 " + ShortestMinutes + (LongestMinutes.isEmpty() ? QString() : "～" + LongestMinutes);
}

std::vector<TAirportBus> TAirportSide::InDistrict(const QString& district) const {
    std::vector<TAirportBus> buses;
    for (const TAirportBus& bus : Buses) {
        if (!bus.Stop.isEmpty() && (district.isEmpty() || bus.District == district))
            buses.push_back(bus);
    }
    return buses;
}

std::optional<TAirportBuses> AirportBusesOf(const TTrainDoc& reply) {
    if (!reply.BusInfo2 || reply.BusInfo2->Ways.IsEmpty())
        return {};
    TAirportBuses buses;
    for (const TWay& way : reply.BusInfo2->Ways) {
        bool numeric = false;
        const int id = way.Id.toInt(&numeric);
        if (!numeric || (id != 1 && id != 2))
            continue;
        TAirportSide& side = id == 1 ? buses.ToAirport : buses.FromAirport;
        for (const TRut& district : way.Ruts) {
            side.Districts.push_back({district.Id, district.Nm});
            if (!district.BusList)
                continue;
            for (const TBus& bus : *district.BusList) {
                const TInfo info = bus.Info ? *bus.Info : TInfo{};
                side.Buses.push_back({district.Id, bus.Id, bus.Nm, bus.SecNm, info.Tl1, info.Tl2, info.Tm1, info.Tm2});
            }
        }
    }
    return buses;
}

} // namespace norvel
