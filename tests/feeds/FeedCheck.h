#pragma once

#include "feeds/EarliestArrival.h"
#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

// The server on each feed that the project keeps beside it, exported and asked as the route finder asks: what the
// checks of the feeds share. NORVEL_FEEDS names other folders of feeds (separated by ":"), NORVEL_FEEDS_SEED another
// seed for the searches.
namespace norvel::feeds {

constexpr int kSearchesPerFeed = 30;
constexpr unsigned kDefaultSeed = 34;
constexpr int kMinutesPerDay = 1440;
// The suite's service day begins at 03:00.
constexpr int kServiceDayStart = 3 * 60;
constexpr char kOnFoot[] = "徒歩";

// A day on which no national holiday of Japan can fall, so that the server, which runs holidays as Sundays, and the
// feed's calendar agree.
inline bool IsPlainDay(QDate date) {
    static const std::set<std::pair<int, int>> kHolidayTimes{
        {1, 1},  {1, 2},  {1, 3},   {2, 11},  {2, 12},  {2, 23},  {2, 24},  {3, 19},  {3, 20},
        {3, 21}, {3, 22}, {4, 29},  {4, 30},  {5, 3},   {5, 4},   {5, 5},   {5, 6},   {7, 22},
        {7, 23}, {7, 24}, {8, 10},  {8, 11},  {8, 12},  {9, 21},  {9, 22},  {9, 23},  {9, 24},
        {11, 3}, {11, 4}, {11, 23}, {11, 24}, {12, 23}, {12, 24}, {12, 29}, {12, 30}, {12, 31}};
    return date.dayOfWeek() != Qt::Monday && !kHolidayTimes.contains({date.month(), date.day()});
}

inline QString Clock(int minutes) {
    return QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'));
}

// A feed, exported, and what its stations are made of.
struct TExportedFeed {
    QString Name;
    QString Path;
    std::unique_ptr<TGtfsFeed> Feed;
    QTemporaryDir Out;
    int ExitCode = 0;
    qint64 ExportMilliseconds = 0;
    QStringList Warnings;
    std::vector<int> StationOf;            ///< by stop: the code of the station that stands for it, -1 for none
    std::map<int, QString> Names;          ///< by code
    std::map<int, std::vector<int>> Stops; ///< by code: the stops that ride from there
    QStringList Unmapped;

    std::vector<int> StopsOf(int code) const {
        const auto found = Stops.find(code);
        return found == Stops.end() ? std::vector<int>() : found->second;
    }
};

/// The feed in that folder, exported once for all the checks that ask for it.
const TExportedFeed& Exported(const std::string& path);

// What the server answers and what the feed allows, for one search.
struct TSearch {
    QDate Date;
    int Start = 0;
    int From = 0;
    int To = 0;
};

// The server on one feed, asked as the route finder asks.
class FeedCheck : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        exported_ = &Exported(GetParam());
        ASSERT_EQ(exported_->ExitCode, 0) << exported_->Warnings.join('\n').toStdString();
        for (const QDate& day : exported_->Feed->ServiceDays())
            if (IsPlainDay(day))
                days_.push_back(day);
        ASSERT_FALSE(days_.empty()) << "the feed runs on no day";
        server_ =
            std::make_unique<TLocalServer>(sandbox_, days_.front().toString("yyyyMMdd") + "090000", exported_->Path);
        session_ = std::make_unique<TServerSession>(sandbox_.Folders(), TSettings());
        session_->SetCurrentDate(days_.front().toString("yyyyMMdd"));
    }

    const TGtfsFeed& Feed() const { return *exported_->Feed; }

    // The same searches for every check of a feed, so that a fault can be asked again by hand.
    std::vector<TSearch> Searches() const {
        const QString seed = QProcessEnvironment::systemEnvironment().value("NORVEL_FEEDS_SEED");
        std::mt19937 random(seed.isEmpty() ? kDefaultSeed : seed.toUInt());
        std::vector<int> codes;
        for (const auto& [code, stops] : exported_->Stops)
            codes.push_back(code);
        std::vector<TSearch> searches;
        while (codes.size() > 1 && int(searches.size()) < kSearchesPerFeed) {
            TSearch search{days_[random() % days_.size()], int(6 * 60 + random() % (14 * 60)),
                           codes[random() % codes.size()], codes[random() % codes.size()]};
            if (search.From != search.To)
                searches.push_back(search);
        }
        return searches;
    }

    std::vector<TRoute> Ask(const TSearch& search, const THashString& more = {}) {
        THashString params{{"history_off", "1"}};
        session_->AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{
                 {"api", "Norikae"},
                 {"SF", QString::number(search.From)},
                 {"ST", QString::number(search.To)},
                 {"DT", search.Date.toString("yyyyMMdd")},
                 {"TM",
                  QString("%1%2").arg(search.Start / 60, 2, 10, QChar('0')).arg(search.Start % 60, 2, 10, QChar('0'))},
                 {"PN", "5"}})
            params.Put(key, value);
        for (const auto& [key, value] : more)
            params.Put(key, value);
        TNorikae request(*session_, params);
        request.Execute();
        const std::unique_ptr<TTrainDoc> result = request.GetResult();
        std::vector<TRoute> routes;
        if (result && result->Status == "0" && result->RouteList)
            for (const TRoute& route : *result->RouteList)
                routes.push_back(route);
        return routes;
    }

    // Minutes from the midnight of the search day.
    static int MinutesOf(const TSearch& search, const TStationPoint& point) {
        const QDate date(point.Date->Year.toInt(), point.Date->Month.toInt(), point.Date->Day.toInt());
        return int(search.Date.daysTo(date)) * kMinutesPerDay + point.Time->ToMinutes();
    }

    std::string Describe(const TSearch& search) const {
        return QString("%1 to %2 on %3 at %4")
            .arg(exported_->Names.at(search.From), exported_->Names.at(search.To), search.Date.toString("yyyy-MM-dd"),
                 Clock(search.Start))
            .toStdString();
    }

    // The leg's ride in the feed's timetable of the day, if the feed has it.
    static std::optional<std::pair<TRunCall, TRunCall>> RideOf(const TExportedFeed& exported, const TDayTimetable& day,
                                                               const TSearch& search, const TLine& leg) {
        return day.FindRide(exported.StopsOf(leg.StationFrom->Code.toInt()), MinutesOf(search, *leg.StationFrom),
                            exported.StopsOf(leg.StationTo->Code.toInt()), MinutesOf(search, *leg.StationTo));
    }

    // The rides of a route's legs in the feed, nothing for a walk or a ride that the feed lacks. Where several rides
    // fit a leg (two vehicles that run together), the one of the vehicle that the leg before ended in, else one whose
    // vehicle the next leg goes on in, else the first.
    static std::vector<std::optional<std::pair<TRunCall, TRunCall>>>
    RidesOfLegs(const TExportedFeed& exported, const TDayTimetable& day, const TSearch& search, const TRoute& route) {
        struct TStretch {
            bool Rides = false;
            std::vector<int> From, To;
            int Departure = 0, Arrival = 0;
        };
        std::vector<TStretch> legs;
        for (const TLine& leg : *route.LineList)
            legs.push_back({leg.RailKind != kOnFoot && leg.RailKind != "移動",
                            exported.StopsOf(leg.StationFrom->Code.toInt()),
                            exported.StopsOf(leg.StationTo->Code.toInt()), MinutesOf(search, *leg.StationFrom),
                            MinutesOf(search, *leg.StationTo)});
        std::vector<std::optional<std::pair<TRunCall, TRunCall>>> rides(legs.size());
        for (size_t i = 0; i < legs.size(); ++i) {
            const TStretch& leg = legs[i];
            if (!leg.Rides)
                continue;
            if (i > 0 && rides[i - 1]) {
                rides[i] = day.ContinuedRide(rides[i - 1]->second, leg.From, leg.Departure, leg.To, leg.Arrival);
                if (rides[i])
                    continue;
            }
            const auto fits = day.FindRides(leg.From, leg.Departure, leg.To, leg.Arrival);
            if (fits.empty())
                continue;
            rides[i] = fits.front();
            if (i + 1 < legs.size() && legs[i + 1].Rides) {
                const TStretch& next = legs[i + 1];
                for (const auto& fit : fits) {
                    if (day.ContinuedRide(fit.second, next.From, next.Departure, next.To, next.Arrival)) {
                        rides[i] = fit;
                        break;
                    }
                }
            }
        }
        return rides;
    }

    // Prints a line that the closing note of a change can quote.
    void Tell(const QString& what) const {
        std::printf("feeds check: %s: %s\n", qPrintable(exported_->Name), qPrintable(what));
        RecordProperty("result", what.toStdString());
    }

    const TExportedFeed* exported_ = nullptr;
    std::vector<QDate> days_;
    TSandbox sandbox_;
    std::unique_ptr<TLocalServer> server_;
    std::unique_ptr<TServerSession> session_;
};

} // namespace norvel::feeds
