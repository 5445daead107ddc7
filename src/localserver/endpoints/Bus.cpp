#include "localserver/endpoints/Endpoints.h"
#include "localserver/network/Buses.h"
#include "localserver/network/Departures.h"
#include "localserver/routing/Fares.h"

namespace norvel::localserver {
namespace {

enum TFamily { RouteBuses = 10, StopToStop = 20, AirportBuses = 30 };          ///< FC
enum TFunction { Timetable = 1, Lookup = 3, Destinations = 7, Sections = 10 }; ///< f
enum TWay { ToAirport = 1, FromAirport = 2 };
enum TResultCode { Found = 0, NoData = 6 };

/// Thrown when a well-formed request finds nothing.
struct TNoData {};

/// Answers one request. The elements below the root are written to `out`.
class TBusAnswer {
public:
    TBusAnswer(const TContext& context, const TRequest& request, TReplyWriter& out)
        : context_(context), network_(context.Network), request_(request), out_(out) {}

    void Write(int family, int function) {
        if (family == RouteBuses && function == Timetable)
            return WriteRouteTimetable();
        if (family == StopToStop && function == Lookup)
            return WriteStopLookup();
        if (family == StopToStop && function == Destinations)
            return WriteDestinations();
        if (family == StopToStop && function == Sections)
            return WriteSections();
        if (family == StopToStop && function == Timetable)
            return WriteSectionTimetable();
        if (family == AirportBuses && function == Lookup)
            return WriteAirportBuses();
        if (family == AirportBuses && function == Timetable)
            return WriteAirportTimetable();
        request_.Refuse("f");
    }

private:
    template <class T>
    static T Need(const std::optional<T>& value) {
        return value ? *value : throw TNoData();
    }

    TBusStop Stop(const char* key) const { return Need(FindBusStop(network_, request_.Text(key).toInt())); }
    const TCall& Call(const TCallRef& ref) const { return network_.Patterns[ref.Pattern].Calls[ref.Call]; }
    const QString& Name(int station) const { return network_.Stations[station].Name; }

    std::vector<TCallRef> CallsBetween(const TBusStop& from, int to) const {
        std::vector<TCallRef> calls = BusCalls(network_, from);
        std::erase_if(calls, [&](const TCallRef& ref) { return !LaterCallAt(network_, ref, to); });
        return calls;
    }

    std::vector<TCallRef> AirportCalls(const TBusStop& stop, int airport, int way) const {
        return way == ToAirport ? CallsBetween(stop, airport) : CallsBetween({stop.Operator, airport}, stop.Station);
    }

    void KeepRoute(std::vector<TCallRef>& calls, const char* routeKey, int direction) const {
        const int line = Need(network_.FindLine(request_.Text(routeKey).toInt()));
        std::erase_if(calls,
                      [&](const TCallRef& ref) { return Call(ref).Line != line || Call(ref).Direction != direction; });
    }

    /// With the pole (のりば) where the buses leave, where the feed names one.
    void WriteStop(const TBusStop& stop, int pole = 0) {
        out_.Leaf("id", BusStopCode(network_, stop));
        out_.Leaf("nm", pole > 0 ? Name(stop.Station) + "　" + network_.Poles[pole] : Name(stop.Station));
        out_.Leaf("com_id", BusCompanyCode(stop.Operator));
    }

    void WriteStopRecord(const TBusStop& stop, int pole = 0) {
        const auto bus = out_.Open("bus");
        WriteStop(stop, pole);
    }

    void WriteStopList(const std::vector<TBusStop>& stops) {
        if (stops.empty())
            throw TNoData();
        const auto list = out_.Open("bus_list");
        for (const TBusStop& stop : stops)
            WriteStopRecord(stop);
    }

    void WriteStopLookup() {
        std::vector<TBusStop> stops = BusStops(network_);
        std::erase_if(stops, [&](const TBusStop& stop) {
            return Name(stop.Station) != request_.Text("name") ||
                   BusCompanyCode(stop.Operator) != request_.Text("com").toInt();
        });
        WriteStopList(stops);
    }

    void WriteDestinations() {
        const TBusStop from = Stop("bus");
        std::vector<TBusStop> stops = BusStops(network_);
        std::erase_if(stops, [&](const TBusStop& stop) {
            return stop.Operator != from.Operator || stop == from || CallsBetween(from, stop.Station).empty();
        });
        WriteStopRecord(from);
        WriteStopList(stops);
    }

    QString SectionName(const TCall& call) const {
        return network_.Lines[call.Line].Name + "　" + call.Headsign + "行き";
    }

    // A section is one route in one direction.
    void WriteSections() {
        std::map<std::pair<int, int>, TCallRef> sections;
        for (const TCallRef& ref : CallsBetween(Stop("bus"), Stop("bus2").Station))
            sections.try_emplace({Call(ref).Line, Call(ref).Direction}, ref);
        if (sections.empty())
            throw TNoData();
        const auto list = out_.Open("sec_list");
        for (const auto& [key, ref] : sections) {
            const auto section = out_.Open("sec");
            out_.Leaf("id", DirectionCode(Call(ref).Direction));
            out_.Leaf("nm", SectionName(Call(ref)));
            out_.Leaf("rut2_id", network_.Lines[Call(ref).Line].Code);
            out_.Leaf("no", network_.Lines[Call(ref).Line].Name);
        }
    }

    void WriteRouteTimetable() {
        const TBusStop stop = Stop("bus");
        const int terminus = Need(StationParameter(context_, request_, "sec"));
        std::vector<TCallRef> calls = BusCalls(network_, stop);
        KeepRoute(calls, "rut", request_.Integer("sec_no", 0, 9));
        std::erase_if(calls, [&](const TCallRef& ref) {
            return network_.Patterns[ref.Pattern].Calls.back().Station != terminus;
        });
        WriteStopTimetable(stop, calls);
    }

    void WriteSectionTimetable() {
        const TBusStop stop = Stop("bus");
        std::vector<TCallRef> calls = CallsBetween(stop, Stop("bus2").Station);
        KeepRoute(calls, "rut2", request_.Integer("sec", 0, 9) - DirectionCode(0));
        WriteStopTimetable(stop, calls);
    }

    void WriteStopTimetable(const TBusStop& stop, const std::vector<TCallRef>& calls) {
        WriteDepartures(stop, calls);
        // A timetable of buses that all leave from one pole names it.
        const int pole = Call(calls.front()).Pole;
        const bool onePole = std::ranges::all_of(calls, [&](const TCallRef& ref) { return Call(ref).Pole == pole; });
        WriteStopRecord(stop, onePole ? pole : 0);
        const auto section = out_.Open("sec");
        out_.Leaf("nm", SectionName(Call(calls.front())));
    }

    /// The stop, with the fare and the shortest and longest ride between it and the airport.
    void WriteAirportStop(const TBusStop& stop, int airport, int way) {
        const int end = way == ToAirport ? airport : stop.Station;
        std::set<int> minutes;
        std::optional<int> fare;
        for (const TCallRef& ref : AirportCalls(stop, airport, way)) {
            const TPattern& pattern = network_.Patterns[ref.Pattern];
            const int last = LaterCallAt(network_, ref, end).value();
            fare = FareBetween(network_, ref.Pattern, ref.Call, last);
            for (int trip = 0; trip < int(pattern.Trips.size()); ++trip)
                minutes.insert(pattern.TimeAt(trip, last).Arrival - pattern.TimeAt(trip, ref.Call).Departure);
        }
        const auto bus = out_.Open("bus");
        WriteStop(stop);
        out_.Leaf("sec_nm", Name(stop.Station));
        const auto info = out_.Open("info");
        // A fare that cannot be shown as yen is left empty.
        out_.Leaf("tl1", fare ? QString::number(*fare) : QString());
        out_.Leaf("tm1", *minutes.begin());
        if (minutes.size() > 1)
            out_.Leaf("tm2", *minutes.rbegin());
    }

    // The districts are prefectures.
    void WriteAirportBuses() {
        const int airport = Need(StationParameter(context_, request_, "kuko"));
        std::map<int, std::map<int, std::vector<TBusStop>>> ways;
        for (const TBusStop& stop : BusStops(network_)) {
            if (BusCompanyCode(stop.Operator) != request_.Text("com").toInt() || stop.Station == airport)
                continue;
            for (const int way : {ToAirport, FromAirport})
                if (!AirportCalls(stop, airport, way).empty())
                    ways[way][network_.Stations[stop.Station].Prefecture].push_back(stop);
        }
        if (ways.empty())
            throw TNoData();
        for (const auto& [way, districts] : ways) {
            const auto wayElement = out_.Open("way");
            out_.Leaf("id", way);
            for (const auto& [prefecture, stops] : districts) {
                const auto district = out_.Open("rut");
                out_.Leaf("id", prefecture);
                out_.Leaf("nm", Prefectures()[prefecture - 1].Name);
                const auto list = out_.Open("bus_list");
                for (const TBusStop& stop : stops)
                    WriteAirportStop(stop, airport, way);
            }
        }
    }

    void WriteAirportTimetable() {
        const TBusStop stop = Stop("bus");
        const int airport = Need(StationParameter(context_, request_, "kuko"));
        const int way = request_.Integer("way", ToAirport, FromAirport);
        WriteDepartures(stop, AirportCalls(stop, airport, way));
        WriteAirportStop(stop, airport, way);
    }

    TDayType WantedDayType() const {
        const int week = request_.Integer("week", 1, 4);
        if (week == 3)
            request_.Refuse("week");
        return week == 1 ? TDayType::Weekday : week == 2 ? TDayType::Saturday : TDayType::Holiday;
    }

    /// The day's departures by hour, the signs for special kinds of bus, the revision date and the office.
    void WriteDepartures(const TBusStop& stop, const std::vector<TCallRef>& calls) {
        const TDayType type = WantedDayType();
        std::map<int, std::vector<TDeparture>> hours;
        for (const TDeparture& departure :
             DeparturesOn(network_, calls, network_.Calendar.TypicalDate(type, context_.Now.date())))
            hours[departure.Time / 60].push_back(departure);
        if (hours.empty())
            throw TNoData();
        TSigns signs;
        {
            const auto week = out_.Open("week");
            out_.Leaf("id", request_.Integer("week", 1, 4));
            out_.Leaf("nm", WeekPatternOf(type));
            for (const auto& [hour, departures] : hours)
                WriteHour(hour, departures, signs);
        }
        for (const auto& [sign, meaning] : signs.All()) {
            const auto element = out_.Open("sign");
            out_.Leaf("id", sign);
            out_.Leaf("nm", sign);
            out_.Leaf("data", meaning);
        }
        {
            const auto date = out_.Open("date");
            out_.Leaf("data", network_.Version.toString("yyyy年MM月dd日現在"));
        }
        // The offices that run the day's buses, as office_jp.txt names them; else the operator.
        std::vector<int> offices;
        for (const auto& [hour, departures] : hours)
            for (const TDeparture& departure : departures)
                if (departure.Trip->Office >= 0 && std::ranges::find(offices, departure.Trip->Office) == offices.end())
                    offices.push_back(departure.Trip->Office);
        if (offices.empty()) {
            const auto office = out_.Open("ofc");
            out_.Leaf("nm", network_.Operators[stop.Operator].Name);
            out_.Leaf("tel", network_.Operators[stop.Operator].Phone);
        }
        for (const int each : offices) {
            const auto office = out_.Open("ofc");
            out_.Leaf("nm", network_.Offices[each].Name);
            out_.Leaf("tel", network_.Offices[each].Phone);
        }
    }

    void WriteHour(int hour, const std::vector<TDeparture>& departures, TSigns& signs) {
        const auto row = out_.Open("tm");
        out_.Leaf("h", QString("%1").arg(hour % 24, 2, 10, QChar('0')));
        for (const TDeparture& departure : departures) {
            const auto minute = out_.Open("min");
            out_.Leaf("m", QString("%1").arg(departure.Time % 60, 2, 10, QChar('0')));
            if (const QString& kind = departure.Pattern->Calls[departure.Call].Kind; !kind.isEmpty())
                out_.Leaf("id", signs.SignOf(kind));
        }
    }

    const TContext& context_;
    const TNetwork& network_;
    const TRequest& request_;
    TReplyWriter& out_;
};

} // namespace

TReply AnswerBus(const TContext& context, const TRequest& request) {
    const int family = request.Integer("FC", RouteBuses, AirportBuses);
    const auto write = [&](TResultCode code) {
        TReplyWriter out;
        out.SearchHead(context.Now);
        {
            const auto root = out.Open(family == AirportBuses ? "bus_k_eng" : "bus_r_eng");
            if (code == Found)
                TBusAnswer(context, request, out).Write(family, request.Text("f").toInt());
            const auto function = out.Open("func");
            out.Leaf("cd", code);
        }
        return out.Reply();
    };
    try {
        return write(Found);
    } catch (const TNoData&) {
        return write(NoData);
    }
}

} // namespace norvel::localserver
