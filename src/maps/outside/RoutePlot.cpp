#include "maps/outside/RoutePlot.h"

#include "foundation/model/Route.h"
#include "foundation/places/Coordinates.h"
#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

TLineGroup GroupByMeans(const TLine& leg) {
    if (leg.LineName == "徒歩")
        return TLineGroup::Walk;
    if (leg.RailKind == "JR")
        return TLineGroup::Jr;
    if (leg.RailKind == "飛行機")
        return TLineGroup::Air;
    return leg.RailKind == "バス" ? TLineGroup::Bus : TLineGroup::Other;
}

// A walk, or a way to or from a place that is no station.
bool IsWalkOrMove(const TLine& leg) {
    return leg.LineName == "徒歩" || leg.RailKind == "移動";
}

QString Description(const TLine& leg) {
    return leg.LineName + (leg.Kind.isEmpty() ? QString() : '(' + leg.Kind + ')') +
           (leg.BoundFor.isEmpty() ? QString() : ' ' + leg.BoundFor + " 行");
}

/// The stations between which the commuter pass covers a leg.
struct TPassSection {
    std::optional<QString> From;
    std::optional<QString> To;
};

TPassSection PassSectionOf(const TLine& leg) {
    TPassSection section;
    if (!leg.CommuterSectionInfo || leg.CommuterSectionInfo->IsEmpty() || !leg.CommuterSectionInfo->First().IsFrom)
        return section;
    section.From = leg.CommuterSectionInfo->First().Code;
    for (const TCommuterStation& station : *leg.CommuterSectionInfo) {
        if (!station.IsFrom && !section.To)
            section.To = station.Code;
    }
    return section;
}

class TPlotter {
public:
    TPlotter(const TDatabase& database, int coordinateSet, bool passMode)
        : database_(database), coordinateSet_(coordinateSet), passMode_(passMode) {}

    void AddLeg(const TLine& line, TPointRole startRole, TPointRole endRole) {
        const TPassSection pass = passMode_ ? PassSectionOf(line) : TPassSection();
        TLineGroup group = pass.From == line.StationFrom->Code ? TLineGroup::Commuter : GroupByMeans(line);
        TPlotLeg leg{&line, group, Description(line), {}};
        leg.Points.push_back({startRole, line.StationFrom->StationName, Locate(*line.StationFrom), group});
        if (line.LineTransitInfoList && !Plot.SingleLeg) {
            for (const TLineTransitInfo& call : *line.LineTransitInfoList) {
                const TStation& station = *call.Station;
                const TPointRole role = call.Type == "skip" ? TPointRole::Pass : TPointRole::Stop;
                leg.Points.push_back({role, station.StationName, LocateStation(station.Code), group});
                if (group == TLineGroup::Commuter ? pass.To == station.Code : pass.From == station.Code)
                    group = group == TLineGroup::Commuter ? GroupByMeans(line) : TLineGroup::Commuter;
            }
        }
        leg.Points.push_back({endRole, line.StationTo->StationName, Locate(*line.StationTo), group});
        Plot.Legs.push_back(std::move(leg));
    }

    TRoutePlot Plot;

private:
    std::optional<TLatLong> LocateStation(const QString& code) {
        const auto position = GetStationLatLong(database_, code, coordinateSet_);
        Plot.HasUnknownStation |= !position;
        return position;
    }

    std::optional<TLatLong> Locate(const TStationPoint& point) {
        if (point.VirtualNodeNotes.isEmpty())
            return LocateStation(point.Code);
        const QStringList notes = point.VirtualNodeNotes.split(',');
        const TLatLong position{ParseIntOr(notes.value(1), 0), ParseIntOr(notes.value(2), 0)};
        Plot.HasPlaceOutOfRange |= !IsWithinJapanBounds(position.Latitude, position.Longitude);
        return position;
    }

    const TDatabase& database_;
    int coordinateSet_;
    bool passMode_;
};

} // namespace

TRoutePlot PlotRoute(const TPlotRequest& request, const TDatabase& database, int coordinateSet) {
    TPlotter plotter(database, coordinateSet, request.PassMode);
    const TLineList& legs = *request.Route.LineList;
    if (!request.LegId.isEmpty()) {
        plotter.Plot.SingleLeg = true;
        // Walks and ways to or from a place have links of their own; a walk at an end of the route shares the group
        // of the ride beside it.
        const TLine* leg = legs.FindFirst(&TLine::GroupId, request.LegId);
        for (const TLine& each : legs) {
            if (each.GroupId == request.LegId && IsWalkOrMove(each)) {
                leg = &each;
                break;
            }
        }
        if (leg)
            plotter.AddLeg(*leg, TPointRole::LegStartAlone, TPointRole::LegEndAlone);
        return plotter.Plot;
    }
    for (int index = 0; index < legs.GetCount(); ++index) {
        // A vehicle runs through where the next leg is of its group, but no walk is part of a ride.
        const bool through = index > 0 && legs[index].GroupId == legs[index - 1].GroupId &&
                             !IsWalkOrMove(legs[index]) && !IsWalkOrMove(legs[index - 1]);
        const TPointRole start = index == 0 ? TPointRole::Boarding
                                 : through  ? TPointRole::Through
                                            : TPointRole::Transfer;
        plotter.AddLeg(legs[index], start, index + 1 == legs.GetCount() ? TPointRole::Alighting : TPointRole::LegEnd);
    }
    return plotter.Plot;
}

} // namespace norvel
