#include "localserver/endpoints/Endpoints.h"
#include "localserver/network/Departures.h"

#include <set>

namespace norvel::localserver {
namespace {

const TNetLine& LineOf(const TNetwork& network, const TDeparture& flight) {
    return network.Lines[flight.Pattern->Calls[flight.Call].Line];
}

std::vector<TDeparture> FlightsBetween(const TNetwork& network, int from, int to, QDate date) {
    std::vector<TCallRef> calls = network.Stations[from].Calls;
    std::erase_if(calls, [&](const TCallRef& ref) {
        const TCall& call = network.Patterns[ref.Pattern].Calls[ref.Call];
        return network.Lines[call.Line].Means != TMeans::Air || !call.CanBoard || !LaterCallAt(network, ref, to);
    });
    return DeparturesOn(network, calls, date);
}

void WriteCondition(TReplyWriter& out, const TNetwork& network, int from, int to, QDate date,
                    const std::vector<TDeparture>& flights) {
    const auto condition = out.Open("airCondition");
    {
        const auto term = out.Open("validityTerm");
        for (const auto& [type, day] :
             {std::pair("from", network.Calendar.First), std::pair("to", network.Calendar.Last)}) {
            const auto validity = out.Open("validityDate", {{"type", type}});
            out.Date("date", day, network.Calendar.DayType(day));
        }
    }
    out.Station("stationFrom", network.Stations[from]);
    out.Station("stationTo", network.Stations[to]);
    out.Date("date", date, network.Calendar.DayType(date));
    std::set<int> airlines;
    for (const TDeparture& flight : flights)
        airlines.insert(LineOf(network, flight).Operator);
    const auto list = out.Open("companyList");
    for (const int airline : airlines)
        out.Leaf("companyName", network.Operators[airline].Name);
}

void WriteFlightEnd(TReplyWriter& out, const TNetwork& network, const char* name, const TNetStation& airport,
                    QDate date, int time) {
    const auto end = out.OpenStation(name, airport);
    out.Station("stationLinkInfo", airport);
    const QDate day = date.addDays(DayOffsetOf(time));
    out.Date("date", day, network.Calendar.DayType(day));
    out.TimeOfDay(time);
}

} // namespace

TReply AnswerAirTimetable(const TContext& context, const TRequest& request) {
    const TNetwork& network = context.Network;
    const std::optional<int> from = StationParameter(context, request, "SF");
    const std::optional<int> to = StationParameter(context, request, "ST");
    if (!from || !to)
        return StatusReply(context, from ? TDocStatus::UnknownGoal : TDocStatus::UnknownStart);
    const QDate date = request.Date("DT");
    // Outside the timetable's validity its usual flights are shown; the client warns of that.
    const bool valid = network.Calendar.First <= date && date <= network.Calendar.Last;
    const std::vector<TDeparture> flights = FlightsBetween(
        network, *from, *to, valid ? date : network.Calendar.TypicalDate(network.Calendar.DayType(date), date));
    if (flights.empty())
        return StatusReply(context, TDocStatus::NoService);

    TReplyWriter out;
    {
        const auto document = out.TrainDoc(context.Now, TDocStatus::Found);
        WriteCondition(out, network, *from, *to, date, flights);
        const auto list = out.Open("airTimetableDataList");
        for (const TDeparture& flight : flights) {
            const TNetLine& line = LineOf(network, flight);
            const auto data = out.Open("airTimetableData");
            out.Leaf("lineName", network.FlightName(line, *flight.Trip));
            out.Leaf("railKind", network.Operators[line.Operator].Name);
            out.Leaf("airTicketLink", "OK");
            WriteFlightEnd(out, network, "stationFrom", network.Stations[*from], date, flight.Time);
            WriteFlightEnd(out, network, "stationTo", network.Stations[*to], date, flight.Time + flight.MinutesTo(*to));
        }
    }
    return out.Reply();
}

} // namespace norvel::localserver
