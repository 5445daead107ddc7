#include "localserver/endpoints/LineKinds.h"
#include "localserver/endpoints/RouteKey.h"
#include "localserver/network/ServiceStatus.h"

namespace norvel::localserver {

namespace {

QString KmText(double km) {
    return QString::number(km, 'f', 1);
}

/// Writes the document of a route search.
class TRouteWriter {
public:
    TRouteWriter(const TContext& context, const TRouteRequest& search, TReplyWriter& out)
        : context_(context), network_(context.Network), search_(search), out_(out) {}

    void WriteCondition();
    void WriteRoute(const TPlannedRoute& route);
    void WriteReports(const std::vector<TPlannedRoute>& routes);

private:
    void WritePassPrices(const TPlannedRoute& route);
    void WriteSuggestion(const TPlannedRoute& route);
    void WriteLeg(const TPlannedRoute& route, size_t index);
    void WriteLegEnd(const TLeg& leg, bool isStart);
    void WriteRide(const TLeg& leg);
    void WriteFare(const TLeg& leg, const TLegFare& fare);
    void WriteChange(const TLeg& before, const TLeg& after);
    void WriteBoardingAdvice(const TLeg& leg);
    void WriteStops(const TRide& ride);

    QDate DateAt(int minutes) const { return search_.Query.Date.addDays(DayOffsetOf(minutes)); }
    const TNetStation& Station(int index) const { return network_.Stations[index]; }
    const TCall& Call(const TRide& ride, int call) const { return network_.Patterns[ride.Pattern].Calls[call]; }

    const TContext& context_;
    const TNetwork& network_;
    const TRouteRequest& search_;
    TReplyWriter& out_;
};

void TRouteWriter::WriteCondition() {
    const auto condition = out_.Open("condition");
    for (const auto& [name, end] : {std::pair("stationFrom", &search_.Start), std::pair("stationTo", &search_.Goal)}) {
        const auto element = out_.Open(name, {{"code", end->Code}});
        out_.Leaf("stationName", end->Name);
        if (!end->PlaceNotes.isEmpty())
            out_.Leaf("virtualNodeNotes", end->PlaceNotes);
    }
    out_.Date("date", search_.Query.Date, network_.Calendar.DayType(search_.Query.Date));
    out_.TimeOfDay(search_.Options.Time);
    if (search_.Query.Vias.empty())
        return;
    const auto vias = out_.Open("stationViaList");
    for (const int via : search_.Query.Vias)
        out_.Station("stationVia", Station(via));
}

void TRouteWriter::WriteRoute(const TPlannedRoute& route) {
    const auto element = out_.Open("route");
    const TRouteFare& fare = route.Fare;
    out_.Duration("time", route.Journey.Arrival - route.Journey.Departure);
    // Where a ticket has no figure in yen, neither has the route: the sum of the others is no price to pay.
    const auto yen = [&](int amount) { return fare.Known ? QString::number(amount) : QString(); };
    out_.Leaf("fare", yen(fare.Total()));
    out_.Leaf("basicFare", yen(fare.Basic));
    out_.Leaf("charge", fare.Charge);
    out_.Leaf("exceptCommuterFare", yen(fare.BasicWithPass + fare.Charge));
    out_.Leaf("exceptCommuterBasicFare", yen(fare.BasicWithPass));
    out_.Leaf("exceptCommuterCharge", fare.Charge);
    double km = 0;
    for (const TLeg& leg : route.Legs)
        km += leg.Km;
    out_.Leaf("distance", KmText(km));
    out_.Leaf("previousnextTrainKey", EncodeRouteKey(search_, route.Journey));
    WritePassPrices(route);
    WriteSuggestion(route);
    const auto legs = out_.Open("lineList");
    for (size_t index = 0; index < route.Legs.size(); ++index)
        WriteLeg(route, index);
}

void TRouteWriter::WritePassPrices(const TPlannedRoute& route) {
    const auto list = out_.Open("commuterFareList", {{"type", "business"}});
    out_.Leaf("commuterRegistKey", route.Fare.PassOffered ? TCommuterPass::KeyOf(network_, route.Legs) : QString());
    for (const auto& [months, yen] : route.Fare.PassPrices) {
        const auto price = out_.Open("commuterFare");
        out_.Leaf("term", QString("%1ヶ月").arg(months));
        out_.Leaf("fare", yen);
    }
}

void TRouteWriter::WriteSuggestion(const TPlannedRoute& route) {
    if (route.Suggestion == TSuggestion::None)
        return;
    const bool cheaper = route.Suggestion == TSuggestion::Cheaper;
    const auto info = out_.Open("suggestInfo");
    out_.Leaf("routeGroup", 1, {{"count", 1}});
    out_.Leaf("position", "sub");
    out_.Leaf("searchKind", cheaper ? "fare" : "transfer");
    const auto guide = out_.Open("guide");
    out_.Leaf("commentShort", cheaper ? "料金が安い" : "乗り換えが少ない");
    out_.Leaf("commentLong",
              cheaper ? "ほかの経路より料金が安い経路です。" : "ほかの経路より乗り換えが少ない経路です。");
}

void TRouteWriter::WriteLeg(const TPlannedRoute& route, size_t index) {
    const TLeg& leg = route.Legs[index];
    const auto line =
        out_.Open("line", {{"code", leg.Ride ? network_.Lines[leg.Line].Code : 0}, {"groupId", leg.Group}});
    WriteLegEnd(leg, true);
    WriteLegEnd(leg, false);
    out_.Leaf("distance", KmText(leg.Km));
    WriteFare(leg, route.Fare.Legs[index]);
    if (!leg.Ride) {
        out_.Leaf("lineName", leg.Means);
        out_.Leaf("railKind", leg.Means == kOnFoot ? kOnFoot : "移動");
        return;
    }
    WriteRide(leg);
    if (index > 0)
        WriteChange(route.Legs[index - 1], leg);
}

void TRouteWriter::WriteLegEnd(const TLeg& leg, bool isStart) {
    const char* name = isStart ? "stationFrom" : "stationTo";
    const int station = isStart ? leg.From : leg.To;
    const int time = isStart ? leg.Departure : leg.Arrival;
    const TJourneyEnd& place = isStart ? search_.Start : search_.Goal;
    const auto element = out_.Open(name, {{"code", station == kPlace ? place.Code : Station(station).Code}});
    out_.Leaf("stationName", station == kPlace ? place.Name : Station(station).Name);
    out_.Date("date", DateAt(time), network_.Calendar.DayType(DateAt(time)));
    out_.TimeOfDay(time, leg.Ride && Call(*leg.Ride, isStart ? leg.Ride->From : leg.Ride->To).Estimated);
    if (station == kPlace)
        out_.Leaf("virtualNodeNotes", place.PlaceNotes);
    if (!leg.Ride)
        return;

    const TNetLine& line = network_.Lines[leg.Line];
    if (line.Means == TMeans::Air)
        out_.Station("stationLinkInfo", Station(station));
    if (!isStart || !network_.HasStationTimetables(line))
        return;
    const int direction = leg.Ride->Boarding(network_).Direction;
    const auto link = out_.Open("timetableLinkInfo", {{"code", network_.LineStationCode(station, leg.Line)}});
    // The timetable of the service day that the train runs on.
    out_.Date("date", DateAt(time), network_.Calendar.DayType(search_.Query.Date.addDays(leg.Ride->Day)));
    const auto towards = out_.Open("direction", {{"code", DirectionCode(direction)}});
    out_.Leaf("directionName", network_.DirectionName(station, leg.Line, direction));
}

void TRouteWriter::WriteRide(const TLeg& leg) {
    const TRide& ride = *leg.Ride;
    const TNetLine& line = network_.Lines[leg.Line];
    const TPattern& pattern = network_.Patterns[ride.Pattern];
    const bool flies = line.Means == TMeans::Air;
    out_.Leaf("lineName", flies ? network_.FlightName(line, pattern.Trips[ride.Trip]) : line.Name);
    out_.Leaf("kind", ride.Boarding(network_).Kind);
    out_.Leaf("railKind", RailKindOf(network_, line));
    if (line.Means == TMeans::Shinkansen)
        out_.Leaf("railKindNote", "新幹線");
    if (!flies)
        out_.Leaf("boundFor", ride.Boarding(network_).Headsign);
    out_.Leaf("sectionPalette", line.Code);
    out_.Leaf("sectionNickname", line.Nickname);
    out_.Leaf("extTimetableLink", "", {{"key", QString("%1").arg(leg.RideIndex, 8, 10, QChar('0'))}});
    out_.Leaf("exitInfoKey", network_.LineStationCode(leg.From, leg.Line), {{"type", "from"}});
    out_.Leaf("exitInfoKey", network_.LineStationCode(leg.To, leg.Line), {{"type", "to"}});
    WriteBoardingAdvice(leg);
    if (search_.WithStops)
        WriteStops(ride);
    if (!line.Reports.empty()) {
        const auto reports = out_.Open("trafficInfo");
        out_.Leaf("ID", line.Code);
    }
    const auto codes = out_.Open("blockLineCodeList");
    out_.Leaf("blockLineCode", line.Code, {{"fieldFlg", line.Reports.empty() ? "false" : "true"}});
}

void TRouteWriter::WriteFare(const TLeg& leg, const TLegFare& fare) {
    const auto yen = [&](int amount) { return fare.Basic ? QString::number(amount) : QString(); };
    const int basic = fare.Basic.value_or(0);
    out_.Leaf("fare", yen(basic + fare.Charge()), {{"groupId", fare.Group}});
    out_.Leaf("basicFare", yen(basic));
    out_.Leaf("exceptCommuterFare", yen(fare.BasicWithPass + fare.Charge()), {{"groupId", fare.Group}});
    out_.Leaf("exceptCommuterBasicFare", yen(fare.BasicWithPass));
    // A pass pays for no seat, so both lists hold the same charges.
    for (const auto& [name, amount] :
         {std::pair("chargeInfoList", "charge"), std::pair("exceptChargeInfoList", "exceptCommuterCharge")}) {
        if (fare.Charges.empty())
            break;
        const auto list = out_.Open(name, {{"groupId", leg.Group}});
        for (int i = 0; i < int(fare.Charges.size()); ++i) {
            const auto charge = out_.Open("chargeInfo", {{"default", i == fare.DefaultCharge ? "true" : "false"}});
            out_.Leaf("chargeType", fare.Charges[i].Type);
            out_.Leaf(amount, fare.Charges[i].Yen);
        }
    }
    if (fare.Covered.empty())
        return;
    const auto section = out_.Open("commuterSectionInfo", {{"groupId", leg.Group}});
    for (const auto& [first, last] : fare.Covered) {
        out_.Station("stationFrom", Station(Call(*leg.Ride, first).Station));
        out_.Station("stationTo", Station(Call(*leg.Ride, last).Station));
    }
}

void TRouteWriter::WriteChange(const TLeg& before, const TLeg& after) {
    if (!before.Ride || before.Group == after.Group)
        return;
    const TQuery& query = search_.Query;
    const int standard =
        after.Ride && before.Ride->Alighting(network_).Station == after.Ride->Boarding(network_).Station
            ? query.StandardChange(network_, *before.Ride, *after.Ride)
            : query.StandardChange(network_, after.From);
    const auto list = out_.Open("changeTimeList");
    out_.Duration("changeTime", standard, "default");
    out_.Duration("changeTime", std::min(standard, after.Departure - before.Arrival), "real");
    if (query.ChosenChanges.contains(after.From))
        out_.Duration("changeTime", query.ChosenChanges.at(after.From), "specific");
}

void TRouteWriter::WriteBoardingAdvice(const TLeg& leg) {
    std::vector<TBoardingAdvice> formations = network_.Lines[leg.Line].Boarding;
    std::erase_if(formations, [&](const TBoardingAdvice& advice) {
        return advice.Station != leg.To || advice.Direction != leg.Ride->Boarding(network_).Direction;
    });
    if (formations.empty())
        return;
    const auto info = out_.Open("transferPositionInfo");
    for (const TBoardingAdvice& advice : formations) {
        const auto formation = out_.Open("trainFormationInfo");
        out_.Leaf("numberOfCarInfo", advice.Cars);
        const auto cars = out_.Open("numberOfCarWithNumberInfo");
        for (const int car : advice.BestCars)
            out_.Leaf("positionNumber", car);
    }
}

void TRouteWriter::WriteStops(const TRide& ride) {
    if (StationsAlong(network_, ride).size() == 2)
        return;
    const auto list = out_.Open("lineTransitInfoList");
    for (int index = ride.From; index < ride.To; ++index) {
        const TCall& call = Call(ride, index);
        if (index > ride.From) {
            const auto stop = out_.Open("lineTransitInfo", {{"type", "stop"}});
            out_.Station("station", Station(call.Station));
            out_.TimeOfDay(ride.TimeAt(network_, index).Departure, call.Estimated);
        }
        for (const int passed : call.Passed) {
            const auto skip = out_.Open("lineTransitInfo", {{"type", "skip"}});
            out_.Station("station", Station(passed));
        }
    }
}

void TRouteWriter::WriteReports(const std::vector<TPlannedRoute>& routes) {
    constexpr char kMomentFormat[] = "yyyyMMddHHmm";
    std::map<int, std::set<int>> linesByGroup;
    for (const TPlannedRoute& route : routes)
        for (const TLeg& leg : route.Legs)
            if (leg.Ride && !network_.Lines[leg.Line].Reports.empty())
                linesByGroup[StatusAreaOf(network_, network_.Lines[leg.Line]).Group].insert(leg.Line);
    if (linesByGroup.empty())
        return;

    const auto notice = out_.Open("trafficInfoNotice");
    out_.Leaf("dateTime", context_.Now.toString(kMomentFormat));
    for (const auto& [group, lines] : linesByGroup) {
        const auto company = out_.Open("trafficInfoList", {{"company", group}});
        for (const int index : lines) {
            const TNetLine& line = network_.Lines[index];
            const auto detail = out_.Open("trafficInfoDetail", {{"id", line.Code}});
            out_.Leaf("lineName", line.Name);
            const auto list = out_.Open("infoDetailList");
            for (const TIssuedReport& report : ReportsOf(line, context_.Now)) {
                const auto entry = out_.Open("infoDetail");
                out_.Leaf("dateTime", report.Moment.toString(kMomentFormat));
                out_.Leaf("text", report.Text);
            }
        }
    }
}

TDocStatus ReasonForNoRoute(const TNetwork& network, const TQuery& query) {
    if (query.Date < network.Calendar.First || query.Date > network.Calendar.Last)
        return TDocStatus::NoService;
    return query.Vias.empty() ? TDocStatus::NoRoute : TDocStatus::BadVia;
}

} // namespace

TReply AnswerRouteSearch(const TContext& context, const TRequest& request) {
    TRouteRequest search = ReadRouteRequest(context, request);
    if (search.Status != TDocStatus::Found)
        return StatusReply(context, search.Status);
    const std::vector<TPlannedRoute> routes = FindRoutes(context.Network, request, search);
    // The vias and the day gave the route followed up; what its follow-up does not find is no route.
    if (routes.empty())
        return StatusReply(context,
                           search.FollowsUp ? TDocStatus::NoRoute : ReasonForNoRoute(context.Network, search.Query));

    TReplyWriter out;
    {
        const auto document = out.TrainDoc(context.Now, TDocStatus::Found);
        TRouteWriter writer(context, search, out);
        writer.WriteCondition();
        writer.WriteReports(routes);
        const auto list = out.Open("routeList");
        for (const TPlannedRoute& route : routes)
            writer.WriteRoute(route);
    }
    return out.Reply();
}

} // namespace norvel::localserver
