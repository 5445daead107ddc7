#include "localserver/routing/Raptor.h"
#include "localserver/FeedFolder.h"
#include "localserver/routing/LeastMinutes.h"
#include "localserver/routing/Planner.h"
#include "localserver/routing/Retiming.h"

#include <QRandomGenerator>

#include <set>
#include <tuple>

namespace norvel::localserver {
namespace {

constexpr int kStations = 9;
constexpr int kNever = 1000000;
const QDate kFriday(2025, 6, 13);

/// A random timetable, kept apart from the network that is loaded from it. Trains overtake, run past midnight,
/// visit a station twice and refuse passengers here and there.
class TRandomTimetable {
public:
    /// With `tripRules`, the feed also has rules for changes between trips, which the brute force knows nothing of.
    /// Without `walks`, there are no walks between stations, and every ride costs the same.
    explicit TRandomTimetable(int seed, bool tripRules = false, bool walks = true) : random_(seed) {
        QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon\n";
        QByteArray transfers = tripRules ? "from_stop_id,to_stop_id,from_trip_id,to_trip_id,transfer_type,"
                                           "min_transfer_time\n"
                                         : "from_stop_id,to_stop_id,min_transfer_time\n";
        for (int from = 0; from < kStations; ++from) {
            stops += QString("%1,駅%1,35.%1,139\n").arg(from).toUtf8();
            for (int to = 0; to < kStations; ++to) {
                if (from != to && (Draw(14) != 0 || !walks))
                    continue;
                minutes_[from][to] = 1 + Draw(15);
                transfers += QString(tripRules ? "%1,%2,,,,%3\n" : "%1,%2,%3\n")
                                 .arg(from)
                                 .arg(to)
                                 .arg(minutes_[from][to] * 60)
                                 .toUtf8();
            }
        }
        Feed.Write("stops.txt", stops);
        for (int path = 0; path < 7; ++path)
            AddTrips();
        // Between trips that call at the same station.
        for (int rule = 0; tripRules && rule < 60; ++rule) {
            const int from = Draw(tripCount_);
            const int station = tripStations_[from][Draw(int(tripStations_[from].size()))];
            std::vector<int> to;
            for (int trip = 0; trip < tripCount_; ++trip) {
                if (trip != from && std::ranges::count(tripStations_[trip], station) > 0)
                    to.push_back(trip);
            }
            if (to.empty())
                continue;
            transfers += QString("%1,%1,%2,%3,%4,%5\n")
                             .arg(station)
                             .arg(1 + from)
                             .arg(1 + to[Draw(int(to.size()))])
                             .arg(1 + Draw(3))
                             .arg(Draw(10) * 60)
                             .toUtf8();
        }
        Feed.Write("transfers.txt", transfers);
        if (!walks) {
            Feed.Write("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers\nf,200,JPY,0,0\n");
            Feed.Write("fare_rules.txt", "fare_id,route_id\nf,r\n");
        }
        Feed.Write("trips.txt", "route_id,service_id,trip_id\n" + tripRows_);
        Feed.WriteStopTimes(timeRows_);
    }

    int Draw(int limit) { return random_.bounded(limit); }

    /// Where the network has the station of that number: a station that no trip calls at is left out of it, and
    /// stations after it move up.
    static std::optional<int> InNetwork(const TNetwork& network, int station) {
        return network.FindStationNamed(QString("駅%1").arg(station));
    }

    /// Tries every trip again and again until nothing improves.
    int EarliestArrival(int from, int to, int time, std::optional<int> via) const {
        return ArrivalsByRides(from, to, time, via).back();
    }

    /// The earliest arrivals of journeys of at most one ride, two rides, and so on, until more rides gain nothing.
    std::vector<int> ArrivalsByRides(int from, int to, int time, std::optional<int> via = std::nullopt) const {
        std::vector<int> arrivals;
        std::map<std::pair<bool, int>, int> ready;
        std::map<std::pair<bool, int>, int> before; // where the passes before could board
        int best = kNever;
        bool changed = false;
        const auto arrive = [&](bool passed, int station, int at, int change) {
            for (int next = 0; next < kStations; ++next) {
                if (minutes_[station][next] == 0)
                    continue;
                const bool done = passed || station == via || next == via;
                const int there = next == station ? at : at + minutes_[station][next];
                if (done && next == to)
                    best = std::min(best, there);
                int& known = ready.try_emplace({done, next}, kNever).first->second;
                const int boarding = next == station ? at + change : there;
                changed |= boarding < known;
                known = std::min(known, boarding);
            }
        };
        arrive(!via, from, time, 0);
        // Each pass boards only where the passes before could be, so that it adds one ride.
        while (std::exchange(changed, false)) {
            before = ready;
            for (const std::vector<TStop>& run : runs_) {
                std::optional<bool> aboard;
                for (const TStop& stop : run) {
                    if (aboard)
                        aboard = *aboard || stop.Station == via;
                    if (aboard && stop.Alight)
                        arrive(*aboard, stop.Station, stop.Arrival, minutes_[stop.Station][stop.Station]);
                    for (const bool passed : {false, true}) {
                        const auto known = before.find({passed, stop.Station});
                        if (stop.Board && known != before.end() && known->second <= stop.Departure)
                            aboard = passed || aboard.value_or(false);
                    }
                }
            }
            arrivals.push_back(best);
        }
        return arrivals;
    }

    /// The times at which a trip can be boarded at `station`, soonest first.
    std::vector<int> Departures(int station) const {
        std::vector<int> times;
        for (const std::vector<TStop>& run : runs_) {
            for (const TStop& stop : run) {
                if (stop.Station == station && stop.Board)
                    times.push_back(stop.Departure);
            }
        }
        std::ranges::sort(times);
        return times;
    }

    TFeedFolder Feed;

private:
    struct TStop {
        int Station, Arrival, Departure;
        bool Board, Alight;
    };

    void AddTrips() {
        std::vector<TStop> run(2 + Draw(4));
        for (int previous = 0; TStop & stop : run) {
            previous = (previous + 1 + Draw(kStations - 1)) % kStations;
            stop = {previous, 0, 0, Draw(9) != 0, Draw(9) != 0};
        }
        const auto clock = [](int time) { return QString::asprintf("%d:%02d:00", time / 60, time % 60); };
        for (int count = 0; count < 14; ++count) {
            const QString id = QString::number(++tripCount_);
            const bool workdays = Draw(3) == 0;
            std::vector<int>& stations = tripStations_.emplace_back();
            for (const TStop& stop : run)
                stations.push_back(stop.Station);
            tripRows_ += QString("r,%1,%2\n").arg(workdays ? "work" : "all", id).toUtf8();
            for (int time = Draw(2) * 22 * 60 + Draw(200), sequence = 0; TStop & stop : run) {
                stop.Arrival = time += 1 + Draw(25);
                stop.Departure = time += Draw(3);
                timeRows_ += QString("%1,%2,%3,%4,%5,%6,%7\n")
                                 .arg(id, clock(stop.Arrival), clock(stop.Departure))
                                 .arg(stop.Station)
                                 .arg(++sequence)
                                 .arg(!stop.Board)
                                 .arg(!stop.Alight)
                                 .toUtf8();
            }
            for (int day = -1; day <= (workdays ? 0 : 1); ++day) {
                for (TStop& stop : runs_.emplace_back(run)) {
                    stop.Arrival += day * kMinutesPerDay;
                    stop.Departure += day * kMinutesPerDay;
                }
            }
        }
    }

    QRandomGenerator random_;
    int minutes_[kStations][kStations] = {}; ///< walks, and on the diagonal change times
    std::vector<std::vector<TStop>> runs_;
    int tripCount_ = 0;
    std::vector<std::vector<int>> tripStations_; ///< by trip, the first numbered 1
    QByteArray tripRows_;
    QByteArray timeRows_;
};

void ExpectRidesConnect(const TNetwork& network, const TQuery& query, const TJourney& journey) {
    for (size_t i = 1; i < journey.Rides.size(); ++i) {
        const int gap = journey.Rides[i].Departure(network) - journey.Rides[i - 1].Arrival(network);
        EXPECT_GE(gap, TransferMinutes(network, query, journey.Rides[i - 1], journey.Rides[i]).value());
    }
}

TEST(Raptor, AgreesWithBruteForceInBothDirections) {
    int journeysWithChanges = 0;
    for (int seed = 1; seed <= 25; ++seed) {
        TRandomTimetable timetable(seed);
        const TNetwork network = timetable.Feed.Load();
        for (int round = 0; round < 12; ++round) {
            const int from = timetable.Draw(kStations);
            const int to = (from + 1 + timetable.Draw(kStations - 1)) % kStations;
            const int time = timetable.Draw(2) * 22 * 60 + timetable.Draw(120);
            const std::optional<int> via = round % 3 == 0 ? std::optional(timetable.Draw(kStations)) : std::nullopt;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
            const std::optional<int> start = TRandomTimetable::InNetwork(network, from);
            const std::optional<int> goal = TRandomTimetable::InNetwork(network, to);
            if (!start || !goal || (via && !TRandomTimetable::InNetwork(network, *via)))
                continue;
            TQuery query{kFriday, {{*start}}, {{*goal}}, {}, false, {true}};
            if (via)
                query.Vias = {*TRandomTimetable::InNetwork(network, *via)};

            const int expected = timetable.EarliestArrival(from, to, time, via);
            const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = time});
            ASSERT_EQ(routes.empty() ? kNever : routes.front().Journey.Arrival, expected);
            if (routes.empty())
                continue;
            for (const TPlannedRoute& route : routes) {
                EXPECT_GE(route.Journey.Departure, time);
                ExpectRidesConnect(network, query, route.Journey);
            }
            journeysWithChanges += routes.front().Journey.Rides.size() > 1;

            // The latest departure for that arrival: it is in time, and a minute later is not.
            const TJourney latest = BestJourneys(network, query, {expected, true, -1, 1}).back();
            ExpectRidesConnect(network, query, latest);
            EXPECT_LE(timetable.EarliestArrival(from, to, latest.Departure, via), expected);
            EXPECT_GT(timetable.EarliestArrival(from, to, latest.Departure + 1, via), expected);

            // Where the search forward could not be, the search back leaves out, and finds the same journeys.
            std::vector<int> reach;
            const std::vector<TJourney> forward = BestJourneys(network, query, {time, false, -1, 1}, &reach);
            EXPECT_EQ(reach.empty(), via.has_value());
            TSearchWindow back{forward.back().Arrival, true, -1, 1};
            back.Bound = time;
            const std::vector<TJourney> unpruned = BestJourneys(network, query, back);
            back.Reach = &reach;
            EXPECT_EQ(BestJourneys(network, query, back), unpruned);

            // No journey is quicker than the least minutes, and searches that leave out what could not be quicker
            // than the best so far find the same journeys, also with the reach that such a search gives.
            const std::vector<int> toGoal = LeastMinutes(network, query, false);
            const std::vector<int> fromStart = LeastMinutes(network, query, true);
            if (!via) {
                EXPECT_LE(time + toGoal[*start], expected);
                EXPECT_LE(time + fromStart[*goal], expected);
            }
            TSearchWindow ahead{time, false, -1, 1};
            ahead.Least = &toGoal;
            std::vector<int> leastReach;
            EXPECT_EQ(BestJourneys(network, query, ahead, &leastReach), forward);
            back.Least = &fromStart;
            EXPECT_EQ(BestJourneys(network, query, back), unpruned);
            back.Reach = leastReach.empty() ? nullptr : &leastReach;
            EXPECT_EQ(BestJourneys(network, query, back), unpruned);
            // From the latest departure there is no time to spare on the way.
            for (const int start : {time, latest.Departure}) {
                ahead = {start, false, -1, 1, 12, expected + 1};
                TSearchWindow unbounded = ahead;
                ahead.Least = &toGoal;
                EXPECT_EQ(BestJourneys(network, query, ahead), BestJourneys(network, query, unbounded));
            }
        }
    }
    EXPECT_GT(journeysWithChanges, 50);
}

// However the scans of a round are shared out among the workers, the searches find the same journeys: forward and
// backward, past vias, within bounds and least minutes, and where rules for changes between trips decide.
TEST(Raptor, FindsTheSameJourneysHoweverItsScansAreShared) {
    int found = 0;
    for (int seed = 1; seed <= 16; ++seed) {
        TRandomTimetable timetable(seed, seed % 2 == 0);
        const TNetwork network = timetable.Feed.Load();
        ASSERT_EQ(network.ChangeRules.Empty(), seed % 2 != 0);
        for (int round = 0; round < 12; ++round) {
            const int from = timetable.Draw(kStations);
            const int to = (from + 1 + timetable.Draw(kStations - 1)) % kStations;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
            const std::optional<int> via = round % 3 == 0 ? std::optional(timetable.Draw(kStations)) : std::nullopt;
            const int time = timetable.Draw(2) * 22 * 60 + timetable.Draw(120);
            const std::optional<int> start = TRandomTimetable::InNetwork(network, from);
            const std::optional<int> goal = TRandomTimetable::InNetwork(network, to);
            if (!start || !goal || (via && !TRandomTimetable::InNetwork(network, *via)))
                continue;
            TQuery query{kFriday, {{*start}}, {{*goal}}, {}, false, {true}};
            if (via)
                query.Vias = {*TRandomTimetable::InNetwork(network, *via)};
            const std::vector<int> least = LeastMinutes(network, query, round % 2 != 0);
            TSearchWindow window{time, round % 2 != 0, -1, 1};
            if (round % 4 == 1)
                window.Least = &least;
            window.Sharing = {SIZE_MAX, 1};
            std::vector<int> reach;
            const std::vector<TJourney> alone = BestJourneys(network, query, window, &reach);
            found += alone.empty() ? 0 : 1;
            for (const TScanSharing sharing : {TScanSharing{1, 1}, TScanSharing{1, 2}, TScanSharing{2, 5}}) {
                window.Sharing = sharing;
                std::vector<int> sharedReach;
                EXPECT_EQ(BestJourneys(network, query, window, &sharedReach), alone);
                EXPECT_EQ(sharedReach, reach);
            }
        }
    }
    EXPECT_GT(found, 100);
}

// Where walks take the times of their stops, a walk makes each place of a station ready by itself. 始 to Y by 一号線
// at 9:50-10:00, then on foot to X, 2 minutes to its place Q and 5 to P, and from Q by 二号線 at 10:03-10:10; 三号線
// runs from P to 終 in 2 minutes, but only at 8:00. The search back within the reach of the search forward still
// boards at Q, which only the walk made ready, with or without the least minutes.
TEST(Raptor, TheReachOfAWalkToOnePlaceOfAStationHoldsForTheSearchBack) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\ns,始,35.0,139.0\nr,Y,35.1030,139.0\n"
                            "p,X,35.1,139.0\nq,X,35.1003,139.0\ng,終,35.2,139.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\n1,一号線,2\n2,二号線,2\n3,三号線,2\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\n1,all,in\n2,all,on\n3,all,fast\n");
    feed.WriteStopTimes("in,9:50:00,9:50:00,s,1\nin,10:00:00,10:00:00,r,2\n"
                        "on,10:03:00,10:03:00,q,1\non,10:10:00,10:10:00,g,2\n"
                        "fast,8:00:00,8:00:00,p,1\nfast,8:02:00,8:02:00,g,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                "r,p,2,300\np,r,2,300\nr,q,2,120\nq,r,2,120\n");
    const TNetwork network = feed.Load();
    ASSERT_TRUE(network.ChangeRules.WalksByStop());
    const int start = network.FindStationNamed("始").value();
    const int goal = network.FindStationNamed("終").value();
    const TQuery query{kFriday, {{start}}, {{goal}}, {}, false, std::vector<bool>(network.Lines.size(), true)};
    const std::vector<int> toGoal = LeastMinutes(network, query, false);
    const std::vector<int> fromStart = LeastMinutes(network, query, true);
    for (const bool least : {false, true}) {
        SCOPED_TRACE(least ? "with least minutes" : "without");
        TSearchWindow ahead{9 * 60 + 45, false, -1, 1};
        ahead.Least = least ? &toGoal : nullptr;
        std::vector<int> reach;
        const std::vector<TJourney> forward = BestJourneys(network, query, ahead, &reach);
        ASSERT_FALSE(forward.empty());
        EXPECT_EQ(forward.back().Arrival, 10 * 60 + 10);
        ASSERT_FALSE(reach.empty());
        TSearchWindow back{10 * 60 + 10, true, -1, 1};
        back.Bound = 9 * 60 + 45;
        back.Least = least ? &fromStart : nullptr;
        const std::vector<TJourney> unpruned = BestJourneys(network, query, back);
        ASSERT_FALSE(unpruned.empty());
        EXPECT_EQ(unpruned.back().Departure, 9 * 60 + 50);
        back.Reach = &reach;
        EXPECT_EQ(BestJourneys(network, query, back), unpruned);
    }
}

// 甲 to 乙 to 丙 by 本線 in 5 minutes and then none, 甲 to 丁 by 支線 in 300, 甲 to 戊 by 急行 in 1, and 3 minutes on
// foot between 丙 and 戊. Nothing reaches 己, from which 支線 leaves for 庚.
TEST(LeastMinutes, AreTheFewestMinutesOverAllowedLinesAndWalks) {
    TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                            "a,甲,35.0,135.0\nb,乙,35.1,135.0\nc,丙,35.2,135.0\nd,丁,35.3,135.0\ne,戊,35.4,135.0\n"
                            "f,己,35.5,135.0\ng,庚,35.6,135.0\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\ns,支線,2\nx,急行,2\n");
    feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\ne,c,2,180\nc,e,2,180\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,r1\nr,all,r2\ns,all,s1\ns,all,s2\nx,all,x1\n");
    feed.WriteStopTimes("r1,10:00:00,10:00:00,a,1\nr1,10:05:00,10:05:00,b,2\nr1,10:05:00,10:05:00,c,3\n"
                        "r2,11:00:00,11:00:00,a,1\nr2,11:07:00,11:07:00,b,2\nr2,11:09:00,11:09:00,c,3\n"
                        "s1,6:00:00,6:00:00,a,1\ns1,11:00:00,11:00:00,d,2\n"
                        "x1,10:00:00,10:00:00,a,1\nx1,10:01:00,10:01:00,e,2\n"
                        "s2,12:00:00,12:00:00,f,1\ns2,12:30:00,12:30:00,g,2\n");
    const TNetwork network = feed.Load();
    const auto station = [&](const char* name) { return network.FindStationNamed(name).value(); };
    constexpr int kNone = kNoWay;
    struct TCase {
        const char* Name;
        bool FromOrigins;
        std::vector<TAccess> Ends;
        int Margin;
        bool Express;
        std::vector<int> Expected; ///< at 甲, 乙, 丙, 丁, 戊, 己
    };
    const TCase cases[] = {
        {"from 甲", true, {{station("甲")}}, 0, false, {0, 5, 5, 300, 8, kNone}},
        {"from 甲, 戊 later and 丁 later still",
         true,
         {{station("甲")}, {station("戊"), 100}, {station("丁"), 280}},
         0,
         false,
         {0, 5, 5, 280, 8, kNone}},
        {"from 甲 late and 戊 much later",
         true,
         {{station("甲"), 1000}, {station("戊"), 3000}},
         0,
         false,
         {1000, 1005, 1005, 1300, 1008, kNone}},
        {"with a margin on walks", true, {{station("甲")}}, 2, false, {0, 5, 5, 300, 10, kNone}},
        {"with the express", true, {{station("甲")}}, 0, true, {0, 5, 4, 300, 1, kNone}},
        {"to 丙", false, {{station("丙")}}, 0, false, {5, 0, 0, kNone, 3, kNone}},
        {"to 丁 and to 戊", false, {{station("丁"), 7}, {station("戊")}}, 0, true, {1, 3, 3, 7, 0, kNone}},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        TQuery query{kFriday, {}, {}, {}, false, std::vector<bool>(network.Lines.size(), true)};
        (each.FromOrigins ? query.Origins : query.Destinations) = each.Ends;
        query.Margin = each.Margin;
        for (size_t line = 0; line < network.Lines.size(); ++line)
            query.LineAllowed[line] = each.Express || network.Lines[line].Name != "急行";
        const std::vector<int> least = LeastMinutes(network, query, each.FromOrigins);
        std::vector<int> found;
        for (const char* name : {"甲", "乙", "丙", "丁", "戊", "己"})
            found.push_back(least[station(name)]);
        EXPECT_EQ(found, each.Expected);
    }
}

// The stations that each ride of a route runs between.
QStringList RidesOf(const TNetwork& network, const TPlannedRoute& route) {
    QStringList rides;
    for (const TRide& ride : route.Journey.Rides)
        rides += network.Stations[ride.Boarding(network).Station].Name + "-" +
                 network.Stations[ride.Alighting(network).Station].Name;
    return rides;
}

// Each feed has a journey from 甲 to 丁 that arrives at 10:30 both ways; the second way gets off, walks or changes
// for nothing. Walks of four minutes join 乙 and 丙.
TEST(Raptor, StaysSeatedWhereGettingOffGainsNothing) {
    struct TCase {
        const char* Name;
        QByteArray Trips;
        QByteArray Times;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"a walk to a stop that the vehicle reaches as soon",
         "r,all,x\nr,all,y\n",
         "x,10:00:00,10:00:00,a,1\nx,10:10:00,10:10:00,b,2\nx,10:14:00,10:14:00,c,3\n"
         "y,10:20:00,10:20:00,c,1\ny,10:30:00,10:30:00,d,2\n",
         {"甲-丙", "丙-丁"}},
        {"a walk to meet a vehicle that calls where one is",
         "r,all,x\nr,all,y\n",
         "x,10:00:00,10:00:00,a,1\nx,10:10:00,10:10:00,b,2\n"
         "y,10:16:00,10:16:00,b,1\ny,10:20:00,10:20:00,c,2\ny,10:30:00,10:30:00,d,3\n",
         {"甲-乙", "乙-丁"}},
        {"a change where the vehicle goes on",
         "r,all,x\nr,all,y\n",
         "x,10:00:00,10:00:00,a,1\nx,10:10:00,10:10:00,b,2\nx,10:30:00,10:30:00,d,3\n"
         "y,10:14:00,10:14:00,b,1\ny,10:30:00,10:30:00,d,2\n",
         {"甲-丁"}},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        TFeedFolder feed;
        feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                                "a,甲,35.0,135.0\nb,乙,35.1,135.0\nc,丙,35.2,135.0\nd,丁,35.3,135.0\n");
        feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                    "b,c,2,240\nc,b,2,240\n");
        feed.Write("trips.txt", "route_id,service_id,trip_id\n" + each.Trips);
        feed.WriteStopTimes(each.Times);
        const TNetwork network = feed.Load();
        const TQuery query{
            kFriday, {{network.FindStationNamed("甲").value()}},   {{network.FindStationNamed("丁").value()}}, {},
            false,   std::vector<bool>(network.Lines.size(), true)};
        for (const TPlanOptions& options :
             {TPlanOptions{.Time = 9 * 60 + 55}, TPlanOptions{.Timing = TTiming::Arrival, .Time = 10 * 60 + 30}}) {
            const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, options);
            ASSERT_FALSE(routes.empty());
            EXPECT_EQ(RidesOf(network, routes.front()), each.Expected);
            EXPECT_EQ(routes.front().Journey.Arrival, 10 * 60 + 30);
            ExpectRidesConnect(network, query, routes.front().Journey);
        }
    }
}

// A walk from 甲 to 乙 (3 minutes) that only chases 線T, which left 甲 too soon for the 5 minutes of change there,
// makes 乙 ready sooner than a ride more can; that later readiness still catches the train that the walk only chases.
// By departure, 起 8:00 - 甲 8:10 and the walk to 乙 at 8:13 only chase the 甲 8:11 - 乙 8:15 - 丁 8:30; the next
// leaves 甲 at 8:41 for 丁 at 9:00, but 起 8:00 - 丙 8:05 and 丙 8:08 - 乙 8:13 catch the 8:15 after a minute's change.
// By arrival at 8:30, the same walk back from the 8:15 at 乙 only chases it from the 起 8:00 - 甲 8:10, but 甲 8:15 -
// 戊 8:18 and 戊 8:20 - 丁 8:29 leave 甲 after the 8:10 in time for the change.
TEST(Raptor, WalkThatOnlyChasesHidesNoLaterReadinessOfAnotherRound) {
    struct TCase {
        const char* Name;
        QByteArray Trips;
        QByteArray Times;
        bool Backward;
        int Time;
        std::vector<std::pair<int, size_t>> Journeys; ///< departure or arrival, and rides
    };
    const QByteArray chased = "r,8:00:00,8:00:00,o,1\nr,8:10:00,8:10:00,a,2\n"
                              "t1,8:11:00,8:11:00,a,1\nt1,8:15:00,8:15:00,b,2\nt1,8:30:00,8:30:00,d,3\n";
    const TCase cases[] = {
        {"by departure",
         "route_id,service_id,trip_id\nr,all,r\nr,all,t1\nr,all,t2\nr,all,p\nr,all,q\n",
         chased + "t2,8:41:00,8:41:00,a,1\nt2,8:45:00,8:45:00,b,2\nt2,9:00:00,9:00:00,d,3\n"
                  "p,8:00:00,8:00:00,o,1\np,8:05:00,8:05:00,c,2\nq,8:08:00,8:08:00,c,1\nq,8:13:00,8:13:00,b,2\n",
         false,
         7 * 60 + 55,
         {{9 * 60, 2}, {8 * 60 + 30, 3}}},
        {"by arrival",
         "route_id,service_id,trip_id\nr,all,r\nr,all,t1\nr,all,u\nr,all,v\n",
         chased + "u,8:15:00,8:15:00,a,1\nu,8:18:00,8:18:00,e,2\nv,8:20:00,8:20:00,e,1\nv,8:29:00,8:29:00,d,2\n",
         true,
         8 * 60 + 30,
         {{8 * 60, 3}}},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        TFeedFolder feed;
        feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\no,起,35.0,139.0\na,甲,35.1,139.0\n"
                                "b,乙,35.2,139.0\nc,丙,35.3,139.0\nd,丁,35.4,139.0\ne,戊,35.5,139.0\n");
        feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,線T,2\n");
        feed.Write("transfers.txt", "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
                                    "a,a,2,300\nb,b,2,60\nc,c,2,60\ne,e,2,60\na,b,2,180\n");
        feed.Write("trips.txt", each.Trips);
        feed.WriteStopTimes(each.Times);
        const TNetwork network = feed.Load();
        const TQuery query{
            kFriday, {{network.FindStationNamed("起").value()}}, {{network.FindStationNamed("丁").value()}}, {}, false,
            {true}};
        std::vector<std::pair<int, size_t>> found;
        for (const TJourney& journey : BestJourneys(network, query, {each.Time, each.Backward, 0, 0})) {
            found.emplace_back(each.Backward ? journey.Departure : journey.Arrival, journey.Rides.size());
            ExpectRidesConnect(network, query, journey);
        }
        EXPECT_EQ(found, each.Journeys);
        const std::vector<TPlannedRoute> routes = PlanRoutes(
            network, query, {.Timing = each.Backward ? TTiming::Arrival : TTiming::Departure, .Time = each.Time});
        ASSERT_FALSE(routes.empty());
        const TJourney& first = routes.front().Journey;
        EXPECT_EQ(each.Backward ? first.Departure : first.Arrival, each.Journeys.back().first);
    }
}

// Three routes are the next three trains, however far apart they run, by departure and by arrival.
TEST(Planner, FindsTheNextTrainsNearAndFar) {
    struct TCase {
        const char* Name;
        TPlanOptions Options;
        int Headway;
        std::vector<int> Departures;
    };
    const TCase cases[] = {
        {"frequent", {.Time = 7 * 60 + 50}, 10, {8 * 60, 8 * 60 + 10, 8 * 60 + 20}},
        {"hours apart", {.Time = 7 * 60 + 50}, 180, {8 * 60, 11 * 60, 14 * 60}},
        {"hours apart, by arrival",
         {.Timing = TTiming::Arrival, .Time = 14 * 60 + 30},
         180,
         {14 * 60, 11 * 60, 8 * 60}},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        TFeedFolder feed;
        QByteArray trips = "route_id,service_id,trip_id\n";
        QByteArray times;
        for (int trip = 0; trip < 5; ++trip) {
            const int start = 8 * 60 + trip * each.Headway;
            const auto clock = [](int time) { return QString::asprintf("%d:%02d:00", time / 60, time % 60); };
            trips += QString("r,all,t%1\n").arg(trip).toUtf8();
            times += QString("t%1,%2,%2,w,1\nt%1,%3,%3,e,2\n").arg(trip).arg(clock(start), clock(start + 20)).toUtf8();
        }
        feed.Write("trips.txt", trips);
        feed.WriteStopTimes(times);
        const TNetwork network = feed.Load();
        const TQuery query{
            kFriday, {{network.FindStationNamed("西").value()}},   {{network.FindStationNamed("東").value()}}, {},
            false,   std::vector<bool>(network.Lines.size(), true)};
        std::vector<int> departures;
        for (const TPlannedRoute& route : PlanRoutes(network, query, each.Options))
            departures.push_back(route.Journey.Departure);
        EXPECT_EQ(departures, each.Departures);
    }
}

// The routes of a reply by time each belong to the profile of the journeys between its ends: none leaves later, arrives
// sooner or rides fewer vehicles than another without being worse in one of these. The first arrives soonest with the
// fewest rides that do. Each follow-up is the nearest journey of the profile in its direction within the first
// route's service day, from 03:00 to 03:00, and none that only waits for the first route, leaving no later and
// arriving no sooner. Every ride costs the same and no walk joins two stations, so that fares and walks decide nothing.
TEST(Planner, RoutesAreOfTheProfile) {
    int alternatives = 0;
    int followUps = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        TRandomTimetable timetable(seed, false, false);
        const TNetwork network = timetable.Feed.Load();
        for (int round = 0; round < 12; ++round) {
            const int from = timetable.Draw(kStations);
            const int to = (from + 1 + timetable.Draw(kStations - 1)) % kStations;
            const int time = timetable.Draw(2) * 22 * 60 + timetable.Draw(120);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
            const std::optional<int> start = TRandomTimetable::InNetwork(network, from);
            const std::optional<int> goal = TRandomTimetable::InNetwork(network, to);
            if (!start || !goal)
                continue;
            const TQuery query{kFriday, {{*start}}, {{*goal}}, {}, false, {true}};
            // Of the soonest arrivals by rides, that with at most `rides`.
            const auto soonest = [&](const std::vector<int>& arrivals, int rides) {
                return rides == 0 ? kNever : arrivals[std::min(rides, int(arrivals.size())) - 1];
            };
            const auto leaving = [&](int at) { return timetable.ArrivalsByRides(from, to, at); };
            const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = time});
            const std::vector<int> now = leaving(time);
            ASSERT_EQ(routes.empty() ? kNever : routes.front().Journey.Arrival, now.back());
            if (routes.empty())
                continue;
            EXPECT_EQ(int(routes.front().Journey.Rides.size()),
                      int(std::ranges::find(now, now.back()) - now.begin()) + 1);
            for (const TPlannedRoute& route : routes) {
                const TJourney& journey = route.Journey;
                const int rides = int(journey.Rides.size());
                SCOPED_TRACE(testing::Message() << journey.Departure << '-' << journey.Arrival << ", " << rides);
                const std::vector<int> then = leaving(journey.Departure);
                EXPECT_EQ(soonest(then, rides), journey.Arrival);
                EXPECT_GT(soonest(leaving(journey.Departure + 1), rides), journey.Arrival);
                EXPECT_GT(soonest(then, rides - 1), journey.Arrival);
            }
            alternatives += int(routes.size()) - 1;
            // None of the profile that arrives sooner than the last route is missing: it would come before that one.
            // An alternative that arrives after the first trains of the next day is left out where the first does
            // not.
            const int lastArrival = routes.back().Journey.Arrival;
            const bool firstOvernight = routes.front().Journey.Arrival > 28 * 60;
            std::set<std::tuple<int, int, int>> shownPoints;
            for (const TPlannedRoute& route : routes)
                shownPoints.emplace(route.Journey.Departure, route.Journey.Arrival, int(route.Journey.Rides.size()));
            for (const int at : timetable.Departures(from)) {
                if (at < time || at >= lastArrival)
                    continue;
                const std::vector<int> then = leaving(at);
                const std::vector<int> afterwards = leaving(at + 1);
                for (int rides = 1; rides <= int(then.size()); ++rides) {
                    const int arrives = soonest(then, rides);
                    if (arrives < lastArrival && arrives < soonest(afterwards, rides) &&
                        arrives < soonest(then, rides - 1) && (firstOvernight || arrives <= 28 * 60)) {
                        EXPECT_TRUE(shownPoints.contains({at, arrives, rides}))
                            << "missing " << at << '-' << arrives << ", " << rides;
                    }
                }
            }

            const TJourney& shown = routes.front().Journey;
            const int dayStart =
                shown.Departure - ((shown.Departure - 180) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
            const int dayEnd = dayStart + (shown.Arrival > dayStart + kMinutesPerDay ? 2 : 1) * kMinutesPerDay;
            // The brute force has trips until the day after the next begins, so that it knows all of a day that ends
            // before.
            if (dayEnd > 2 * kMinutesPerDay || round % 3 != 0)
                continue;
            // The profile within the day: for each departure, the arrivals by the end of the day that are sooner than
            // leaving a minute later, as leaving with the next departure, or with a ride less.
            std::vector<int> departures;
            for (const int at : timetable.Departures(from)) {
                if (at >= dayStart && at < dayStart + kMinutesPerDay && (departures.empty() || departures.back() != at))
                    departures.push_back(at);
            }
            std::vector<std::pair<int, int>> profile;
            std::vector<int> later = departures.empty() ? std::vector<int>() : leaving(departures.back() + 1);
            for (auto at = departures.rbegin(); at != departures.rend(); ++at) {
                const std::vector<int> then = leaving(*at);
                for (int rides = 1; rides <= int(then.size()); ++rides) {
                    const int arrives = soonest(then, rides);
                    if (arrives <= dayEnd && arrives < soonest(later, rides) && arrives < soonest(then, rides - 1))
                        profile.emplace_back(*at, arrives);
                }
                later = then;
            }
            // The nearest in the asked direction, none that only waits for the shown route.
            const auto nearest = [&](TNeighbour which) -> std::optional<std::pair<int, int>> {
                const bool byArrival = which == TNeighbour::NextArrival || which == TNeighbour::PreviousArrival;
                const bool later = which == TNeighbour::NextDeparture || which == TNeighbour::NextArrival;
                std::optional<std::pair<int, int>> best;
                for (const auto& [departure, arrival] : profile) {
                    const int gap = byArrival ? arrival - shown.Arrival : departure - shown.Departure;
                    const int away = later ? gap : -gap;
                    const bool waits = departure <= shown.Departure && arrival >= shown.Arrival;
                    const auto distance = [&](const std::pair<int, int>& each) {
                        return std::abs(byArrival ? each.second - shown.Arrival : each.first - shown.Departure);
                    };
                    if (away > 0 && !waits && (!best || away < distance(*best)))
                        best = std::pair(departure, arrival);
                }
                return best;
            };
            for (const TNeighbour which : {TNeighbour::NextDeparture, TNeighbour::PreviousDeparture,
                                           TNeighbour::NextArrival, TNeighbour::PreviousArrival}) {
                const std::optional<std::pair<int, int>> expected = nearest(which);
                const std::optional<TPlannedRoute> found = PlanNeighbour(network, query, {.Time = time}, shown, which);
                const bool byArrival = which == TNeighbour::NextArrival || which == TNeighbour::PreviousArrival;
                const auto time = [&](int departure, int arrival) { return byArrival ? arrival : departure; };
                EXPECT_EQ(found ? std::optional(time(found->Journey.Departure, found->Journey.Arrival)) : std::nullopt,
                          expected ? std::optional(time(expected->first, expected->second)) : std::nullopt)
                    << "FM " << int(which) << " beside " << shown.Departure << '-' << shown.Arrival;
            }
            const std::optional<std::pair<int, int>> next = nearest(TNeighbour::NextDeparture);
            followUps += next ? 1 : 0;
        }
    }
    EXPECT_GT(alternatives, 200);
    EXPECT_GT(followUps, 30);
}

} // namespace
} // namespace norvel::localserver
