#include <algorithm>
#include <cmath>

#include "localserver/network/Feed.h"
#include "platform/Error.h"

namespace norvel::localserver {
namespace {

constexpr int kLastStationCode = 0xFFFF;
constexpr double kNearbyKm = 0.5;
constexpr double kWalkingKmPerMinute = 0.06;
constexpr int kLongestTransferSeconds = 6 * 3600;
constexpr int kLastPlainTransferType = 2;

bool IsReservedCode(int code) {
    return code == kStartPlaceCode || code == kGoalPlaceCode || code == kAirportHeadingCode;
}

// Stops without a parent are stations; neighbours of one name (the two sides of a road) are one.
void ReadParentStops(TFeed& feed) {
    std::vector<TNetStation>& stations = feed.Network.Stations;
    QMultiHash<QString, int> byName;
    QSet<QString> names;
    for (TCsvFile file = feed.Open("stops.txt"); file.Next();) {
        if (!file.Field("parent_station").empty())
            continue;
        file.Required("stop_name");
        const QString name = CleanName(file.Text("stop_name"));
        const TPosition position{file.Real("stop_lat", -kHighestLatitude, kHighestLatitude),
                                 file.Real("stop_lon", -180, 180)};
        const QList<int> namesakes = byName.values(name);
        const auto twin = std::ranges::find_if(
            namesakes, [&](int other) { return DistanceKm(position, stations[other].Position) < kNearbyKm; });
        feed.StopIds.Add(file, "stop_id", twin != namesakes.end() ? *twin : int(stations.size()));
        if (twin != namesakes.end())
            continue;

        byName.insert(name, int(stations.size()));
        TNetStation& station = stations.emplace_back();
        station.Name = UniqueName(name, names);
        station.Reading = name;
        station.Position = position;
        station.Prefecture = NearestPrefecture(position);
    }
}

// A stop's zone_id is where its fares begin and end.
void ReadZones(TFeed& feed) {
    for (TCsvFile file = feed.Open("stops.txt"); file.Next();) {
        if (!file.Field("zone_id").empty())
            feed.StopZones[std::string(file.Field("stop_id"))] = feed.Zone(file.Field("zone_id"));
    }
}

void ReadPlatforms(TFeed& feed) {
    for (TCsvFile file = feed.Open("stops.txt"); file.Next();) {
        const bool platform = file.OptionalInteger("location_type", 0, 4).value_or(0) == 0;
        if (!platform || file.Field("parent_station").empty())
            continue;
        if (const std::optional<int> station = feed.StopIds.Find(file.Field("parent_station"))) {
            feed.StopIds.Add(file, "stop_id", *station);
        } else {
            feed.Warn(file, file.Line(), file.DescribeField("parent_station", "is unknown"), "the stop is left out");
        }
    }
}

// Understands the standard translations.txt and the older form that Japanese feeds use (trans_id, lang).
void ReadReadings(TFeed& feed) {
    QHash<QString, QString> byName;
    QHash<int, QString> byStation;
    for (TCsvFile file = feed.OpenOptional("translations.txt"); file.Next();) {
        const QString reading = CleanName(file.Text("translation"));
        if (file.Field("lang") == "ja-Hrkt")
            byName[CleanName(file.Text("trans_id"))] = reading;
        if (file.Field("language") != "ja-Hrkt" || file.Field("field_name") != "stop_name")
            continue;
        if (file.Field("record_id").empty()) {
            byName[CleanName(file.Text("field_value"))] = reading;
        } else if (const std::optional<int> station = feed.StopIds.Find(file.Field("record_id"))) {
            byStation[*station] = reading;
        }
    }
    for (int index = 0; TNetStation & station : feed.Network.Stations) {
        station.Reading = byStation.value(index++, byName.value(station.Reading, station.Reading));
    }
}

void ReadStationDetails(TFeed& feed) {
    TNetwork& network = feed.Network;
    for (TCsvFile file = feed.OpenOptional("stations.txt"); file.Next();) {
        const int index = feed.StopIds.Get(file, "stop_id");
        TNetStation& station = network.Stations[index];
        station.Prefecture =
            file.OptionalInteger("prefecture", 1, int(Prefectures().size())).value_or(station.Prefecture);
        QStringList aliases;
        for (const QString& alias : file.Text("aliases").split(';', Qt::SkipEmptyParts))
            aliases += CleanName(alias);
        station.Aliases = aliases.join(';');
        if (const std::optional<int> code = file.OptionalInteger("code", 1, kLastStationCode)) {
            if (IsReservedCode(*code) || network.FindStation(*code))
                file.FailField("code", "is taken");
            if (station.Code != 0)
                file.FailField("stop_id", "has a code already");
            station.Code = *code;
            network.StationByCode[*code] = index;
            feed.FixedCodes.insert(index);
        }
    }
}

void AssignCodes(TNetwork& network) {
    int code = 1;
    for (int index = 0; index < int(network.Stations.size()); ++index) {
        if (network.Stations[index].Code != 0)
            continue;
        while (IsReservedCode(code) || network.FindStation(code))
            ++code;
        if (code > kLastStationCode)
            throw TError("stops.txt: too many stations");
        network.Stations[index].Code = code;
        network.StationByCode[code] = index;
    }
}

int WalkingMinutes(const TNetwork& network, int from, int to) {
    return 2 + int(std::ceil(DistanceKm(network.Stations[from].Position, network.Stations[to].Position) /
                             kWalkingKmPerMinute));
}

void AddWalk(TNetwork& network, int from, int to, int minutes) {
    std::vector<TWalk>& walks = network.Stations[from].WalksOut;
    if (std::ranges::find(walks, to, &TWalk::Station) != walks.end())
        return;
    walks.push_back({to, minutes});
    network.Stations[to].WalksIn.push_back({from, minutes});
}

void ConnectNeighbours(TNetwork& network) {
    for (int from = 0; from < int(network.Stations.size()); ++from) {
        const TPosition here = network.Stations[from].Position;
        for (int to = 0; to < int(network.Stations.size()); ++to) {
            const TPosition there = network.Stations[to].Position;
            if (from == to || std::abs(here.Latitude - there.Latitude) * kKmPerDegree > kNearbyKm)
                continue;
            if (DistanceKm(here, there) < kNearbyKm)
                AddWalk(network, from, to, WalkingMinutes(network, from, to));
        }
    }
}

} // namespace

void ReadStations(TFeed& feed) {
    ReadParentStops(feed);
    ReadPlatforms(feed);
    ReadZones(feed);
    feed.Begin(TLoadStep::Readings);
    ReadReadings(feed);
    ReadStationDetails(feed);
    AssignCodes(feed.Network);
}

void ReadTransfers(TFeed& feed) {
    TNetwork& network = feed.Network;
    TCsvFile file = feed.OpenOptional("transfers.txt");
    if (!file.Exists())
        ConnectNeighbours(network);
    while (file.Next()) {
        if (file.OptionalInteger("transfer_type", 0, 5).value_or(0) > kLastPlainTransferType)
            continue;
        const std::optional<int> fromStop = feed.StopIds.Find(file.Required("from_stop_id"));
        const std::optional<int> toStop = feed.StopIds.Find(file.Required("to_stop_id"));
        if (!fromStop || !toStop) {
            const char* column = fromStop ? "to_stop_id" : "from_stop_id";
            feed.Warn(file, file.Line(), file.DescribeField(column, "is unknown"), "the row is left out");
            continue;
        }
        const int from = *fromStop;
        const int to = *toStop;
        const std::optional<int> seconds = file.OptionalInteger("min_transfer_time", 0, kLongestTransferSeconds);
        const int minutes = seconds ? std::max(1, (*seconds + 59) / 60) : WalkingMinutes(network, from, to);
        if (from != to) {
            AddWalk(network, from, to, minutes);
        } else if (seconds) {
            network.Stations[from].ChangeMinutes = minutes;
        }
    }
}

} // namespace norvel::localserver
