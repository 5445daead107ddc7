#include "localserver/FeedFolder.h"
#include "localserver/routing/Fares.h"
#include "localserver/routing/Planner.h"

#include <QProcess>
#include <QStringEncoder>

namespace norvel::localserver {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

TEST(Feed, RefusesAMalformedFileWithItsNameLineAndReason) {
    const QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\nt,8:00:00,8:00:00,w,1\n";
    const QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135\n";
    const struct {
        const char* File;
        QByteArray Content;
        const char* Message;
    } cases[] = {
        {"trips.txt", "route_id,service_id\nr,all\n", "trips.txt:1: there is no column trip_id"},
        {"stops.txt", stops + "m,\"中,34.7,135\n", "stops.txt:3: a quote is not closed"},
        {"stops.txt", "stop_id,stop_\x92\x86,stop_lat,stop_lon\n" + stops.mid(stops.indexOf('\n') + 1),
         "stops.txt:1: the text is not UTF-8"},
        {"routes.txt", "route_id,route_long_name\nr,本線\n", "routes.txt:1: there is no column route_type"},
        {"stations.txt", "stop_id,code\nw,10900\n", "stations.txt:2: code \"10900\" is taken"},
    };
    for (const auto& each : cases) {
        const TFeedFolder feed;
        feed.Write(each.File, each.Content);
        EXPECT_THAT([&] { feed.Load(); }, testing::ThrowsMessage<TError>(HasSubstr(each.Message)));
    }
}

// Real feeds carry trips that cannot run as they are told: those are left out, and the rest is served.
TEST(Feed, LeavesOutTripsThatCannotRunAndServesTheRest) {
    const TFeedFolder feed;
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,back\nr,all,lost\nr,all,late\n");
    feed.WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n"
                        "back,9:00:00,9:00:00,w,1\nback,9:10:00,9:11:00,m,2\nback,9:10:00,9:10:00,e,3\n"
                        "lost,10:00:00,10:00:00,w,1\nlost,10:10:00,10:10:00,x,2\nlost,10:20:00,10:20:00,e,3\n"
                        "late,11:00:00,11:00:00,w,1\nlate,11:10:00,11:10:00,m,2\nlate,11:20:00,11:20:00,e,3\n");
    const QTemporaryDir out;
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
    ASSERT_TRUE(server.waitForFinished(120'000));
    EXPECT_EQ(server.exitCode(), 0);
    QStringList warnings = QString::fromUtf8(server.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    warnings.removeIf([](const QString& warning) { return warning.contains("the timetable ended"); });
    ASSERT_EQ(warnings.size(), 4);
    EXPECT_THAT(warnings.takeLast().toStdString(), testing::StartsWith("norvel-server: 3 readings were guessed"));
    EXPECT_EQ(warnings.takeLast(), "norvel-server: 2 trips were left out");
    EXPECT_THAT(warnings, UnorderedElementsAre(
                              "norvel-server: stop_times.txt:7: the time runs backwards; trip \"back\" is left out",
                              "norvel-server: stop_times.txt:9: stop_id \"x\" is unknown; trip \"lost\" is left out"));
    EXPECT_TRUE(QFile::exists(out.filePath("D2000000.DAT")));

    const TNetwork network = feed.Load();
    const TQuery query{{2025, 6, 11}, {{0}}, {{2}}, {}, false, {true}};
    const auto arrival = [&](int time) {
        const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = time});
        return routes.empty() ? -1 : routes.front().Journey.Arrival;
    };
    EXPECT_EQ(arrival(7 * 60), 8 * 60 + 20);
    EXPECT_EQ(arrival(8 * 60 + 30), 11 * 60 + 20);
}

// A row of another file that names what the feed lacks is left out with its trip, or alone.
TEST(Feed, WarnsOnceOfEachRowThatItLeavesOut) {
    const QByteArray trips = "route_id,service_id,trip_id\nr,all,t\n";
    const QByteArray times = "t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n";
    const QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,parent_station\nw,西,34.7,135.0,\n"
                             "m,中,34.7,135.1,\ne,東,34.7,135.2,\n";
    const struct {
        const char* File;
        QByteArray Content;
        QStringList Warnings;
        size_t Served;
    } cases[] = {
        {"trips.txt",
         trips + "q,all,u\n",
         {"trips.txt:3: route_id \"q\" is unknown; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"trips.txt",
         trips + "r,never,u\n",
         {"trips.txt:3: service_id \"never\" is unknown; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"stop_times.txt",
         times + "ghost,9:00:00,9:00:00,w,1\nghost,9:10:00,9:10:00,e,2\nt,8:30:00,8:30:00,w,4\n"
                 "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e,2\n",
         {"stop_times.txt:5: trip_id \"ghost\" is unknown; its stop times are left out", "1 trip was left out"},
         2},
        // A trip that goes nowhere, without stop times or with one, is a trip left out too.
        {"trips.txt",
         trips + "r,all,u\nr,all,v\n",
         {"trips.txt:4: it has no stop times; trip \"v\" is left out", "1 trip was left out"},
         2},
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w,1\n",
         {"trips.txt:3: it has a single stop time; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e,1\n",
         {"stop_times.txt:6: stop_sequence is used twice; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"stop_times.txt",
         times + "u,,,w,1\nu,9:10:00,9:10:00,e,2\n",
         {"stop_times.txt:5: the first and the last stop need a time; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"transfers.txt",
         "from_stop_id,to_stop_id,min_transfer_time\nw,x,60\nw,m,120\n",
         {"transfers.txt:2: to_stop_id \"x\" is unknown; the row is left out"},
         2},
        {"frequencies.txt",
         "trip_id,start_time,end_time,headway_secs\nghost,8:00:00,9:00:00,600\n",
         {"frequencies.txt:2: trip_id \"ghost\" is unknown; the row is left out"},
         2},
        {"stops.txt",
         stops + "w9,西9番線,34.7,135.0,W\n",
         {"stops.txt:5: parent_station \"W\" is unknown; the stop stands on its own",
          "stops.txt:5: no trip calls at stop_id \"w9\"; the stop is left out"},
         2},
        // A row that cannot be read costs its trip, or itself where it is one of a kind.
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w,1\n\nu,8:70:00,,e,2\n",
         {"stop_times.txt:7: arrival_time \"8:70:00\" is not a time up to 72:00:00; trip \"u\" is left out",
          "1 trip was left out"},
         1},
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w\nu,9:10:00,9:10:00,e,\n",
         {"stop_times.txt:5: stop_sequence is missing; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"stop_times.txt",
         times + "u,99:00:00,99:00:00,w,1\nu,99:10:00,99:10:00,e,2\n",
         {"stop_times.txt:5: arrival_time \"99:00:00\" is not a time up to 72:00:00; trip \"u\" is left out",
          "1 trip was left out"},
         1},
        {"stops.txt",
         stops + "x,北,nan,135\n",
         {"stops.txt:5: stop_lat \"nan\" is not a number from -85 to 85; the stop is left out"},
         2},
        {"frequencies.txt",
         "trip_id,start_time,end_time,headway_secs\nt,8:00:00,9:00:00,0\nu,9:00:00,99999:00:00,30\n",
         {"frequencies.txt:2: headway_secs \"0\" is not a whole number from 1 to 86400; the row is left out",
          "frequencies.txt:3: end_time \"99999:00:00\" is not a time up to 72:00:00; the row is left out"},
         2},
        {"routes.txt",
         "route_id,route_long_name,route_type\nr,本線,2\nq,支線,trolley\n",
         {"routes.txt:3: route_type \"trolley\" is not a whole number from 0 to 1799; the route is left out",
          "trips.txt:4: route_id \"q\" is unknown; trip \"v\" is left out", "1 trip was left out"},
         2},
        {"calendar.txt",
         "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20250101,20251231\nwork,1,1,1,1,1,0,0,20250101,2025-13-01\n",
         {"calendar.txt:3: end_date \"2025-13-01\" is not a date; the row is left out",
          "trips.txt:4: service_id \"work\" is unknown; trip \"w\" is left out", "1 trip was left out"},
         2},
        {"calendar.txt",
         "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20250101,20251231\nwork,1,1,1,1,1,0,0,20250901,20250831\n",
         {"calendar.txt:3: end_date \"20250831\" is before start_date \"20250901\"; the row is left out",
          "trips.txt:4: service_id \"work\" is unknown; trip \"w\" is left out", "1 trip was left out"},
         2},
        {"feed_info.txt",
         "feed_publisher_name,feed_publisher_url,feed_lang,feed_start_date,feed_end_date\n"
         "海風鉄道,http://example.invalid/,ja,20250901,20250301\n",
         {"feed_info.txt:2: feed_end_date \"20250301\" is before feed_start_date \"20250901\"; the terms of use name "
          "the period of the calendar"},
         2},
        // A second row of one identifier, or a row with a field beyond the columns, costs that row; commas that end
        // a row add nothing.
        {"calendar.txt",
         "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20250101,20251231,,\nwork,1,1,1,1,1,0,0,20250101,20251231,x\n",
         {"calendar.txt:3: more fields than columns; the row is left out",
          "trips.txt:4: service_id \"work\" is unknown; trip \"w\" is left out", "1 trip was left out"},
         2},
        {"trips.txt",
         trips + "r,all,u\nr,all,t\n",
         {"trips.txt:4: trip_id \"t\" is used twice; the row is left out"},
         2},
        {"stops.txt",
         stops + "w,中,34.7,135,\n",
         {"stops.txt:5: stop_id \"w\" is used twice; the stop is left out"},
         2},
        {"agency.txt",
         "agency_id,agency_name\na,海風鉄道\na,山風鉄道\n",
         {"agency.txt:3: agency_id \"a\" is used twice; the agency is left out"},
         2},
        {"routes.txt",
         "route_id,route_long_name,route_type\nr,本線,2\nr,支線,2\n",
         {"routes.txt:3: route_id \"r\" is used twice; the route is left out",
          "trips.txt:4: route_id \"q\" is unknown; trip \"v\" is left out", "1 trip was left out"},
         2},
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w,1,,,,\nu,9:10:00,9:10:00,e,2,,,x\n",
         {"stop_times.txt:6: more fields than columns; trip \"u\" is left out", "1 trip was left out"},
         1},
        {"transfers.txt",
         "from_stop_id,to_stop_id,transfer_type,min_transfer_time\nw,m,7,\nm,e,2,1.5\nw,e,2,120\n",
         {"transfers.txt:2: transfer_type \"7\" is not a whole number from 0 to 5; the row is left out",
          "transfers.txt:3: min_transfer_time \"1.5\" is not a whole number from 0 to 21600; the row is left out"},
         2},
        {"translations.txt",
         "table_name,field_name,language,translation,record_id\nstops,stop_name,en,West,w,x\n",
         {"translations.txt:2: more fields than columns; the row is left out"},
         2},
        {"fare_rules.txt",
         "fare_id,route_id\nf,r,x\n",
         {"fare_rules.txt:2: more fields than columns; the row is left out"},
         2},
        // A row that is not UTF-8 is told as such, not as one of a stop that the feed lacks.
        {"stops.txt",
         stops + "x,\x92\x86,34.7,135,\np,北,34.7,135,\x92\x86\n",
         {"stops.txt:5: the text is not UTF-8; the stop is left out (and 1 more like it)"},
         2},
        {"stop_times.txt",
         times + "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,\x92\x86,2\n",
         {"stop_times.txt:6: the text is not UTF-8; trip \"u\" is left out", "1 trip was left out"},
         1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Content.toStdString());
        const TFeedFolder feed;
        feed.Write("trips.txt", trips + "r,all,u\n");
        feed.WriteStopTimes(times + "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e,2\n");
        if (each.File == std::string_view("routes.txt") || each.File == std::string_view("calendar.txt")) {
            feed.Write("trips.txt", trips + "r,all,u\n" +
                                        (each.File == std::string_view("routes.txt") ? "q,all,v\n" : "r,work,w\n"));
            feed.WriteStopTimes(times + "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e,2\n");
        }
        if (each.File == std::string_view("stop_times.txt"))
            feed.WriteStopTimes(each.Content);
        else
            feed.Write(each.File, each.Content);
        QStringList warnings;
        const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
        EXPECT_EQ(warnings, each.Warnings);
        size_t served = 0;
        for (const TPattern& pattern : network.Patterns)
            served += pattern.Trips.size();
        EXPECT_EQ(served, each.Served);
        ASSERT_FALSE(network.Patterns.empty());
        EXPECT_EQ(network.Patterns.front().TimeAt(0, 0).Departure, 8 * 60);
    }
}

// A row that one reading of a file leaves out is passed over by the others that read it again, such as the areas of
// the fares' newer form.
TEST(Feed, PassesOverARowLeftOutWhereverItsFileIsReadAgain) {
    const TFeedFolder feed;
    feed.Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\ne,東,34.7,135.2\n"
                            "x,\x92\x86,34.7,135.3\ny,北,34.7,135.4,z\n");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\nq,支線,2,z\n");
    feed.Write("fare_products.txt", "fare_product_id,amount,currency\np,200,JPY\n");
    feed.Write("fare_leg_rules.txt", "leg_group_id,from_area_id,to_area_id,fare_product_id\ng,a,a,p\n");
    feed.Write("stop_areas.txt", "area_id,stop_id\na,w\na,m\na,e\n");
    QStringList warnings;
    const TNetwork network = feed.Load([&](const QString& warning) { warnings += warning; });
    EXPECT_THAT(warnings, ElementsAre("stops.txt:5: the text is not UTF-8; the stop is left out",
                                      "stops.txt:6: more fields than columns; the stop is left out",
                                      "routes.txt:3: more fields than columns; the route is left out"));
    EXPECT_EQ(network.Stations.size(), 3);
    EXPECT_TRUE(network.Fares.Legs);
}

// What publishers write that bends the reference but means one thing only is read as it is meant: times without
// seconds, dates with dashes, a colour with "#", a file in UTF-16, a day's runs by frequencies that end "at 00:00:00".
TEST(Feed, ReadsWhatIsPlainThoughItBendsTheSyntax) {
    const TFeedFolder feed;
    // A name that begins with a quoted word, its quotes written as they are.
    const QString stops =
        "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,\"C\" 中央 ,34.7,135.1\ne,東,34.7,135.2\n";
    for (const auto& [name, encoding] :
         {std::pair("LE", QStringConverter::Utf16LE), std::pair("BE", QStringConverter::Utf16BE)}) {
        SCOPED_TRACE(name);
        feed.Write("stops.txt", QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(stops));
        feed.Write("routes.txt", "route_id,route_long_name,route_type,route_color\nr,本線,2,#1e88c7\n");
        feed.Write("calendar.txt",
                   "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
                   "all,1,1,1,1,1,1,1,2025-01-01,2025-12-31\n");
        feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,late\n");
        feed.WriteStopTimes("t,8:00,8:00,w,1\nt,08:10,08:11,m,2\nt,8:20,8:20,e,3\n"
                            "late,0:00:00,0:00:00,w,1\nlate,0:10:00,0:10:00,e,2\n");
        feed.Write("frequencies.txt", "trip_id,start_time,end_time,headway_secs\nlate,23:00:00,00:00:00,1200\n");
        const QTemporaryDir out;
        QProcess server;
        server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
        ASSERT_TRUE(server.waitForFinished(120'000));
        EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();

        const TNetwork network = feed.Load();
        ASSERT_EQ(network.Lines.size(), 1);
        EXPECT_EQ(network.Lines[0].Colour, "1E88C7");
        EXPECT_EQ(network.Stations[0].Name, "西");
        EXPECT_EQ(network.Stations[1].Name, "”C”　中央");
        EXPECT_EQ(network.Calendar.Last, QDate(2025, 12, 31));
        const TQuery query{{2025, 6, 11}, {{0}}, {{2}}, {}, false, {true}};
        const auto arrival = [&](int time) {
            const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = time});
            return routes.empty() ? -1 : routes.front().Journey.Arrival;
        };
        EXPECT_EQ(arrival(7 * 60), 8 * 60 + 20);
        EXPECT_EQ(arrival(23 * 60 + 30), 23 * 60 + 50);
        EXPECT_EQ(arrival(23 * 60 + 45), 24 * 60 + 8 * 60 + 20);
    }
}

// A run of frequencies.txt leaves at the second that the row gives, and its times are the trip's moved by as many
// seconds, cut to minutes as all times are; runs within a minute of the one before are one.
TEST(Feed, RunsFrequenciesToTheSecondAndAtMostOnceAMinute) {
    const TFeedFolder feed;
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,often\n");
    feed.WriteStopTimes("t,6:00:00,6:00:50,w,1\nt,6:05:20,6:05:20,m,2\nt,6:10:10,6:10:10,e,3\n"
                        "often,5:00:00,5:00:00,m,1\noften,5:05:00,5:05:00,e,2\n");
    feed.Write("frequencies.txt", "trip_id,start_time,end_time,headway_secs\nt,7:00:30,7:01:00,600\n"
                                  "often,8:00:00,8:03:00,30\n");
    const TNetwork network = feed.Load();
    const TQuery query{{2025, 6, 11}, {{0}}, {{2}}, {}, false, {true}};
    const std::vector<TPlannedRoute> routes = PlanRoutes(network, query, {.Time = 6 * 60 + 59});
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front().Journey.Departure, 7 * 60);
    EXPECT_EQ(routes.front().Journey.Arrival, 7 * 60 + 9);

    std::vector<int> often;
    for (const TPattern& pattern : network.Patterns) {
        if (pattern.Calls.size() == 2) {
            for (size_t trip = 0; trip < pattern.Trips.size(); ++trip)
                often.push_back(pattern.TimeAt(int(trip), 0).Departure);
        }
    }
    EXPECT_THAT(often, ElementsAre(8 * 60, 8 * 60 + 1, 8 * 60 + 2));
}

// A feed that cannot be read leaves the export that was there; rows that cannot be served are left out, each told.
TEST(Feed, ExportsWhatTheReferenceAllowsAndNothingElse) {
    const QByteArray times = "t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n";
    const struct {
        const char* File;
        QByteArray Content;
        int Exit;
        QStringList Messages;
    } cases[] = {
        {"stops.txt", "", 1, {"stops.txt:1: the file is empty"}},
        {"trips.txt", "", 1, {"trips.txt:1: the file is empty"}},
        {"routes.txt", "\xEF\xBB\xBF", 1, {"routes.txt:1: the file is empty"}},
        {"stops.txt", "w,西,34.7,135.0\nm,中,34.7,135.1\n", 1, {"stops.txt:1: there is no column stop_id"}},
        {"trips.txt",
         "route_id,service_id,trip_id\n",
         1,
         {"stop_times.txt:2: trip_id \"t\" is unknown; its stop times are left out (and 1 more like it)",
          "trips.txt: there is no trip that can be served; 2 trips were left out"}},
        {"stop_times.txt",
         "t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e\nu,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e\n",
         1,
         {"stop_times.txt:4: stop_sequence is missing; trip \"t\" is left out (and 1 more like it)",
          "trips.txt: there is no trip that can be served; 2 trips were left out"}},
        {"stop_times.txt",
         times + "u,47:59:00,47:59:00,w,1\nu,48:09:00,48:09:00,e,2\n",
         0,
         {"stop_times.txt:6: the time is 48 hours or more after the service day begins; trip \"u\" is left out",
          "1 trip was left out"}},
        {"stop_times.txt", times + "u,47:00:00,47:00:00,w,1\nu,47:59:00,47:59:00,e,2\n", 0, {}},
        {"routes.txt",
         "route_id,route_long_name,route_type\nr,本線,2\nb,都01,3\nx,支線,2\n",
         0,
         {"routes.txt:3: route_id \"b\" has no trip; the route is left out (and 1 more like it)"}},
        // A period that ends before it begins, or a service of no weekday and no dates of its own, runs on no day.
        {"calendar.txt",
         "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20250901,20250831\n",
         1,
         {"calendar.txt:2: end_date \"20250831\" is before start_date \"20250901\"; the row is left out",
          "calendar.txt: no service runs on any date"}},
        {"calendar.txt",
         "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,0,0,0,0,0,0,0,20250101,20251231\n",
         1,
         {"calendar.txt: no service runs on any date"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.File + (": " + each.Content.toStdString()));
        const TFeedFolder feed;
        feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,u\n");
        feed.WriteStopTimes(times + "u,9:00:00,9:00:00,w,1\nu,9:10:00,9:10:00,e,2\n");
        const QTemporaryDir out;
        const auto run = [&] {
            QProcess server;
            server.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed.Path(), "--out", out.path()});
            EXPECT_TRUE(server.waitForFinished(120'000));
            QStringList messages = QString::fromUtf8(server.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
            for (QString& message : messages)
                message.remove("norvel-server: ");
            // The small feed has no readings, and its timetable has ended: that the export says so is not what is
            // tested here.
            messages.removeIf([](const QString& message) {
                return message.contains("guessed by the dictionary") || message.startsWith("the timetable ended");
            });
            return std::pair(server.exitCode(), messages);
        };
        ASSERT_EQ(run().first, 0);
        const QByteArray stations = *ReadFileBytes(out.filePath("D2000000.DAT"));
        if (each.File == std::string_view("stop_times.txt"))
            feed.WriteStopTimes(each.Content);
        else
            feed.Write(each.File, each.Content);
        const auto [exit, messages] = run();
        EXPECT_EQ(exit, each.Exit);
        EXPECT_EQ(messages, each.Messages);
        if (each.Exit != 0) {
            EXPECT_EQ(*ReadFileBytes(out.filePath("D2000000.DAT")), stations);
        }
    }
}

TEST(Feed, FillsInWhatAPlainFeedLacks) {
    const TFeedFolder feed;
    feed.Write("stops.txt",
               "\xEF\xBB\xBFparent_station,stop_name,stop_id,stop_lon,stop_lat\r\n"
               "W,1番線,w,135,34.7\r\n,\"西 \"\"口\"\",A\",W,135,34.7\r\n,中,m,135.1,34.7\r\n,中,m2,135.101,34.7\r\n"
               ",中,e,135.2,34.7\r\n,港,h,135.203,34.7");
    feed.Write("routes.txt", "route_id,route_long_name,route_type\nr,本線,2\np,港線,3\n");
    feed.Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\nr,all,back\np,all,port\n");
    feed.WriteStopTimes("t,8:20:00,8:20:00,e,9\nt,8:00:00,8:00:00,w,1\nt,,,m2,5\nback,9:00:00,,e,1\nback,9:15:00,,w,2\n"
                        "port,10:00:00,,h,1\nport,10:05:00,,w,2\n");
    const TNetwork network = feed.Load();

    QStringList stations;
    for (const TNetStation& station : network.Stations)
        stations += QString::number(station.Code) + station.Name + '/' + station.Reading;
    // The busiest station takes the home board's code.
    EXPECT_THAT(stations, ElementsAre("149西　”口”，A/にしくちえい", "2中/なか", "3中(2)/なか", "4港/みなと"));
    EXPECT_EQ(network.Stations[2].WalksOut.at(0).Station, 3);
    EXPECT_EQ(network.Stations[0].Prefecture, 28);

    const TPattern& out = network.Patterns.at(0);
    EXPECT_TRUE(out.Calls[1].Estimated);
    EXPECT_EQ(out.TimeAt(0, 1).Departure, 8 * 60 + 10);
    EXPECT_EQ(FareForDistance(network.Operators[0], out.Calls[2].Km), 430);
    const TCall& back = network.Patterns.at(1).Calls[0];
    EXPECT_EQ(back.Direction, 1);
    EXPECT_THAT(back.Passed, ElementsAre(1));
}

TEST(Feed, RunsHolidaysAsSundaysUnlessItKnowsBetter) {
    const TFeedFolder feed;
    feed.Write("calendar_dates.txt", "service_id,date,exception_type\nall,20250505,2\nextra,20250505,1\n");
    const TServiceCalendar calendar = feed.Load().Calendar;
    EXPECT_THAT(calendar.RunningOn({2025, 5, 7}), ElementsAre(true, true, false));
    EXPECT_THAT(calendar.RunningOn({2025, 5, 6}), ElementsAre(true, false, false));
    EXPECT_THAT(calendar.RunningOn({2025, 5, 5}), ElementsAre(false, true, true));
    EXPECT_THAT(calendar.RunningOn({2026, 1, 5}), ElementsAre(false, false, false));
    EXPECT_EQ(calendar.TypicalDate(TDayType::Holiday, {2025, 5, 5}), QDate(2025, 5, 6));
    EXPECT_EQ(calendar.TypicalDate(TDayType::Saturday, {2030, 1, 1}), QDate(2025, 12, 13));

    // Japan's holidays are not those of a feed in another time zone: 2025-05-06 (a Tuesday) runs as a weekday there.
    feed.Write("agency.txt", "agency_name,agency_timezone\n港湾交通,Pacific/Auckland\n");
    const TServiceCalendar abroad = feed.Load().Calendar;
    EXPECT_THAT(abroad.RunningOn({2025, 5, 6}), ElementsAre(true, true, false));
    EXPECT_FALSE(abroad.IsHoliday({2025, 5, 6}));
    EXPECT_EQ(abroad.TypicalDate(TDayType::Holiday, {2025, 5, 5}), QDate(2025, 5, 11));
    feed.Write("agency.txt", "agency_name,agency_timezone\n海風鉄道,Asia/Tokyo\n");
    EXPECT_THAT(feed.Load().Calendar.RunningOn({2025, 5, 6}), ElementsAre(true, false, false));
}

// The ticker's built-in home board is station 149: 東京 where the feed has it, else its busiest station, unless
// stations.txt gives the codes. The sample landmark's stations keep their codes only where the feed has them.
TEST(Feed, GivesTheHomeBoardsCodeToTokyoOrTheBusiestStation) {
    QByteArray many = "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\ne,東,34.7,135.2\n";
    // A train calls at each of the many, a minute apart, so that they are stations.
    QByteArray manyCalls;
    for (int index = 4; index <= 2500; ++index) {
        many += QString("s%1,%3,%2,136\n")
                    .arg(index)
                    .arg(20 + index * 0.01)
                    .arg(index == 2500 ? "関内" : QString("駅%1").arg(index))
                    .toUtf8();
        manyCalls +=
            QString("v,%1:%2:00,,s%3,%3\n").arg(index / 60).arg(index % 60, 2, 10, QChar('0')).arg(index).toUtf8();
    }
    const struct {
        const char* Case;
        QByteArray Stops;
        QByteArray Stations;
        QString Expected; ///< the codes of 西, 中 and 東, then of 駅149, 駅2186 and 関内 where there are
    } cases[] = {
        {"busiest", {}, {}, "1 149 3"},
        {"東京",
         "stop_id,stop_name,stop_lat,stop_lon\nw,西,34.7,135.0\nm,中,34.7,135.1\ne,東京,34.7,135.2\n",
         {},
         "1 2 149"},
        {"swapped", many, {}, "1 149 3 2 2501 2451"},
        {"code fixed elsewhere", {}, "stop_id,code\nm,7\n", "1 7 2"},
        {"149 fixed", {}, "stop_id,code\nw,149\n", "149 1 2"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        const TFeedFolder feed;
        feed.Write("trips.txt", QByteArray("route_id,service_id,trip_id\nr,all,t\nr,all,u\n") +
                                    (each.Stops == many ? "r,all,v\n" : ""));
        feed.WriteStopTimes("t,8:00:00,8:00:00,w,1\nt,8:10:00,8:11:00,m,2\nt,8:20:00,8:20:00,e,3\n"
                            "u,9:10:00,9:11:00,m,1\nu,9:20:00,9:20:00,e,2\n" +
                            (each.Stops == many ? manyCalls : QByteArray()));
        if (!each.Stops.isEmpty())
            feed.Write("stops.txt", each.Stops);
        if (!each.Stations.isEmpty())
            feed.Write("stations.txt", each.Stations);
        const TNetwork network = feed.Load();
        QStringList codes;
        for (int index = 0; index < 3; ++index)
            codes += QString::number(network.Stations[index].Code);
        for (const char* name : {"駅149", "駅2186", "関内"})
            if (const std::optional<int> other = network.FindStationNamed(name))
                codes += QString::number(network.Stations[*other].Code);
        EXPECT_EQ(codes.join(' '), each.Expected);
        for (int index = 0; index < int(network.Stations.size()); ++index)
            EXPECT_EQ(network.FindStation(network.Stations[index].Code), index);
    }
}

TEST(Holidays, MatchThePublishedLists) {
    const std::map<int, QString> published{
        {2009, "1/1 1/12 2/11 3/20 4/29 5/3 5/4 5/5 5/6 7/20 9/21 9/22 9/23 10/12 11/3 11/23 12/23"},
        {2019,
         "1/1 1/14 2/11 3/21 4/29 4/30 5/1 5/2 5/3 5/4 5/5 5/6 7/15 8/11 8/12 9/16 9/23 10/14 10/22 11/3 11/4 11/23"},
        {2021, "1/1 1/11 2/11 2/23 3/20 4/29 5/3 5/4 5/5 7/22 7/23 8/8 8/9 9/20 9/23 11/3 11/23"},
        {2026, "1/1 1/12 2/11 2/23 3/20 4/29 5/3 5/4 5/5 5/6 7/20 8/11 9/21 9/22 9/23 10/12 11/3 11/23"},
    };
    for (const auto& [year, expected] : published) {
        QStringList days;
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1))
            if (IsNationalHoliday(date))
                days += date.toString("M/d");
        EXPECT_EQ(days.join(' '), expected) << year;
    }
}

} // namespace
} // namespace norvel::localserver
