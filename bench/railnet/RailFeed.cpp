#include "RailFeed.h"

#include "platform/Error.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace norvel::bench {
namespace {

constexpr int kLoopStations = 30;
constexpr int kPrivateRailways = 32;
constexpr int kRadials = 159;
constexpr int kFans = 6;            // radials that leave one loop station
constexpr int kRadialStations = 14; // beyond the loop
constexpr int kSharedStations = 4;  // an odd fan runs on its neighbour's track this far
constexpr int kSubways = 20;
constexpr int kSubwayStations = 5; // inside the loop
constexpr int kFirstDeparture = 4 * 60 + 30;
constexpr int kLastDeparture = 24 * 60 + 30;
constexpr double kLoopKm = 6;
constexpr double kSpacingKm = 1.8;
constexpr double kPi = 3.14159265358979;

struct TPoint {
    double Lat = 0;
    double Lon = 0;
};

TPoint Offset(TPoint from, double eastKm, double northKm) {
    return {from.Lat + northKm / 111.0, from.Lon + eastKm / 90.2};
}

// One call of a generated trip.
struct TStop {
    int Station;
    int Minute;
};

class TWriter {
public:
    explicit TWriter(const QString& folder) : folder_(folder) {
        stops_ = Open("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n");
        routes_ = Open("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n");
        trips_ = Open("trips.txt", "route_id,service_id,trip_id,trip_headsign,trip_short_name,block_id\n");
        times_ = Open("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n");
        std::FILE* agencies = Open("agency.txt", "agency_id,agency_name,agency_url,agency_timezone\n"
                                                 "jr,JR東日本,http://jr.invalid,Asia/Tokyo\n"
                                                 "m0,東京地下鉄,http://m0.invalid,Asia/Tokyo\n"
                                                 "m1,都営地下鉄,http://m1.invalid,Asia/Tokyo\n");
        for (int agency = 0; agency < kPrivateRailways; ++agency)
            std::fprintf(agencies, "p%d,私鉄%d電鉄,http://p%d.invalid,Asia/Tokyo\n", agency, agency, agency);
        Close(agencies);
        Close(Open("calendar.txt",
                   "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                   "all,1,1,1,1,1,1,1,20250101,20291231\n"
                   "wd,1,1,1,1,1,0,0,20250101,20291231\n"
                   "we,0,0,0,0,0,1,1,20250101,20291231\n"));
    }
    ~TWriter() {
        for (std::FILE* file : {stops_, routes_, trips_, times_})
            std::fclose(file);
    }

    int Station(const std::string& id, TPoint at) {
        std::fprintf(stops_, "%s,駅%ld,%.6f,%.6f\n", id.c_str(), Counts.Stations + 1, at.Lat, at.Lon);
        ids_.push_back(id);
        return int(Counts.Stations++);
    }

    void Line(const std::string& id, const char* agency, const std::string& name, int type) {
        std::fprintf(routes_, "%s,%s,,%s,%d\n", id.c_str(), agency, name.c_str(), type);
        ++Counts.Lines;
    }

    void Trip(const std::string& line, const std::vector<TStop>& stops, const char* kind = "",
              const std::string& block = {}, const char* service = "all") {
        const long trip = Counts.Trips++;
        std::fprintf(trips_, "%s,%s,t%ld,,%s,%s\n", line.c_str(), service, trip, kind, block.c_str());
        for (size_t i = 0; i < stops.size(); ++i) {
            const int minute = stops[i].Minute;
            std::fprintf(times_, "t%ld,%d:%02d:00,%d:%02d:00,%s,%zu\n", trip, minute / 60, minute % 60, minute / 60,
                         minute % 60, ids_[stops[i].Station].c_str(), i + 1);
        }
        Counts.StopTimes += long(stops.size());
    }

    TRailFeedCounts Counts;

private:
    std::FILE* Open(const char* name, const char* header) {
        std::FILE* file = std::fopen(qPrintable(folder_ + '/' + name), "w");
        if (file == nullptr)
            throw TError(QString("cannot write ") + name);
        std::fputs(header, file);
        return file;
    }
    static void Close(std::FILE* file) { std::fclose(file); }

    QString folder_;
    std::FILE* stops_;
    std::FILE* routes_;
    std::FILE* trips_;
    std::FILE* times_;
    std::vector<std::string> ids_;
};

// Times along a list of stations, `gap` minutes apart, starting at `start`.
std::vector<TStop> Timed(const std::vector<int>& stations, int start, int gap) {
    std::vector<TStop> stops;
    for (size_t i = 0; i < stations.size(); ++i)
        stops.push_back({stations[i], start + int(i) * gap});
    return stops;
}

std::vector<int> Reversed(std::vector<int> stations) {
    return {stations.rbegin(), stations.rend()};
}

class TCity {
public:
    TCity(TWriter& writer, int city, TPoint centre) : out_(writer), city_(city), centre_(centre) {}

    void Build() {
        AddLoop();
        AddRadials();
        AddSubways();
    }
    int Hub() const { return loop_[0]; }

private:
    std::string Id(const char* what, int a, int b = -1) const {
        return "c" + std::to_string(city_) + what + std::to_string(a) + (b < 0 ? "" : "_" + std::to_string(b));
    }
    std::string Name(const char* what, int number) const {
        return std::string(what) + std::to_string(city_ * 1000 + number);
    }

    // Trains go round the loop without end; each round is a trip of the train's block.
    void AddLoop() {
        for (int j = 0; j < kLoopStations; ++j) {
            const double angle = 2 * kPi * j / kLoopStations;
            loop_.push_back(
                out_.Station(Id("L", j), Offset(centre_, kLoopKm * std::cos(angle), kLoopKm * std::sin(angle))));
        }
        const std::string line = Id("loop", 0);
        out_.Line(line, "jr", Name("環状線", 0), 2);
        constexpr int kGap = 2;
        constexpr int kTrains = 15;
        for (const bool clockwise : {true, false}) {
            for (int train = 0; train < kTrains; ++train) {
                std::vector<int> round;
                for (int i = 0; i <= kLoopStations; ++i) {
                    const int place = (2 * train + (clockwise ? i : -i) + 2 * kLoopStations) % kLoopStations;
                    round.push_back(loop_[place]);
                }
                const std::string block = Id(clockwise ? "loopcw" : "loopccw", train);
                for (int start = kFirstDeparture + 4 * train; start <= kLastDeparture;
                     start += kLoopStations * kGap + 1)
                    out_.Trip(line, Timed(round, start, kGap), "", block);
            }
        }
    }

    // The loop station first, then outwards. An odd fan runs on the track of the even one beside it at first.
    void AddRadials() {
        for (int r = 0; r < kRadials; ++r) {
            const int j = r % kLoopStations;
            const int fan = r / kLoopStations;
            const double angle = 2 * kPi * j / kLoopStations + (fan - (kFans - 1) / 2.0) * 0.33;
            std::vector<int> stations{loop_[j]};
            TPoint at = Offset(centre_, kLoopKm * std::cos(2 * kPi * j / kLoopStations),
                               kLoopKm * std::sin(2 * kPi * j / kLoopStations));
            for (int k = 1; k <= kRadialStations; ++k) {
                if (fan % 2 == 1 && k <= kSharedStations) {
                    stations.push_back(radials_[r - kLoopStations][k]);
                    continue;
                }
                if (fan % 2 == 1 && k == kSharedStations + 1) {
                    const double inner = 2 * kPi * j / kLoopStations + (fan - 1 - (kFans - 1) / 2.0) * 0.33;
                    at = Offset(at, kSharedStations * kSpacingKm * std::cos(inner),
                                kSharedStations * kSpacingKm * std::sin(inner));
                    at = Offset(at, kSpacingKm * std::cos(angle), kSpacingKm * std::sin(angle));
                } else {
                    at = Offset(at, kSpacingKm * std::cos(angle), kSpacingKm * std::sin(angle));
                }
                stations.push_back(out_.Station(Id("R", r, k), at));
            }
            radials_.push_back(stations);
            const std::string agency = r % 7 == 0 ? "jr" : "p" + std::to_string(r % kPrivateRailways);
            out_.Line(Id("radial", r), agency.c_str(), Name("線", r), 2);
            AddRadialTrips(r);
        }
    }

    // Locals call everywhere; faster kinds skip more stations and leave between the locals. Weekdays and
    // weekends have timetables of their own.
    void AddRadialTrips(int r) {
        struct TKind {
            const char* Name;
            int Every; // calls at every n-th station beyond the first ones
            int Inner; // calls everywhere this far out
            int Gap;   // minutes between calls
        };
        static const TKind kKinds[] = {{"快速", 2, 4, 3}, {"急行", 3, 2, 4}, {"特急", 5, 0, 6}};
        const std::vector<int>& stations = radials_[r];
        const std::string line = Id("radial", r);
        for (const bool weekday : {true, false}) {
            const int headway = (weekday ? 11 : 15) + r % 3;
            const char* service = weekday ? "wd" : "we";
            for (int start = kFirstDeparture + r % 5, count = 0; start <= kLastDeparture; start += headway, ++count) {
                out_.Trip(line, Timed(stations, start, 2), "", {}, service);
                out_.Trip(line, Timed(Reversed(stations), start + 1, 2), "", {}, service);
                if (count % 2 == 0)
                    continue;
                const TKind& kind = kKinds[(count / 2 + r) % 3];
                std::vector<int> calls;
                for (int k = 0; k < int(stations.size()); ++k)
                    if (k <= kind.Inner || k % kind.Every == 0 || k + 1 == int(stations.size()))
                        calls.push_back(stations[k]);
                out_.Trip(line, Timed(calls, start + headway / 2, kind.Gap), kind.Name, {}, service);
                out_.Trip(line, Timed(Reversed(calls), start + 1 + headway / 2, kind.Gap), kind.Name, {}, service);
            }
        }
    }

    // Half the subway trains come in from one radial and go out on another, as one block.
    void AddSubways() {
        for (int s = 0; s < kSubways; ++s) {
            const int a = s < 15 ? s : (s - 15) * 6 + 3;
            const int b = (a + (s < 15 ? 15 : 10)) % kLoopStations;
            const TPoint from = StationPoint(a);
            const TPoint to = StationPoint(b);
            std::vector<int> stations{loop_[a]};
            for (int i = 1; i <= kSubwayStations; ++i) {
                const double f = double(i) / (kSubwayStations + 1);
                const double shift = 0.15 * s / 111.0;
                stations.push_back(out_.Station(Id("S", s, i), {from.Lat + (to.Lat - from.Lat) * f + shift,
                                                                from.Lon + (to.Lon - from.Lon) * f - shift}));
            }
            stations.push_back(loop_[b]);
            const std::string line = Id("subway", s);
            out_.Line(line, s % 3 == 0 ? "m1" : "m0", Name("地下鉄線", s), 1);
            for (int start = kFirstDeparture + 5 + s % 4, count = 0; start <= kLastDeparture; start += 8, ++count) {
                for (const bool forth : {true, false}) {
                    const std::vector<int> way = forth ? stations : Reversed(stations);
                    const int begin = start + (forth ? 0 : 4);
                    if (count % 2 == 0 || begin < kFirstDeparture + 40 || begin > kLastDeparture - 40) {
                        out_.Trip(line, Timed(way, begin, 2));
                        continue;
                    }
                    // The trains come from and go to radials of several fans.
                    const int radialA = (2 + count / 2 % 3) * kLoopStations + a;
                    const int radialB = (2 + count / 2 % 2) * kLoopStations + b;
                    const std::string block = Id("through", s, count * 2 + forth);
                    const std::vector<int>& in = radials_[forth ? radialA : radialB];
                    const std::vector<int>& on = radials_[forth ? radialB : radialA];
                    const int inbound = begin - 1 - 2 * (int(in.size()) - 1);
                    out_.Trip(Id("radial", forth ? radialA : radialB), Timed(Reversed(in), inbound, 2), "", block);
                    out_.Trip(line, Timed(way, begin, 2), "", block);
                    out_.Trip(Id("radial", forth ? radialB : radialA),
                              Timed(on, begin + 2 * (int(way.size()) - 1) + 1, 2), "", block);
                }
            }
        }
    }

    TPoint StationPoint(int j) const {
        return Offset(centre_, kLoopKm * std::cos(2 * kPi * j / kLoopStations),
                      kLoopKm * std::sin(2 * kPi * j / kLoopStations));
    }

    TWriter& out_;
    int city_;
    TPoint centre_;
    std::vector<int> loop_;
    std::vector<std::vector<int>> radials_;
};

} // namespace

TRailFeedCounts WriteRailFeed(const QString& folder, int cities) {
    TWriter writer(folder);
    std::vector<int> hubs;
    for (int city = 0; city < cities; ++city) {
        TCity built(writer, city, {35.68 + (city / 4) * 0.9, 139.76 + (city % 4) * 1.1});
        built.Build();
        hubs.push_back(built.Hub());
    }
    if (cities > 1) {
        writer.Line("trunk", "jr", "幹線", 2);
        for (int start = 6 * 60; start <= 23 * 60; start += 15) {
            writer.Trip("trunk", Timed(hubs, start, 30), "特急");
            writer.Trip("trunk", Timed(Reversed(hubs), start + 7, 30), "特急");
        }
    }
    return writer.Counts;
}

} // namespace norvel::bench
