#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <tuple>

#include "localserver/network/Feed.h"
#include "localserver/network/NameForms.h"
#include "localserver/network/NearbyIndex.h"
#include "platform/Error.h"

namespace norvel::localserver {
namespace {

constexpr int kLastStationCode = 0xFFFF;
constexpr double kNearbyKm = 0.5;
/// Namesakes this close are poles of one place, such as those round a junction or across a wide road.
constexpr double kSamePlaceKm = 0.25;
constexpr double kWalkingKmPerMinute = 0.06;
constexpr int kLongestTransferSeconds = 6 * 3600;

bool IsReservedCode(int code) {
    return code == kStartPlaceCode || code == kGoalPlaceCode || code == kAirportHeadingCode;
}

// A station as the feed gives it: a parent station, or a stop without one.
struct TPlace {
    QString Name;
    QString Key;
    TPosition Position;
    /// A parent station (location_type 1), which only transfers.txt joins to another; in a feed of the road alone,
    /// one that holds a single pole is that pole, a stop of a street like any other.
    bool IsStation = false;
    int Line = 0; ///< of stops.txt
    std::string Id;
};

// The places of stops.txt, and where each of its other stops belongs.
struct TPlaces {
    std::vector<TPlace> Places;
    std::map<std::string, int, std::less<>> ByStop;
    std::map<std::string, std::string, std::less<>> Parents;
    std::set<int> LeftOut; ///< the lines of stops whose row cannot be read
    std::set<int> Alone;   ///< the lines of stops whose parent station the feed lacks, which stand on their own

    std::optional<int> Find(std::string_view stop) const {
        // A boarding area lies in a platform, which lies in a station.
        for (int depth = 0; depth < 3; ++depth) {
            if (const auto place = ByStop.find(stop); place != ByStop.end())
                return place->second;
            const auto parent = Parents.find(stop);
            if (parent == Parents.end())
                return std::nullopt;
            stop = parent->second;
        }
        return std::nullopt;
    }
};

// Whether every route of the feed runs on the road (trams, buses, coaches): its stations are stops of a street, of
// which some feeds make a parent station of each pole, while others make one of the poles of a stop.
bool RunsOnTheRoad(const TFeed& feed) {
    for (TCsvFile file = feed.Open("routes.txt"); file.NextWhole();) {
        const std::optional<int> type = TCsvFile::IntegerOf(file.Field("route_type"));
        if (!type ||
            !(*type == 0 || *type == 3 || *type == 11 || *type / 100 == 2 || *type / 100 == 7 || *type / 100 == 9))
            return false;
    }
    return true;
}

TPlaces ReadPlaces(TFeed& feed) {
    const bool road = RunsOnTheRoad(feed);
    TPlaces places;
    std::map<std::string, int, std::less<>> poles;
    // A stop whose row cannot be read is left out, and so are its platforms and the trips that call there; of rows
    // that share a stop_id, the first is the stop. A stop whose parent station the feed lacks stands on its own: the
    // link is lost, not the stop.
    std::set<std::string, std::less<>> ids;
    for (TCsvFile each = feed.Open("stops.txt"); each.NextWhole();)
        ids.emplace(each.Field("stop_id"));
    TCsvFile file = feed.Open("stops.txt");
    for (;;) {
        try {
            if (!file.Next())
                break;
            const std::string_view id = file.Required("stop_id");
            if (places.ByStop.contains(id) || places.Parents.contains(id))
                file.FailField("stop_id", "is used twice");
            const bool platform = file.OptionalInteger("location_type", 0, 4).value_or(0) == 0;
            const std::string_view parent = file.Field("parent_station");
            const bool alone = !parent.empty() && platform && !ids.contains(parent);
            if (!parent.empty() && !alone) {
                places.Parents.emplace(id, parent);
                if (platform)
                    ++poles[std::string(parent)];
                continue;
            }
            file.Required("stop_name");
            const TPosition position{file.Real("stop_lat", -kHighestLatitude, kHighestLatitude),
                                     file.Real("stop_lon", -180, 180)};
            const bool station = file.OptionalInteger("location_type", 0, 4).value_or(0) == 1;
            const QString name = feed.Name(file, "stop_name");
            places.ByStop.emplace(id, int(places.Places.size()));
            places.Places.push_back({name, NameKey(name), position, station, file.Line(), std::string(id)});
            if (alone) {
                places.Alone.insert(file.Line());
                feed.Warn(file, file.Line(), file.DescribeField("parent_station", "is unknown"),
                          "the stop stands on its own");
            }
        } catch (const TError& error) {
            if (file.Broken())
                throw;
            places.LeftOut.insert(file.Line());
            if (feed.Warnings)
                feed.Warnings(error.Message() + "; the stop is left out");
        }
    }
    if (road) {
        for (const auto& [stop, place] : places.ByStop) {
            const auto count = poles.find(stop);
            places.Places[place].IsStation &= count != poles.end() && count->second > 1;
        }
    }
    return places;
}

// Sets of places that have become one.
class TUnion {
public:
    explicit TUnion(size_t size) : parents_(size) { std::iota(parents_.begin(), parents_.end(), 0); }

    int Find(int item) {
        while (parents_[item] != item)
            item = parents_[item] = parents_[parents_[item]];
        return item;
    }
    void Join(int one, int other) { parents_[Find(other)] = Find(one); }

private:
    std::vector<int> parents_;
};

// Spellings of one place are one station where the feed joins them by a transfer.
void JoinByTransfers(const TFeed& feed, const TPlaces& places, TUnion& groups) {
    for (TCsvFile file = feed.OpenOptional("transfers.txt"); file.NextWhole();) {
        // A change that the feed gives between two stops, not between two trips, and does not rule out; a row that
        // cannot be read is told when the changes are read.
        const std::string_view type = file.Field("transfer_type");
        const std::optional<int> known = type.empty() ? std::optional(int(kRecommended)) : TCsvFile::IntegerOf(type);
        if (!known || *known < kRecommended || *known > kMinimumTime || !file.Field("from_trip_id").empty() ||
            !file.Field("to_trip_id").empty())
            continue;
        const std::optional<int> from = places.Find(file.Field("from_stop_id"));
        const std::optional<int> to = places.Find(file.Field("to_stop_id"));
        if (from && to && places.Places[*from].Key == places.Places[*to].Key)
            groups.Join(*from, *to);
    }
}

// A stop without a parent station (such as the poles of a bus stop, one for each direction) is one station with the
// namesakes of its place: those within a short walk of one of its poles, however many poles the place has, and then
// those that lie within walking distance of all of them. Parent stations stay as the feed gives them, and a station
// takes the poles near it as any stop does. The nearest pairs join first, so that a pole between two places goes to
// the nearer, whatever order the feed lists them in.
void JoinNeighbours(const TPlaces& places, TUnion& groups) {
    struct TPair {
        double Km;
        int One;
        int Other;
    };
    const std::vector<TPlace>& all = places.Places;
    TNearbyIndex index(kNearbyKm);
    for (int place = 0; place < int(all.size()); ++place)
        index.Add(all[place].Position, place);
    std::vector<TPair> pairs;
    for (int place = 0; place < int(all.size()); ++place) {
        index.ForEachWithin(all[place].Position, [&](int other, double km) {
            if (other > place && all[other].Key == all[place].Key && !(all[place].IsStation && all[other].IsStation))
                pairs.push_back({km, place, other});
        });
    }
    // Pairs at the same distance go by their stop_ids, not by where the feed lists them.
    const auto ids = [&](const TPair& pair) {
        const std::string_view one = all[pair.One].Id;
        const std::string_view other = all[pair.Other].Id;
        return one < other ? std::pair(one, other) : std::pair(other, one);
    };
    std::ranges::sort(pairs, [&](const TPair& one, const TPair& other) {
        return std::tuple(one.Km, ids(one)) < std::tuple(other.Km, ids(other));
    });

    // The places of each station so far (transfers.txt may have joined some), and whether one is a parent station.
    std::vector<std::vector<int>> members(all.size());
    std::vector<bool> holdsStation(all.size());
    for (int place = 0; place < int(all.size()); ++place) {
        const int group = groups.Find(place);
        members[group].push_back(place);
        holdsStation[group] = holdsStation[group] || all[place].IsStation;
    }
    const auto withinReach = [&](int one, int other) {
        for (const int x : members[one]) {
            for (const int y : members[other]) {
                if (DistanceKm(all[x].Position, all[y].Position) >= kNearbyKm)
                    return false;
            }
        }
        return true;
    };
    for (const TPair& pair : pairs) {
        const int one = groups.Find(pair.One);
        const int other = groups.Find(pair.Other);
        if (one == other || (holdsStation[one] && holdsStation[other]) ||
            (pair.Km >= kSamePlaceKm && !withinReach(one, other)))
            continue;
        groups.Join(one, other);
        const int joined = groups.Find(one);
        const int gone = joined == one ? other : one;
        members[joined].insert(members[joined].end(), members[gone].begin(), members[gone].end());
        members[gone].clear();
        holdsStation[joined] = holdsStation[one] || holdsStation[other];
    }
}

// The plain form that the spellings share: the first without a subtitle, else the first with its subtitle cut; the
// poles of a stop are where one boards, not part of its name.
QString PlainName(const QStringList& spellings) {
    if (spellings.size() == 1)
        return WithoutPole(spellings.front());
    for (const QString& spelling : spellings)
        if (WithoutSubtitle(spelling) == spelling && WithoutPole(spelling) == spelling)
            return spelling;
    return WithoutPole(WithoutSubtitle(spellings.front()));
}

void ReadStationPlaces(TFeed& feed) {
    const TPlaces places = ReadPlaces(feed);
    TUnion groups(places.Places.size());
    // Whether the feed has a transfers.txt, and whether it has rows, decides nothing of what a station is.
    JoinByTransfers(feed, places, groups);
    JoinNeighbours(places, groups);

    std::vector<TNetStation>& stations = feed.Network.Stations;
    std::vector<int> stationOfGroup(places.Places.size(), -1);
    std::vector<int> stationOfPlace;
    for (int index = 0; index < int(places.Places.size()); ++index) {
        const TPlace& place = places.Places[index];
        int& station = stationOfGroup[groups.Find(index)];
        if (station < 0) {
            station = int(stations.size());
            TNetStation& added = stations.emplace_back();
            added.Position = place.Position;
            added.Prefecture = NearestPrefecture(place.Position);
            feed.Spellings.emplace_back();
            feed.StationRows.emplace_back(place.Line, place.Id);
        }
        if (!feed.Spellings[station].contains(place.Name))
            feed.Spellings[station] += place.Name;
        stationOfPlace.push_back(station);
    }
    for (int index = 0; TNetStation & station : stations)
        station.Name = PlainName(feed.Spellings[index++]);

    int place = 0;
    for (TCsvFile stops = feed.Open("stops.txt"); stops.NextWhole();) {
        if ((!stops.Field("parent_station").empty() && !places.Alone.contains(stops.Line())) ||
            places.LeftOut.contains(stops.Line()))
            continue;
        feed.StopPositions.push_back(places.Places[place].Position);
        feed.StopIds.Add(stops, "stop_id", stationOfPlace[place++]);
    }
}

// A stop's zone_id is where its fares begin and end; the pole that its name gives (のりば) is where one boards there.
void ReadZones(TFeed& feed) {
    QHash<QString, int> poles;
    for (TCsvFile file = feed.Open("stops.txt"); file.NextWhole();) {
        if (!file.Field("zone_id").empty())
            feed.StopZones[std::string(file.Field("stop_id"))] = feed.Zone(file.Field("zone_id"));
        const QString pole = PoleOf(CleanName(file.Text("stop_name")));
        if (pole.isEmpty())
            continue;
        QStringList& known = feed.Network.Poles;
        if (!poles.contains(pole)) {
            poles.insert(pole, int(known.size()));
            known += pole;
        }
        feed.StopPoles[std::string(file.Field("stop_id"))] = poles.value(pole);
    }
    ReadFareAreas(feed);
}

void ReadPlatforms(TFeed& feed) {
    for (TCsvFile file = feed.Open("stops.txt"); file.NextWhole();) {
        // A row whose location_type cannot be read, or whose stop_id another row has, was told and left out with the
        // places.
        const std::optional<int> type = TCsvFile::IntegerOf(file.Field("location_type"));
        if ((type && *type != 0) || (!type && !file.Field("location_type").empty()) ||
            file.Field("parent_station").empty() || file.Field("stop_id").empty() ||
            feed.StopIds.Find(file.Field("stop_id")))
            continue;
        if (const std::optional<int> station = feed.StopIds.Find(file.Field("parent_station"))) {
            // A platform without a position of its own lies where its station does.
            const std::optional<double> latitude = TCsvFile::RealOf(file.Field("stop_lat"));
            const std::optional<double> longitude = TCsvFile::RealOf(file.Field("stop_lon"));
            const bool placed =
                latitude && longitude && std::abs(*latitude) <= kHighestLatitude && std::abs(*longitude) <= 180;
            feed.StopPositions.push_back(placed ? TPosition{*latitude, *longitude}
                                                : feed.Network.Stations[*station].Position);
            feed.StopIds.Add(file, "stop_id", *station);
        } else {
            feed.Warn(file, file.Line(), file.DescribeField("parent_station", "is unknown"), "the stop is left out");
        }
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

int WalkingMinutes(TPosition from, TPosition to) {
    return 2 + int(std::ceil(DistanceKm(from, to) / kWalkingKmPerMinute));
}

// What the rows of transfers.txt between stops of two stations say of walks, by the numbers of the change rules: the
// minutes, nothing where the distance gives them, or kNoWalk.
using TRowWalks = std::map<std::pair<int, int>, std::optional<int>>;

void AddWalk(TNetwork& network, int from, int to) {
    std::vector<TWalk>& walks = network.Stations[from].WalksOut;
    if (std::ranges::find(walks, to, &TWalk::Station) != walks.end())
        return;
    walks.push_back({to, 0, {}, 1});
    network.Stations[to].WalksIn.push_back({from, 0, {}, 1});
}

// Trip planners find walks from the proximity of stops: each pair of stations of which some places lie within walking
// distance gets one, in every feed. Only the places of a narrow band of latitude are compared.
void ConnectNeighbours(TNetwork& network) {
    TNearbyIndex index(kNearbyKm);
    for (int station = 0; station < int(network.Stations.size()); ++station) {
        for (const TStationPlace& place : network.Stations[station].Places)
            index.Add(place.Position, station);
    }
    std::vector<int> near;
    for (int from = 0; from < int(network.Stations.size()); ++from) {
        near.clear();
        for (const TStationPlace& place : network.Stations[from].Places) {
            index.ForEachWithin(place.Position, [&](int to, double) {
                if (to != from)
                    near.push_back(to);
            });
        }
        std::ranges::sort(near);
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (const int to : near)
            AddWalk(network, from, to);
    }
}

// The places of each station: the stops of stops.txt that belong to it, those in one position that the rules name
// alike taken as one.
void PlaceStops(TFeed& feed) {
    TNetwork& network = feed.Network;
    feed.StopPlaces.assign(feed.StopIds.Size(), 0);
    for (size_t entry = 0; entry < feed.StopIds.Size(); ++entry) {
        const std::string_view id = feed.StopIds.IdAt(entry);
        const auto ruled = feed.RuleStops.find(id);
        const auto parent = feed.RuleParents.find(id);
        const TStationPlace place{feed.StopPositions[entry],
                                  {ruled == feed.RuleStops.end() ? -1 : ruled->second,
                                   parent == feed.RuleParents.end() ? -1 : parent->second}};
        std::vector<TStationPlace>& places = network.Stations[feed.StopIds.IndexAt(entry)].Places;
        const auto known = std::ranges::find_if(places, [&](const TStationPlace& each) {
            return each.Position.Latitude == place.Position.Latitude &&
                   each.Position.Longitude == place.Position.Longitude && each.Stops == place.Stops;
        });
        feed.StopPlaces[entry] = int(known - places.begin());
        if (known == places.end())
            places.push_back(place);
    }
    for (TNetStation& station : network.Stations) {
        if (station.Places.empty())
            station.Places.push_back({station.Position, {-1, -1}});
    }
}

// The minutes of a walk between two places: the row of their stops (or of their parent stations) rules, then the
// distance between them.
int PairMinutes(const TStationPlace& from, const TStationPlace& to, const TRowWalks& rows) {
    const auto [fromStop, fromParent] = from.Stops;
    const auto [toStop, toParent] = to.Stops;
    if (!rows.empty()) {
        for (const auto& pair : {std::pair(fromStop, toStop), std::pair(fromStop, toParent),
                                 std::pair(fromParent, toStop), std::pair(fromParent, toParent)}) {
            if (pair.first < 0 || pair.second < 0)
                continue;
            if (const auto row = rows.find(pair); row != rows.end())
                return row->second.value_or(WalkingMinutes(from.Position, to.Position));
        }
    }
    return WalkingMinutes(from.Position, to.Position);
}

// Times every walk from place to place. A walk whose pairs all take one time needs no table; where any other is left,
// the search knows that walks depend on the places. A walk that the rows rule out between all places goes.
void TimeWalks(TNetwork& network, const TRowWalks& rows) {
    for (int from = 0; from < int(network.Stations.size()); ++from) {
        TNetStation& station = network.Stations[from];
        for (TWalk& walk : station.WalksOut) {
            const std::vector<TStationPlace>& places = network.Stations[walk.Station].Places;
            walk.PlacesTo = int(places.size());
            walk.ByPlace.clear();
            for (const TStationPlace& one : station.Places) {
                for (const TStationPlace& other : places)
                    walk.ByPlace.push_back(PairMinutes(one, other, rows));
            }
            walk.Minutes = walk.MinutesAt(TWalk::kAnyPlace, TWalk::kAnyPlace);
            if (std::ranges::all_of(walk.ByPlace, [&](int minutes) { return minutes == walk.Minutes; }))
                walk.ByPlace.clear();
            else
                network.ChangeRules.SetWalksByStop();
            TWalk& in = *std::ranges::find(network.Stations[walk.Station].WalksIn, from, &TWalk::Station);
            in.Minutes = walk.Minutes;
            in.ByPlace = walk.ByPlace;
            in.PlacesTo = walk.PlacesTo;
        }
    }
    for (int from = 0; from < int(network.Stations.size()); ++from) {
        for (const TWalk& walk : network.Stations[from].WalksOut) {
            if (walk.Minutes == TWalk::kNoWalk)
                std::erase_if(network.Stations[walk.Station].WalksIn,
                              [&](const TWalk& in) { return in.Station == from; });
        }
        std::erase_if(network.Stations[from].WalksOut,
                      [](const TWalk& walk) { return walk.Minutes == TWalk::kNoWalk; });
    }
}

} // namespace

// A station that no trip calls at is told as a route without trips is, by the row of its first place. Its walks go
// with it, and so do the readings guessed for names that only it bore; the side tables pass over its rows.
void LeaveOutUnservedStations(TFeed& feed) {
    TNetwork& network = feed.Network;
    std::vector<bool> served(network.Stations.size());
    for (const TPattern& pattern : network.Patterns) {
        for (const TCall& call : pattern.Calls)
            served[call.Station] = true;
    }
    if (std::ranges::all_of(served, std::identity()))
        return;
    std::vector<int> indexes(network.Stations.size(), -1);
    std::vector<TNetStation> kept;
    std::vector<QStringList> spellings;
    std::vector<std::pair<int, std::string>> rows;
    QSet<QString> keptNames;
    QSet<QString> goneNames;
    for (int station = 0; station < int(network.Stations.size()); ++station) {
        QSet<QString>& names = served[station] ? keptNames : goneNames;
        names.insert(network.Stations[station].Name);
        for (const QString& spelling : feed.Spellings[station])
            names.insert(spelling);
        if (served[station]) {
            indexes[station] = int(kept.size());
            kept.push_back(std::move(network.Stations[station]));
            spellings.push_back(std::move(feed.Spellings[station]));
            rows.push_back(std::move(feed.StationRows[station]));
        } else if (feed.Warnings) {
            const auto& [fileLine, id] = feed.StationRows[station];
            feed.Warnings(QString("stops.txt:%1: no trip calls at stop_id \"%2\"; the stop is left out")
                              .arg(fileLine)
                              .arg(QString::fromStdString(id)));
        }
    }
    network.Stations = std::move(kept);
    feed.Spellings = std::move(spellings);
    feed.StationRows = std::move(rows);
    for (TNetStation& station : network.Stations) {
        for (std::vector<TWalk>* walks : {&station.WalksOut, &station.WalksIn}) {
            std::erase_if(*walks, [&](const TWalk& walk) { return indexes[walk.Station] < 0; });
            for (TWalk& walk : *walks)
                walk.Station = indexes[walk.Station];
        }
    }
    for (TPattern& pattern : network.Patterns) {
        for (TCall& call : pattern.Calls)
            call.Station = indexes[call.Station];
    }
    network.StationByCode.clear();
    for (int index = 0; index < int(network.Stations.size()); ++index)
        network.StationByCode[network.Stations[index].Code] = index;
    std::set<int> fixed;
    for (const int station : feed.FixedCodes) {
        if (indexes[station] >= 0)
            fixed.insert(indexes[station]);
    }
    feed.FixedCodes = std::move(fixed);
    feed.StopIds.Remap(indexes);
    network.ChangeRules.RenumberStations(indexes);
    std::erase_if(network.GuessedReadings, [&](const TGuessedReading& guess) {
        return goneNames.contains(guess.Name) && !keptNames.contains(guess.Name);
    });
}

void ReadStations(TFeed& feed) {
    ReadStationPlaces(feed);
    ReadPlatforms(feed);
    ReadZones(feed);
    feed.Begin(TLoadStep::Readings);
    ReadReadings(feed);
    ReadStationDetails(feed);
    AssignCodes(feed.Network);
}

// Rows that name particular trips, and rows that rule out a change within a station, wait for the trips. A row of
// routes, or of a linked trip without trips, is beyond what the server can honour.
void ReadTransfers(TFeed& feed) {
    TNetwork& network = feed.Network;
    TCsvFile file = feed.OpenOptional("transfers.txt");
    // A change that no row names takes the longest time that the feed gives between the parts of its station.
    std::vector<bool> changeGiven(network.Stations.size());
    TRowWalks rows;
    // A row that cannot be read is left out.
    feed.ForEachRow(file, "the row is left out", [&] {
        const int type = file.OptionalInteger("transfer_type", 0, 5).value_or(kRecommended);
        const std::string_view fromTrip = file.Field("from_trip_id");
        const std::string_view toTrip = file.Field("to_trip_id");
        const bool namesTrips = !fromTrip.empty() || !toTrip.empty();
        const bool namesRoutes = !file.Field("from_route_id").empty() || !file.Field("to_route_id").empty();
        if ((namesRoutes && !namesTrips) || (!namesTrips && type >= kInSeat) || fromTrip.empty() != toTrip.empty()) {
            ++feed.UnhonouredTransfers;
            return;
        }
        std::optional<int> stations[2];
        bool known = true;
        for (int side = 0; side < 2 && known; ++side) {
            const char* column = side == 0 ? "from_stop_id" : "to_stop_id";
            if (namesTrips && file.Field(column).empty())
                continue;
            stations[side] = feed.StopIds.Find(file.Required(column));
            if (!stations[side]) {
                feed.Warn(file, file.Line(), file.DescribeField(column, "is unknown"), "the row is left out");
                known = false;
            }
        }
        if (!known)
            return;
        const std::optional<int> seconds = file.OptionalInteger("min_transfer_time", 0, kLongestTransferSeconds);
        const std::optional<int> minutes = seconds ? std::optional(std::max(1, (*seconds + 59) / 60)) : std::nullopt;
        const std::string_view fromStop = file.Field("from_stop_id");
        const std::string_view toStop = file.Field("to_stop_id");
        // A rule between two stops of one station holds for those two, and one of a parent station for its platforms.
        const bool withinStation = !namesTrips && *stations[0] == *stations[1] && (type == kNotPossible || minutes);
        if (withinStation && minutes && type != kNotPossible) {
            int& change = network.Stations[*stations[0]].ChangeMinutes;
            change = changeGiven[*stations[0]] ? std::max(change, *minutes) : *minutes;
            changeGiven[*stations[0]] = true;
        }
        if (namesTrips || withinStation) {
            for (const std::string_view stop : {fromStop, toStop}) {
                if (!stop.empty())
                    feed.RuleStop(stop);
            }
            feed.TripTransfers.push_back({file.Line(), type, std::string(fromStop), std::string(toStop),
                                          std::string(fromTrip), std::string(toTrip), minutes});
            return;
        }
        const int from = *stations[0];
        const int to = *stations[1];
        if (from == to)
            return;
        // A row of a walk holds for its pair of stops, at any distance; one that rules the walk out for that pair.
        std::optional<int>& row = rows[{feed.RuleStop(fromStop), feed.RuleStop(toStop)}];
        row = type == kNotPossible ? std::optional(int(TWalk::kNoWalk)) : minutes;
        if (type != kNotPossible)
            AddWalk(network, from, to);
    });
    // Where a row names a station, its platforms are known by its number.
    if (!feed.RuleStops.empty()) {
        for (TCsvFile stops = feed.Open("stops.txt"); stops.NextWhole();) {
            if (const auto parent = feed.RuleStops.find(stops.Field("parent_station")); parent != feed.RuleStops.end())
                feed.RuleParents.emplace(stops.Field("stop_id"), parent->second);
        }
    }
    PlaceStops(feed);
    // Where no row rules a pair, the proximity of its places does.
    ConnectNeighbours(network);
    TimeWalks(network, rows);
}

} // namespace norvel::localserver
