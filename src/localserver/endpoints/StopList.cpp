#include "localserver/endpoints/LineKinds.h"
#include "localserver/endpoints/RouteKey.h"
#include "localserver/routing/Retiming.h"

namespace norvel::localserver {
namespace {

constexpr int kMostTrainsEachSide = 50;
/// Choosing a train that makes the journey this much longer gets a warning.
constexpr int kAlertMinutes = 30;

/// TX: eight zeros, the leg's link, and in groups of four hexadecimal digits the offset of the middle train from
/// the route's own, and the numbers of trains wanted before and after it.
struct TPageRequest {
    explicit TPageRequest(const QString& key)
        : RideIndex(key.mid(8, 8).toInt()), Offset(qint16(key.mid(16, 4).toUShort(nullptr, 16))),
          Before(std::min<int>(key.mid(20, 4).toUShort(nullptr, 16), kMostTrainsEachSide)),
          After(std::min<int>(key.mid(24, 4).toUShort(nullptr, 16), kMostTrainsEachSide)) {}

    int RideIndex;
    int Offset;
    int Before;
    int After;
};

/// Writes the trains that run beside one ride of a journey, as a table of stations by trains.
class TStopListWriter {
public:
    TStopListWriter(const TNetwork& network, const TQuery& query, const TJourney& journey, int index, TReplyWriter& out)
        : network_(network), query_(query), journey_(journey), index_(index), own_(journey.Rides[index]),
          stations_(StationsAlong(network, own_)), out_(out) {}

    void WriteHeading(const QString& routeKey, int before, int after) {
        const auto info = out_.Open("lineTimetableInfo");
        out_.Station("stationFrom", network_.Stations[stations_.front()]);
        out_.Station("stationTo", network_.Stations[stations_.back()]);
        out_.Date("date", query_.Date.addDays(own_.Day), network_.Calendar.DayType(query_.Date.addDays(own_.Day)));
        out_.TimeOfDay(own_.Departure(network_));
        out_.Leaf("trainRemainNumber", before, {{"type", "before"}});
        out_.Leaf("trainRemainNumber", after, {{"type", "after"}});
        out_.Leaf("previousnextTrainKey", routeKey);
    }

    // The station where a through train changes its line stands in both lists, under one group.
    void WriteStations() {
        const auto lines = out_.Open("timetableLineInfoList");
        int group = 1;
        for (const TLeg& leg : LegsOf(network_, query_, journey_)) {
            if (!leg.Ride || leg.RideIndex != index_)
                continue;
            const auto line = out_.Open("timetableLineInfo");
            out_.Leaf("lineName", network_.Lines[leg.Line].Name);
            const auto list = out_.Open("timetableStationInfoList");
            for (const int station : StationsAlong(network_, *leg.Ride)) {
                const auto info = out_.Open("timetableStationInfo", {{"groupId", group++}});
                out_.Station("station", network_.Stations[station]);
            }
            --group;
        }
    }

    void WriteTrain(const TRide& ride) {
        const TPattern& pattern = network_.Patterns[ride.Pattern];
        const TNetLine& line = network_.Lines[ride.Boarding(network_).Line];
        const auto train = out_.Open("timetableTrainData", {{"selected", ride == own_ ? "true" : "false"}});
        const int number = pattern.Trips[ride.Trip].Number;
        out_.Leaf("kind", line.Means == TMeans::Air && number != 0 ? QString("%1便").arg(number)
                                                                   : KindOf(line, ride.Boarding(network_)));
        out_.Leaf("boundFor", ride.Boarding(network_).Headsign);
        out_.Station("stationFrom", network_.Stations[pattern.Calls.front().Station]);
        out_.Station("stationTo", network_.Stations[pattern.Calls.back().Station]);
        out_.Date("date", query_.Date.addDays(ride.Day), network_.Calendar.DayType(query_.Date.addDays(ride.Day)));
        if (ride.From == 0 && line.IsRail())
            out_.Leaf("trainNote", network_.Stations[stations_.front()].Name + "始発");
        out_.Leaf("timetableKey", EncodeChosenRide({index_, ride}), {{"type", ChoiceType(ride)}});
        WriteCalls(ride);
    }

private:
    /// Empty for a train that cannot be chosen, because nothing connects with it.
    const char* ChoiceType(const TRide& ride) const {
        const std::optional<TJourney> changed = WithRide(network_, query_, journey_, index_, ride);
        if (!changed)
            return "";
        const int longer = changed->Arrival - changed->Departure - (journey_.Arrival - journey_.Departure);
        return longer > kAlertMinutes ? "alert" : "normal";
    }

    void WriteCalls(const TRide& ride) {
        auto row = stations_.begin();
        const auto groupOf = [&](int station) {
            const auto found = std::find(row, stations_.end(), station);
            if (found == stations_.end())
                return 0;
            row = found + 1;
            return int(row - stations_.begin());
        };
        for (int index = ride.From; index <= ride.To; ++index) {
            const TCall& call = network_.Patterns[ride.Pattern].Calls[index];
            if (const int group = groupOf(call.Station)) {
                const auto stop = out_.Open("timetableTrainStationInfo", {{"groupId", group}, {"type", "stop"}});
                if (index > ride.From)
                    WriteTime("arrival", ride.TimeAt(network_, index).Arrival, call);
                if (index < ride.To)
                    WriteTime("departure", ride.TimeAt(network_, index).Departure, call);
            }
            for (const int passed : call.Passed) {
                const int group = index < ride.To ? groupOf(passed) : 0;
                if (group == 0)
                    continue;
                // Any child will do, for an element without one is not read.
                const auto skip = out_.Open("timetableTrainStationInfo", {{"groupId", group}, {"type", "skip"}});
                out_.Leaf("stationName", network_.Stations[passed].Name);
            }
        }
    }

    void WriteTime(const char* type, int minutes, const TCall& call) {
        const auto element = out_.Open("arrivalDepartureTime", {{"type", type}});
        out_.TimeOfDay(minutes, call.Estimated);
    }

    const TNetwork& network_;
    const TQuery& query_;
    const TJourney& journey_;
    const int index_;
    const TRide own_;
    const std::vector<int> stations_;
    TReplyWriter& out_;
};

} // namespace

TReply AnswerStopList(const TContext& context, const TRequest& request) {
    const TNetwork& network = context.Network;
    TRouteRequest search = ReadRouteRequest(context, request);
    const std::optional<TJourney> journey = DecodeRouteKey(network, search, request.Text("FT"));
    const TPageRequest page(request.Text("TX"));
    if (!journey || page.RideIndex < 0 || page.RideIndex >= int(journey->Rides.size()))
        return StatusReply(context, TDocStatus::NoService);

    const TRide& own = journey->Rides[page.RideIndex];
    std::vector<TRide> trains = ParallelRides(network, search.Query.Date, own);
    std::erase_if(trains, [&](const TRide& ride) { return ride.Day != own.Day; });
    const int last = int(trains.size()) - 1;
    const int middle = std::clamp(int(std::ranges::find(trains, own) - trains.begin()) + page.Offset, 0, last);

    TReplyWriter out;
    {
        const auto document = out.TrainDoc(context.Now, TDocStatus::Found);
        const auto timetable = out.Open("lineTimetable");
        TStopListWriter writer(network, search.Query, *journey, page.RideIndex, out);
        writer.WriteHeading(EncodeRouteKey(search, *journey), middle, last - middle);
        writer.WriteStations();
        const auto list = out.Open("timetableTrainDataList");
        for (int i = std::max(0, middle - page.Before); i <= std::min(last, middle + page.After); ++i)
            writer.WriteTrain(trains[i]);
    }
    return out.Reply();
}

} // namespace norvel::localserver
