#include "localserver/endpoints/RouteRequest.h"

#include "localserver/endpoints/RouteKey.h"
#include "localserver/network/Feed.h"
#include "localserver/routing/Retiming.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace norvel::localserver {
namespace {

constexpr int kMostVias = 4;
constexpr int kMostRoutes = 20;
constexpr int kMostAccesses = 10;
constexpr int kLongestMinutes = 999;
constexpr int kHighestAccessFare = 1000000;
constexpr int kAnyAirline = 0;
/// EP decides about charged expresses only up to this distance.
constexpr double kShortJourneyKm = 100;
/// The minutes that each value of TP adds to a change: normal, slow, hurried, (unused), very slow.
constexpr int kMargins[] = {0, 2, -1, 0, 5};

/// The `index`th group of four hexadecimal digits; 0 when there is none.
int HexGroup(const QString& text, int index) {
    return text.mid(index * 4, 4).toUShort(nullptr, 16);
}

// VN is two groups of zeros, a count, and three groups for each station: its code, the minutes and "ffff".
std::vector<TAccess> ReadAccesses(const TNetwork& network, const QString& stations, const QString& ways) {
    std::vector<TAccess> accesses;
    for (int i = 0; i < std::min(HexGroup(stations, 2), kMostAccesses); ++i) {
        const std::optional<int> station = network.FindStation(HexGroup(stations, 3 + 3 * i));
        const QString way = ways.section(';', i, i);
        const QString means = CleanName(way.section(':', 0, 0));
        if (station)
            accesses.push_back({*station, std::min(HexGroup(stations, 4 + 3 * i), kLongestMinutes),
                                means.isEmpty() ? kOnFoot : means,
                                std::clamp(way.section(':', 1).toInt(), 0, kHighestAccessFare)});
    }
    return accesses;
}

std::vector<TAccess> ReadEnd(const TContext& context, const TRequest& request, bool isStart, TJourneyEnd& end) {
    const QString key = isStart ? "SF" : "ST";
    end.Code = request.Text(key).toInt();
    if (end.Code == (isStart ? kStartPlaceCode : kGoalPlaceCode)) {
        const QString side = isStart ? "1" : "2";
        const QString entry = CleanText(request.Text("VNN" + side));
        end.Name = entry.section(';', 0, -2);
        end.PlaceNotes = entry.section(';', -1);
        return ReadAccesses(context.Network, request.Text("VN" + side), request.Text("VNK" + side));
    }
    const std::optional<int> station = StationParameter(context, request, key);
    if (!station)
        return {};
    end.Name = context.Network.Stations[*station].Name;
    return {{*station}};
}

// In TU, a "2" at its place rules a means out.
bool IsRuledOut(const QString& preset, TMeans means) {
    static const std::map<TMeans, int> kPlaces{
        {TMeans::Air, 2}, {TMeans::Shinkansen, 3}, {TMeans::LimitedExpress, 4}, {TMeans::Coach, 5}, {TMeans::Bus, 6}};
    const auto place = kPlaces.find(means);
    return place != kPlaces.end() && preset.mid(place->second, 1) == "2";
}

bool IsLongJourney(const TNetwork& network, const TQuery& query) {
    return !query.Origins.empty() && !query.Destinations.empty() &&
           DistanceKm(network.Stations[query.Origins.front().Station].Position,
                      network.Stations[query.Destinations.front().Station].Position) > kShortJourneyKm;
}

std::vector<bool> ReadAllowedLines(const TNetwork& network, const TRequest& request, const TQuery& query) {
    const bool express = request.Integer("EP", 0, 1, 1) == 1 || IsLongJourney(network, query);
    const int airline = request.Integer("AIR", -1, 9999, kAnyAirline);
    const QString preset = request.Text("TU");
    std::vector<bool> allowed;
    for (const TNetLine& line : network.Lines) {
        const bool isExpress = line.Means == TMeans::Shinkansen || line.Means == TMeans::LimitedExpress;
        const bool otherAirline = line.Means == TMeans::Air && airline > kAnyAirline &&
                                  airline != network.Operators[line.Operator].AirlineCode;
        allowed.push_back((express || !isExpress) && !otherAirline && !IsRuledOut(preset, line.Means));
    }
    const QString avoided = request.Text("BL").left(100);
    for (int group = 2; group < avoided.size() / 4; ++group)
        if (const std::optional<int> line = network.FindLine(HexGroup(avoided, group)))
            allowed[*line] = false;
    return allowed;
}

TPlanOptions ReadOptions(const TNetwork& network, const TRequest& request) {
    TPlanOptions options;
    if (request.Text("api") == "Shuden") {
        options.Timing = TTiming::LastTrain;
    } else {
        const int time = request.Integer("TM", 0, 2959, 0);
        if (time % 100 > 59)
            request.Refuse("TM");
        options.Time = time / 100 * 60 + time % 100;
        options.Timing = request.Integer("SR", 0, 1, 0) == 1 ? TTiming::Arrival : TTiming::Departure;
        options.Priority = TPriority(request.Integer("RP", 0, 2, 0));
    }
    options.Count = std::min(request.Integer("PN", 1, 9999, options.Count), kMostRoutes);
    options.Suggest = request.Text("SG").contains('1');
    options.Fares = {request.Text("DC") == "1", TCommuterPass::FromKey(network, request.Text("CS"))};
    return options;
}

// A search with other conditions still carries the follow-up parameters of the one before, and must ignore them.
// Each condition goes in with its length, so that no two lists of them give the same text.
quint64 FingerprintOf(const TNetwork& network, const TRequest& request) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const auto add = [&digest](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        digest.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    };
    add(network.Version.toString(Qt::ISODate));
    for (const char* key : {"SF", "ST", "SV1", "SV2", "SV3", "SV4", "DT", "VN1", "VN2", "BL", "TU"})
        add(request.Text(key));
    add(request.Has("TU") ? "+" : "");
    return qFromBigEndian<quint64>(digest.result().constData()) >> (64 - kFingerprintBits);
}

// NT is a group of zeros, the station's code, then "1" and three digits of minutes, or zeros for the standard time.
std::optional<TJourney> ChangeTransferTime(const TNetwork& network, const QString& choice, TRouteRequest& search,
                                           const TJourney& journey) {
    constexpr int kChosen = 0x1000;
    const std::optional<int> station = network.FindStation(HexGroup(choice, 1));
    if (!station)
        return journey;
    const int minutes = HexGroup(choice, 2);
    if (minutes & kChosen)
        search.Query.ChosenChanges[*station] = std::min(minutes & (kChosen - 1), kLongestMinutes);
    else
        search.Query.ChosenChanges.erase(*station);
    return WithChangeAt(network, search.Query, journey, *station, search.Options.Timing != TTiming::Departure);
}

// Parameters of earlier follow-ups stay in the clients' tables, so the order of these tests matters: FM first, which
// FindRoutes answers, then NM, then SI.
std::optional<TJourney> FollowUp(const TNetwork& network, const TRequest& request, TRouteRequest& search,
                                 const TJourney& journey) {
    if (request.Text("NM") == "1")
        return ChangeTransferTime(network, request.Text("NT"), search, journey);
    if (request.Text("SI").isEmpty())
        return journey;
    const std::optional<TChosenRide> chosen = DecodeChosenRide(network, search.Query, journey, request.Text("SI"));
    return chosen ? WithRide(network, search.Query, journey, chosen->Index, chosen->Ride) : std::nullopt;
}

} // namespace

TRouteRequest ReadRouteRequest(const TContext& context, const TRequest& request) {
    TRouteRequest search;
    TQuery& query = search.Query;
    query.Date = request.Date("DT");
    query.Origins = ReadEnd(context, request, true, search.Start);
    query.Destinations = ReadEnd(context, request, false, search.Goal);
    for (int number = 1; number <= kMostVias; ++number) {
        const QString key = "SV" + QString::number(number);
        if (const std::optional<int> via = StationParameter(context, request, key))
            query.Vias.push_back(*via);
        else if (!request.Text(key).isEmpty())
            search.Status = TDocStatus::BadVia;
    }
    if (query.Destinations.empty())
        search.Status = TDocStatus::UnknownGoal;
    if (query.Origins.empty())
        search.Status = TDocStatus::UnknownStart;
    query.ChangeAtVias = request.Text("CV") == "1";
    query.LineAllowed = ReadAllowedLines(context.Network, request, query);
    query.Margin = kMargins[request.Integer("TP", 0, std::size(kMargins) - 1, 0)];
    search.Options = ReadOptions(context.Network, request);
    search.WithStops = request.Text("TR") == "1";
    search.Fingerprint = FingerprintOf(context.Network, request);
    return search;
}

std::vector<TPlannedRoute> FindRoutes(const TNetwork& network, const TRequest& request, TRouteRequest& search) {
    const std::optional<TJourney> earlier = DecodeRouteKey(network, search, request.Text("FT"));
    if (!earlier)
        return PlanRoutes(network, search.Query, search.Options);
    search.FollowsUp = true;
    if (const int neighbour = request.Integer("FM", 0, 4, 0)) {
        std::optional<TPlannedRoute> route =
            PlanNeighbour(network, search.Query, search.Options, *earlier, TNeighbour(neighbour));
        if (!route)
            return {};
        return {std::move(*route)};
    }
    const std::optional<TJourney> journey = FollowUp(network, request, search, *earlier);
    if (!journey)
        return {};
    return {Describe(network, search.Query, *journey, search.Options.Fares)};
}

} // namespace norvel::localserver
