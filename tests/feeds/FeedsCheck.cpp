#include "feeds/ChangesAndWalks.h"
#include "feeds/FeedCheck.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "stations/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <array>

// Every feed that the project keeps beside it, exported and served as a user would, with routes held against an
// earliest-arrival scan of the feed's own timetable, and what a rider would check of them. NORVEL_FEEDS names other
// folders of feeds (separated by ":"), NORVEL_FEEDS_SEED another seed for the searches.

namespace norvel::feeds {
namespace {

// Stops of one name closer than this stand on the two kerbs of one street, or at one pole.
constexpr double kAcrossTheStreetMetres = 100;
// Journeys longer than this are left to the server's own horizon.
constexpr int kLongestJourneyMinutes = 12 * 60;

// The folders of feeds, separated by ":".
QStringList FeedsFolders() {
    const QString chosen = QProcessEnvironment::systemEnvironment().value("NORVEL_FEEDS");
    return (chosen.isEmpty() ? QString(NORVEL_FEEDS_DIRS) : chosen).split(':', Qt::SkipEmptyParts);
}

// The feeds of all folders by their paths; each is named by its own folder in the checks.
std::vector<std::string> FeedPaths() {
    std::vector<std::string> paths;
    for (const QString& each : FeedsFolders()) {
        const QDir folder(each);
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFileInfo::exists(folder.filePath(name + "/stops.txt")))
                paths.push_back(folder.filePath(name).toStdString());
    }
    return paths;
}

// A name as the tables may spell it: blanks and the marks that separate list items in full width, letters that code
// page 932 lacks as travellers type them or written "〓". Both sides are brought to one spelling; the feed's is taken
// as it stands too, where "〓" stands for any one letter of it.
QString Spelling(const QString& name, bool foldLetters) {
    return (foldLetters ? FoldToCp932(name) : name)
        .normalized(QString::NormalizationForm_KC)
        .replace("”", "\"")
        .replace("’", "'")
        .replace("―", "–");
}

// Whether a spelling of the tables is one of the feed's, "〓" standing for any one letter.
bool SameName(const QString& tables, const std::array<QString, 2>& feed) {
    return std::ranges::any_of(feed, [&](const QString& other) {
        if (tables.size() != other.size())
            return false;
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (tables[i] != other[i] && tables[i] != u'〓')
                return false;
        return true;
    });
}

// A station stands for a stop when it bears the name of the stop's place, or has it among its other names, or
// tells it apart from its namesakes by a bracketed word; of several, the nearest.
void MapStations(TExportedFeed& exported) {
    const TGtfsFeed& feed = *exported.Feed;
    const TDatabase tables(exported.Out.path());
    struct TStation {
        int Code;
        QString Name;
        QStringList Spellings; ///< of its name, of its name without a bracketed word, and of its other names
        double Latitude, Longitude;
    };
    std::vector<TStation> stations;
    std::map<int, std::pair<double, double>> positions;
    for (const TRow& row : tables.RunSql("SELECT D60_COL1, D60_COL2, D60_COL3 FROM D6000000"))
        positions[row.Int(0)] = {row.Real(1) / 360000, row.Real(2) / 360000};
    for (const TRow& row : tables.RunSql("SELECT D20_COL1, D20_COL2, D20_COL4 FROM D2000000")) {
        const auto [latitude, longitude] = positions[row.Int(0)];
        const QString name = row.Deciphered(1);
        QStringList spellings{Spelling(name, false)};
        if (const qsizetype bracket = name.lastIndexOf('('); bracket > 0 && name.endsWith(')'))
            spellings += Spelling(name.left(bracket), false);
        for (const QString& alias : row.Deciphered(2).split(';', Qt::SkipEmptyParts))
            spellings += Spelling(alias, false);
        stations.push_back({row.Int(0), name, spellings, latitude, longitude});
        exported.Names[row.Int(0)] = row.Deciphered(1);
    }
    // The stops of trips that a rider can take: with a time at both ends, on a day that their service runs. A stop
    // that only other trips call at is no station.
    std::set<QString> running;
    const std::vector<QDate> days = feed.ServiceDays();
    for (const TGtfsTrip& trip : feed.Trips) {
        if (!running.contains(trip.Service) &&
            std::ranges::any_of(days, [&](QDate day) { return feed.Runs(trip.Service, day); }))
            running.insert(trip.Service);
    }
    std::set<int> riddenFrom;
    for (const TGtfsTrip& trip : feed.Trips) {
        if (trip.Stops.empty() || trip.Stops.front().Departure == kNoTime || trip.Stops.back().Arrival == kNoTime ||
            !running.contains(trip.Service))
            continue;
        for (const TGtfsStopTime& stop : trip.Stops)
            riddenFrom.insert(stop.Stop);
    }
    exported.StationOf.assign(feed.Stops.size(), -1);
    std::map<QString, std::array<QString, 2>> spellings; // of the places' names, each once
    for (const int stop : riddenFrom) {
        const TGtfsStop& place = feed.Stops[size_t(feed.PlaceOf(stop))];
        auto found = spellings.find(place.Name);
        if (found == spellings.end())
            found = spellings.emplace(place.Name, std::array{Spelling(place.Name, false), Spelling(place.Name, true)})
                        .first;
        const std::array<QString, 2>& spelt = found->second;
        const auto bears = [&](const TStation& station) {
            return std::ranges::any_of(station.Spellings, [&](const QString& each) { return SameName(each, spelt); });
        };
        double nearest = 1e18;
        for (const TStation& station : stations) {
            const double dy = station.Latitude - place.Latitude;
            const double dx = (station.Longitude - place.Longitude) * 0.8;
            if (bears(station) && dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                exported.StationOf[size_t(stop)] = station.Code;
            }
        }
        if (exported.StationOf[size_t(stop)] < 0)
            exported.Unmapped << feed.Stops[size_t(stop)].Id + " " + place.Name;
        else
            exported.Stops[exported.StationOf[size_t(stop)]].push_back(stop);
    }
}

} // namespace

const TExportedFeed& Exported(const std::string& path) {
    static std::map<std::string, std::unique_ptr<TExportedFeed>> feeds;
    std::unique_ptr<TExportedFeed>& exported = feeds[path];
    if (exported)
        return *exported;
    exported = std::make_unique<TExportedFeed>();
    exported->Path = QString::fromStdString(path);
    exported->Name = QFileInfo(exported->Path).fileName();
    exported->Feed = std::make_unique<TGtfsFeed>(exported->Path);
    QProcess server;
    QElapsedTimer clock;
    clock.start();
    server.start(SuiteFolder() + "/norvel-server",
                 {"export", "--network", exported->Path, "--out", exported->Out.path()});
    if (!server.waitForFinished(300'000))
        throw TError("the export of " + exported->Name + " did not end");
    exported->ExportMilliseconds = clock.elapsed();
    exported->ExitCode = server.exitCode();
    exported->Warnings = QString::fromUtf8(server.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    if (exported->ExitCode == 0)
        MapStations(*exported);
    return *exported;
}

namespace {

// A feed that is refused fails every check of it, with the reason.
TEST_P(FeedCheck, IsExportedWithEveryStopAtAStation) {
    Tell(QString("exported in %1 s with %2 warning(s)%3")
             .arg(double(exported_->ExportMilliseconds) / 1000, 0, 'f', 1)
             .arg(exported_->Warnings.size())
             .arg(exported_->Warnings.isEmpty() ? "" : ": " + exported_->Warnings.join(" | ")));
    EXPECT_TRUE(exported_->Unmapped.isEmpty())
        << "no station stands for " << exported_->Unmapped.join(", ").toStdString();
}

// Stops of one name without a station of the feed around them are the poles of one stop.
TEST_P(FeedCheck, KeepsNamesakesAcrossTheStreetTogether) {
    const TGtfsFeed& feed = Feed();
    QStringList split;
    int pairs = 0;
    for (int a = 0; a < int(feed.Stops.size()); ++a) {
        for (int b = a + 1; b < int(feed.Stops.size()); ++b) {
            const TGtfsStop& one = feed.Stops[size_t(a)];
            const TGtfsStop& other = feed.Stops[size_t(b)];
            if (one.Parent >= 0 || other.Parent >= 0 || one.LocationType != 0 || other.LocationType != 0 ||
                one.Name != other.Name || feed.MetresBetween(a, b) > kAcrossTheStreetMetres)
                continue;
            const int first = exported_->StationOf[size_t(a)];
            const int second = exported_->StationOf[size_t(b)];
            if (first < 0 || second < 0)
                continue;
            ++pairs;
            if (first != second)
                split << QString("%1 (%2, %3 m)")
                             .arg(one.Name, exported_->Names.at(second),
                                  QString::number(feed.MetresBetween(a, b), 'f', 0));
        }
    }
    Tell(QString("%1 pairs of namesakes across the street, %2 split").arg(pairs).arg(split.size()));
    EXPECT_TRUE(split.isEmpty()) << "stations split from their namesakes: " << split.join(", ").toStdString();
}

// The earliest arrival of the server's routes is the scan's, or earlier by a walk or a bus that runs on; and each
// of their rides runs in the feed as the reply tells it.
TEST_P(FeedCheck, FindsTheEarliestArrivalsOfTheFeed) {
    std::vector<std::string> differences;
    int compared = 0, earlier = 0, unreachable = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        const std::optional<int> scanned =
            day->EarliestArrival(exported_->StopsOf(search.From), exported_->StopsOf(search.To), search.Start);
        if (scanned && *scanned - search.Start > kLongestJourneyMinutes)
            continue;
        ++compared;
        const std::vector<TRoute> routes = Ask(search);
        std::optional<int> served;
        for (const TRoute& route : routes) {
            served = std::min(served.value_or(INT_MAX), MinutesOf(search, *route.LineList->Last().StationTo));
            for (const TLine& leg : *route.LineList) {
                if (leg.RailKind != kOnFoot && !RideOf(*exported_, *day, search, leg))
                    differences.push_back(Describe(search) + ": the feed has no ride " +
                                          (leg.StationFrom->StationName + " " +
                                           Clock(MinutesOf(search, *leg.StationFrom)) + " to " +
                                           leg.StationTo->StationName + " " + Clock(MinutesOf(search, *leg.StationTo)))
                                              .toStdString());
            }
        }
        earlier += scanned && served && *served < *scanned;
        unreachable += !scanned && !served;
        if (scanned && (!served || *served > *scanned)) {
            differences.push_back(Describe(search) + ": the feed arrives at " + Clock(*scanned).toStdString() +
                                  ", the server " + (served ? Clock(*served).toStdString() : "never"));
        } else if (!scanned && served && routes.size() > 0 && std::ranges::none_of(routes, [](const TRoute& route) {
                       return std::ranges::any_of(*route.LineList,
                                                  [](const TLine& leg) { return leg.RailKind == kOnFoot; });
                   })) {
            differences.push_back(Describe(search) + ": the feed has no ride there, the server arrives at " +
                                  Clock(*served).toStdString());
        }
    }
    Tell(QString("%1 searches compared (%2 earlier than the scan by a walk or a bus that runs on, %3 with no route in "
                 "either), %4 differences")
             .arg(compared)
             .arg(earlier)
             .arg(unreachable)
             .arg(differences.size()));
    EXPECT_THAT(differences, testing::IsEmpty());
}

// A reply of more routes holds one that arrives as soon as the single route of a reply of one: asking for more loses
// none of the best.
TEST_P(FeedCheck, LosesNoneOfTheBestWhenAskedForMoreRoutes) {
    std::vector<std::string> faults;
    int compared = 0;
    for (const TSearch& search : Searches()) {
        const std::vector<TRoute> one = Ask(search, {{"PN", "1"}});
        if (one.empty())
            continue;
        ++compared;
        const int best = MinutesOf(search, *one.front().LineList->Last().StationTo);
        std::optional<int> soonest;
        for (const TRoute& route : Ask(search))
            soonest = std::min(soonest.value_or(INT_MAX), MinutesOf(search, *route.LineList->Last().StationTo));
        if (!soonest || *soonest > best)
            faults.push_back(Describe(search) + ": one route arrives at " + Clock(best).toStdString() + ", five at " +
                             (soonest ? Clock(*soonest).toStdString() : "none"));
    }
    Tell(QString("%1 searches asked for one route and for five, %2 faults").arg(compared).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A walk is offered only where staying on, or boarding where one stands, does not do as well.
TEST_P(FeedCheck, OffersNoWalkThatTheBusBeats) {
    std::vector<std::string> faults;
    int walks = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        for (const TRoute& route : Ask(search)) {
            const TLineList& legs = *route.LineList;
            for (int i = 0; i < legs.GetCount(); ++i) {
                if (legs[i].RailKind != kOnFoot)
                    continue;
                ++walks;
                const int from = legs[i].StationFrom->Code.toInt();
                const int to = legs[i].StationTo->Code.toInt();
                const int leaving = MinutesOf(search, *legs[i].StationFrom);
                const int reaching = MinutesOf(search, *legs[i].StationTo);
                const QString walk = legs[i].StationFrom->StationName + " " + Clock(leaving) + " to " +
                                     legs[i].StationTo->StationName + " " + Clock(reaching);
                if (i > 0 && legs[i - 1].RailKind != kOnFoot) {
                    if (const auto ride = RideOf(*exported_, *day, search, legs[i - 1])) {
                        for (const TRunCall call : day->CallsAfter(ride->second)) {
                            if (exported_->StationOf[size_t(day->Stop(call))] == to && day->Arrival(call) <= reaching)
                                faults.push_back(Describe(search) + ": walks " + walk.toStdString() +
                                                 ", where the bus gets at " + Clock(day->Arrival(call)).toStdString());
                        }
                    }
                }
                if (i + 1 < legs.GetCount() && legs[i + 1].RailKind != kOnFoot) {
                    if (const auto ride = RideOf(*exported_, *day, search, legs[i + 1])) {
                        for (TRunCall call{ride->first.Run, 0}; call.Index < ride->first.Index; ++call.Index) {
                            if (exported_->StationOf[size_t(day->Stop(call))] == from && day->CanBoard(call) &&
                                day->Departure(call) >= leaving)
                                faults.push_back(Describe(search) + ": walks " + walk.toStdString() +
                                                 " for a bus that leaves from there at " +
                                                 Clock(day->Departure(call)).toStdString());
                        }
                    }
                }
            }
        }
    }
    Tell(QString("%1 walks checked, %2 beaten by the bus").arg(walks).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

// The changes of a route are its rides after the first, and each walk takes at least the time that the feed gives
// between the stops where it begins and ends.
TEST_P(FeedCheck, CountsChangesAndWalksAsRidersDo) {
    std::vector<std::string> faults;
    int routes = 0, walks = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        for (const TRoute& route : Ask(search)) {
            std::vector<TFoundLeg> legs;
            const auto ridesOfLegs = RidesOfLegs(*exported_, *day, search, route);
            for (const TLine& leg : *route.LineList) {
                const bool onFoot = leg.RailKind == kOnFoot;
                const bool rides = !onFoot && leg.RailKind != "移動";
                const int departure = MinutesOf(search, *leg.StationFrom);
                const int arrival = MinutesOf(search, *leg.StationTo);
                legs.push_back({onFoot, rides, departure, arrival, exported_->StopsOf(leg.StationFrom->Code.toInt()),
                                exported_->StopsOf(leg.StationTo->Code.toInt()),
                                rides ? ridesOfLegs[legs.size()] : std::nullopt,
                                leg.StationFrom->StationName + " " + Clock(departure) + " to " +
                                    leg.StationTo->StationName + " " + Clock(arrival)});
                walks += onFoot;
            }
            ++routes;
            const QString shown = Clock(legs.front().Departure) + "-" + Clock(legs.back().Arrival);
            if (const int changes = ChangesOf(*day, legs); changes != route.GetTransferCount())
                faults.push_back(Describe(search) + ": the route " + shown.toStdString() + " shows " +
                                 std::to_string(route.GetTransferCount()) + " changes for " + std::to_string(changes));
            for (const QString& fault : WalkFaults(Feed(), *day, legs))
                faults.push_back(Describe(search) + ": the route " + shown.toStdString() + " " + fault.toStdString());
        }
    }
    Tell(QString("%1 routes with %2 walks checked, %3 faults").arg(routes).arg(walks).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A search by arrival is for the latest departure that arrives in time: asked for the arrival of a route that a
// search by departure found, it finds a route that sets out no sooner than that one, whatever walks either takes.
TEST_P(FeedCheck, ArrivesInTimeLeavingAsLateAsBySetOut) {
    std::vector<std::string> faults;
    int asked = 0;
    for (const TSearch& search : Searches()) {
        for (const TRoute& route : Ask(search)) {
            const int departure = MinutesOf(search, *route.LineList->First().StationFrom);
            const int arrival = MinutesOf(search, *route.LineList->Last().StationTo);
            // A search by arrival is asked within a calendar day.
            if (arrival >= kMinutesPerDay)
                continue;
            ++asked;
            const TSearch back{search.Date, arrival, search.From, search.To};
            std::optional<int> latest;
            for (const TRoute& other : Ask(back, {{"SR", "1"}}))
                latest = std::max(latest.value_or(INT_MIN), MinutesOf(back, *other.LineList->First().StationFrom));
            if (!latest || *latest < departure)
                faults.push_back(Describe(back) + " by arrival: the route " +
                                 (Clock(departure) + "-" + Clock(arrival)).toStdString() +
                                 " arrives in time, the latest found leaves at " +
                                 (latest ? Clock(*latest).toStdString() : "none"));
        }
    }
    Tell(QString("%1 searches by arrival at a route's arrival, %2 faults").arg(asked).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

// The last train is the last departure of the day's own trains that gets there before the day's service ends, at
// 04:00 the next morning, or where none does, the last that gets there at all: the scan of the day's trains finds no
// way that sets out after it and arrives by 04:00, and where the server finds none, no way at all, unless the way
// there sits at a stop through the night (a wait of 3 hours or more over 03:00), which is no last train.
TEST_P(FeedCheck, FindsTheLastTrainOfTheDay) {
    constexpr int kEndOfServiceDay = kMinutesPerDay + 4 * 60;
    constexpr int kNightWait = 3 * 60;
    // Whether the soonest way from the start of the service day, arriving when the scan says, waits overnight.
    const auto sitsThroughTheNight = [&](const TSearch& search, int arrival) {
        const TSearch morning{search.Date, kServiceDayStart, search.From, search.To};
        const std::vector<TRoute> routes = Ask(morning, {{"PN", "1"}});
        if (routes.empty() || MinutesOf(morning, *routes.front().LineList->Last().StationTo) != arrival)
            return false;
        const auto& legs = *routes.front().LineList;
        for (int i = 0; i + 1 < legs.GetCount(); ++i) {
            const int reached = MinutesOf(morning, *legs[i].StationTo);
            const int leaves = MinutesOf(morning, *legs[i + 1].StationFrom);
            const int nightStart =
                (reached - kServiceDayStart) / kMinutesPerDay * kMinutesPerDay + kServiceDayStart + kMinutesPerDay;
            if (leaves - reached >= kNightWait && reached < nightStart && leaves > nightStart)
                return true;
        }
        return false;
    };
    std::vector<std::string> faults;
    int asked = 0, found = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    for (const TSearch& search : Searches()) {
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        ++asked;
        std::optional<int> last;
        for (const TRoute& route : Ask(search, {{"api", "Shuden"}}))
            last = std::max(last.value_or(INT_MIN), MinutesOf(search, *route.LineList->First().StationFrom));
        found += last.has_value();
        const int after = last ? *last + 1 : kServiceDayStart;
        const std::optional<int> arrival =
            day->EarliestArrival(exported_->StopsOf(search.From), exported_->StopsOf(search.To), after, true);
        if (arrival && (last ? *arrival <= kEndOfServiceDay
                             : *arrival <= kEndOfServiceDay || !sitsThroughTheNight(search, *arrival)))
            faults.push_back(Describe(search) + ": the last train " +
                             (last ? "leaves at " + Clock(*last).toStdString() : std::string("is none")) +
                             ", but setting out at " + Clock(after).toStdString() + " the day's trains get there at " +
                             Clock(*arrival).toStdString());
    }
    Tell(QString("%1 last trains asked, %2 found, %3 faults").arg(asked).arg(found).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Feeds, FeedCheck, testing::ValuesIn(FeedPaths()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = QFileInfo(QString::fromStdString(info.param)).fileName().toStdString();
                             std::ranges::replace_if(
                                 name, [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
// The four follow-ups of the first route each lie in their direction within its service day, from 03:00 to 03:00,
// ride as the feed runs, and none only waits for the route it follows, leaving no later and arriving no sooner.
TEST_P(FeedCheck, FollowsUpWithinTheDayAndNeverMerelyWaits) {
    std::vector<std::string> faults;
    int asked = 0, found = 0;
    std::map<QDate, std::unique_ptr<TDayTimetable>> days;
    const std::vector<TSearch> searches = Searches();
    for (size_t each = 0; each < searches.size(); each += 2) {
        const TSearch& search = searches[each];
        const std::vector<TRoute> routes = Ask(search);
        if (routes.empty())
            continue;
        std::unique_ptr<TDayTimetable>& day = days[search.Date];
        if (!day)
            day = std::make_unique<TDayTimetable>(Feed(), search.Date, exported_->StationOf);
        // A route on foot alone has no trains to exchange, and no key to follow it up by.
        const TRoute& shown = routes.front();
        if (shown.PreviousNextTrainKey.isEmpty())
            continue;
        const int departure = MinutesOf(search, *shown.LineList->First().StationFrom);
        const int arrival = MinutesOf(search, *shown.LineList->Last().StationTo);
        const int since = departure - kServiceDayStart;
        const int dayStart = departure - (since % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
        const int dayEnd = dayStart + (arrival > dayStart + kMinutesPerDay ? 2 : 1) * kMinutesPerDay;
        for (int which = 1; which <= 4; ++which) {
            ++asked;
            const std::vector<TRoute> next =
                Ask(search, {{"FT", shown.PreviousNextTrainKey}, {"FM", QString::number(which)}});
            if (next.empty())
                continue;
            ++found;
            const int leaves = MinutesOf(search, *next.front().LineList->First().StationFrom);
            const int arrives = MinutesOf(search, *next.front().LineList->Last().StationTo);
            const std::string told = Describe(search) + ": FM " + std::to_string(which) + " beside " +
                                     (Clock(departure) + "-" + Clock(arrival)).toStdString() + " is " +
                                     (Clock(leaves) + "-" + Clock(arrives)).toStdString();
            const int gap = which <= 2 ? leaves - departure : arrives - arrival;
            if (which % 2 == 1 ? gap <= 0 : gap >= 0)
                faults.push_back(told + ", not in its direction");
            if (leaves < dayStart || leaves >= dayStart + kMinutesPerDay || arrives > dayEnd)
                faults.push_back(told + ", outside the service day");
            if (leaves <= departure && arrives >= arrival)
                faults.push_back(told + ", which only waits for it");
            for (const TLine& leg : *next.front().LineList) {
                if (leg.RailKind != kOnFoot && leg.RailKind != "移動" && !RideOf(*exported_, *day, search, leg))
                    faults.push_back(told + ", with a ride that the feed does not run: " +
                                     leg.StationFrom->StationName.toStdString());
            }
        }
    }
    Tell(QString("%1 follow-ups asked, %2 found, %3 faults").arg(asked).arg(found).arg(faults.size()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FeedCheck);

TEST(Feeds, AreAtHand) {
    for (const QString& folder : FeedsFolders())
        if (!QFileInfo(folder).isDir())
            std::printf("feeds check: %s is not there; its feeds are not checked\n", qPrintable(folder));
    if (FeedPaths().empty())
        GTEST_SKIP() << "no feeds in " << FeedsFolders().join(", ").toStdString() << ": the feeds check is skipped";
    std::printf("feeds check: %zu feeds in %s\n", FeedPaths().size(), qPrintable(FeedsFolders().join(", ")));
}

} // namespace
} // namespace norvel::feeds
