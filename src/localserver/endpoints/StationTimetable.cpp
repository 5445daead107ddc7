#include "localserver/endpoints/Endpoints.h"
#include "localserver/endpoints/LineKinds.h"
#include "localserver/network/Departures.h"

namespace norvel::localserver {
namespace {

constexpr int kWithSigns = 2; ///< NF
constexpr int kUnlimited = -1;

/// One line in one direction at one station.
struct TPlatform {
    int Station = 0;
    int Line = 0;
    int Direction = 0;
};

std::optional<TPlatform> FindPlatform(const TNetwork& network, const TRequest& request) {
    const QString code = request.Text("SF");
    const std::optional<int> station = network.FindStation(code.section('-', 0, 0).toInt());
    bool isNumber = false;
    const uint place = code.section('-', 1).toUInt(&isNumber);
    if (!station || !isNumber || place >= network.Stations[*station].Lines.size())
        return std::nullopt;
    return TPlatform{*station, network.Stations[*station].Lines[place], request.Integer("D", 0, 9) - DirectionCode(0)};
}

// TM is the first time wanted and PN the most departures; -1 for either sets no limit.
std::vector<TDeparture> WantedDepartures(const TContext& context, const TRequest& request, const TPlatform& platform,
                                         TDayType type) {
    const TNetwork& network = context.Network;
    const QDate date = network.Calendar.TypicalDate(type, context.Now.date());
    std::vector<TDeparture> departures =
        DeparturesOn(network, network.Departures(platform.Station, platform.Line, platform.Direction), date);
    const int from = request.Integer("TM", kUnlimited, 2959, kUnlimited);
    const int most = request.Integer("PN", kUnlimited, 9999, kUnlimited);
    std::erase_if(departures,
                  [&](const TDeparture& departure) { return departure.Time < from / 100 * 60 + from % 100; });
    if (most != kUnlimited && int(departures.size()) > most)
        departures.resize(most);
    return departures;
}

void WriteInfo(TReplyWriter& out, const TNetwork& network, const TPlatform& platform, TDayType type) {
    const auto info = out.Open("timetableInfo");
    out.Station("station", network.Stations[platform.Station]);
    {
        const TNetLine& shown = network.Lines[platform.Line];
        const auto line = out.Open("line", {{"code", shown.Code}});
        out.Leaf("lineName", shown.Name);
        out.Leaf("railKind", RailKindOf(network, shown));
    }
    {
        const auto direction = out.Open("direction", {{"code", DirectionCode(platform.Direction)}});
        out.Leaf("directionName", network.DirectionName(platform.Station, platform.Line, platform.Direction));
    }
    out.Leaf("weekPattern", WeekPatternOf(type));
    // With two digits each, for the clients join them into one number.
    const auto revision = out.Open("revisionDate");
    out.Leaf("year", network.Version.toString("yyyy"));
    out.Leaf("month", network.Version.toString("MM"));
    out.Leaf("day", network.Version.toString("dd"));
}

void WriteSigns(TReplyWriter& out, const char* type, const QString& group, const TSigns& signs) {
    const auto table = out.Open("abbreviationTable", {{"type", type}, {"groupId", group}});
    for (const auto& [sign, name] : signs.All()) {
        const auto entry = out.Open("abbreviation");
        out.Leaf("shortName", sign);
        out.Leaf("longName", name);
    }
}

/// `group` is empty for the only timetable of a reply.
void WriteTimetable(TReplyWriter& out, const TNetwork& network, const TPlatform& platform, TDayType type,
                    const std::vector<TDeparture>& departures, const QString& group, bool withSigns) {
    TSigns kinds;
    TSigns destinations;
    {
        const auto timetable = out.Open("timetable", {{"groupId", group}});
        WriteInfo(out, network, platform, type);
        const auto list = out.Open("timetableDataList");
        for (const TDeparture& departure : departures) {
            const TPattern& pattern = *departure.Pattern;
            const TCall& call = pattern.Calls[departure.Call];
            const QString kind = KindOf(network.Lines[platform.Line], call);
            const QString kindSign = kind.isEmpty() ? kind : kinds.SignOf(kind);
            const QString destinationSign = destinations.SignOf(call.Headsign);
            const auto data = out.Open("timetableData");
            out.Leaf("kind", withSigns ? kindSign : kind);
            if (departure.Call == 0)
                out.Leaf("trainNote", "始発");
            const auto destination =
                out.Open("stationTo", {{"code", network.Stations[pattern.Calls.back().Station].Code}});
            out.Leaf("stationName", withSigns ? destinationSign : call.Headsign);
            out.TimeOfDay(departure.Time, call.Estimated);
        }
    }
    WriteSigns(out, "kind", group, kinds);
    WriteSigns(out, "station", group, destinations);
}

} // namespace

TReply AnswerStationTimetable(const TContext& context, const TRequest& request) {
    const std::optional<TPlatform> platform = FindPlatform(context.Network, request);
    if (!platform)
        return StatusReply(context, TDocStatus::UnknownStart);
    const bool allDays = request.Text("api") == "TimeTableAll";
    const bool withSigns = request.Text("NF").toInt() == kWithSigns;
    std::map<TDayType, std::vector<TDeparture>> days;
    for (const TDayType type : kDayTypes)
        if (allDays || int(type) == request.Integer("DW", 0, 2))
            days[type] = WantedDepartures(context, request, *platform, type);
    std::erase_if(days, [](const auto& day) { return day.second.empty(); });
    if (days.empty())
        return StatusReply(context, TDocStatus::NoService);

    TReplyWriter out;
    const auto writeDays = [&] {
        for (const auto& [type, departures] : days)
            WriteTimetable(out, context.Network, *platform, type, departures,
                           allDays ? QString::number(int(type) + 1) : QString(), withSigns);
    };
    if (const auto document = out.TrainDoc(context.Now, TDocStatus::Found); allDays) {
        const auto list = out.Open("timetableList");
        writeDays();
    } else {
        writeDays();
    }
    return out.Reply();
}

} // namespace norvel::localserver
