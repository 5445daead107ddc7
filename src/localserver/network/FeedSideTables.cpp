#include "localserver/network/Feed.h"

// The optional files that hold what GTFS has no place for; docs/local-server.md lists their columns.
namespace norvel::localserver {
namespace {

constexpr double kLongestKm = 20000;
constexpr int kHighestYen = 1000000;
constexpr int kMostCars = 20;

void ReadBusSearches(TFeed& feed) {
    const std::map<std::string_view, TBusSearch> searches{
        {"route", TBusSearch::ByRoute}, {"stop", TBusSearch::ByStop}, {"airport", TBusSearch::Airport}};
    for (TCsvFile file = feed.OpenOptional("operators.txt"); file.Next();) {
        const auto search = searches.find(file.Required("bus_search"));
        if (search == searches.end())
            file.FailField("bus_search", "is not route, stop or airport");
        feed.Network.Operators[feed.OperatorIds.Get(file, "agency_id")].BusSearch = search->second;
    }
}

void ReadFareScales(TFeed& feed) {
    for (TCsvFile file = feed.OpenOptional("fare_scales.txt"); file.Next();) {
        TOperator& company = feed.Network.Operators[feed.OperatorIds.Get(file, "agency_id")];
        company.FareScale[file.Real("up_to_km", 0, kLongestKm)] = file.Integer("fare", 0, kHighestYen);
    }
}

void ReadPassTerms(TFeed& feed) {
    constexpr int kLongestPassMonths = 12;
    constexpr double kMostSingleFares = 1000;
    for (TCsvFile file = feed.OpenOptional("passes.txt"); file.Next();) {
        TOperator& company = feed.Network.Operators[feed.OperatorIds.Get(file, "agency_id")];
        company.PassTerms[file.Integer("months", 1, kLongestPassMonths)] =
            file.Real("single_fares", 1, kMostSingleFares);
    }
}

// The line of a row's route_id; nothing for a route that is left out, whose rows are passed over, as those of a stop
// that is left out are.
TNetLine* LineOf(TFeed& feed, const TCsvFile& file) {
    const int line = feed.LineIds.Get(file, "route_id");
    return line < 0 ? nullptr : &feed.Network.Lines[line];
}

void ReadCharges(TFeed& feed) {
    constexpr std::pair<const char*, const char*> kClasses[] = {
        {"unreserved", "自由席"}, {"reserved", "指定席"}, {"green", "グリーン"}, {"sleeper", "寝台"}};
    for (TCsvFile file = feed.OpenOptional("charges.txt"); file.Next();) {
        std::vector<TCharge> charges;
        for (const auto& [column, type] : kClasses) {
            if (const std::optional<int> yen = file.OptionalInteger(column, 0, kHighestYen))
                charges.push_back({type, *yen});
        }
        const double upToKm = file.Real("up_to_km", 0, kLongestKm);
        if (TNetLine* line = LineOf(feed, file))
            line->Charges[upToKm] = charges;
    }
}

void ReadBoardingAdvice(TFeed& feed) {
    for (TCsvFile file = feed.OpenOptional("boarding.txt"); file.Next();) {
        TBoardingAdvice advice{file.Integer("direction_id", 0, 1),
                               feed.StopIds.Get(file, "stop_id"),
                               file.Integer("cars", 1, kMostCars),
                               {}};
        for (const QString& text : file.Text("best_cars").split(';')) {
            const int car = text.toInt();
            if (car < 1 || car > advice.Cars)
                file.FailField("best_cars", "is not a list of the train's cars");
            advice.BestCars.push_back(car);
        }
        if (TNetLine* line = LineOf(feed, file); line && advice.Station >= 0)
            line->Boarding.push_back(advice);
    }
}

void ReadMessages(TFeed& feed) {
    for (TCsvFile file = feed.OpenOptional("reports.txt"); file.Next();) {
        file.Required("text");
        const TServiceReport report{file.Seconds("time") / 60 % kMinutesPerDay, CleanText(file.Text("text"))};
        if (TNetLine* line = LineOf(feed, file))
            line->Reports.push_back(report);
    }
    for (TCsvFile file = feed.OpenOptional("notices.txt"); file.Next();) {
        file.Required("text");
        feed.Network.Notices += CleanText(file.Text("text"));
    }
}

void ReadSpots(TFeed& feed) {
    for (TCsvFile file = feed.OpenOptional("spots.txt"); file.Next();) {
        const int category = file.Integer("category", 1, 99);
        file.Required("name");
        feed.Network.SpotCategories[category] = CleanName(file.Text("name"));
        // A stop at which no trip calls is left out, and its spots with it.
        if (const int station = feed.StopIds.Get(file, "stop_id"); station >= 0)
            feed.Network.Stations[station].SpotCategories.push_back(category);
    }
}

} // namespace

void ReadSideTables(TFeed& feed) {
    ReadBusSearches(feed);
    ReadFareScales(feed);
    ReadPassTerms(feed);
    ReadCharges(feed);
    ReadBoardingAdvice(feed);
    ReadMessages(feed);
    ReadSpots(feed);
}

} // namespace norvel::localserver
