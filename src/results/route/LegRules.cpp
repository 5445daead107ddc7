#include "results/route/LegRules.h"

#include "foundation/tables/PictureNames.h"
#include "stations/StationData.h"

#include <algorithm>

namespace norvel {
namespace {

bool ShareFareGroup(const TLineList& legs, int first, int last) {
    for (int index = first; index < last; ++index) {
        if (legs[index].FareGroupId != legs[last].FareGroupId)
            return false;
    }
    return true;
}

bool IsFreeMove(const TLine& leg) {
    return IsMove(leg) && leg.Fare.isEmpty();
}

bool IsPlainWalk(const TLine& leg) {
    return !IsMove(leg) && IsWalk(leg);
}

bool HasPassBoundaries(const TLine& leg) {
    return leg.CommuterSectionInfo && !leg.CommuterSectionInfo->IsEmpty();
}

} // namespace

bool IsConnectingWalk(const TLineList& legs, int index) {
    return IsWalk(legs[index]) && index > 0 && index < legs.GetCount() - 1 &&
           ShareFareGroup(legs, index - 1, index + 1);
}

bool StartsNewRide(const TLineList& legs, int index) {
    // A walk or a way to or from a place is no part of a vehicle's ride, though one at an end of the route shares the
    // group of the ride beside it, for the changes count the rides alone.
    const auto apart = [](const TLine& leg) { return IsWalk(leg) || IsMove(leg); };
    return index == 0 || legs[index].GroupId != legs[index - 1].GroupId || apart(legs[index]) || apart(legs[index - 1]);
}

bool CarriesFare(const TLine& leg) {
    return !IsFreeMove(leg) && !IsPlainWalk(leg);
}

bool LegHasFareBand(const TLineList& legs, int index) {
    return CarriesFare(legs[index]) || (!IsMove(legs[index]) && IsConnectingWalk(legs, index));
}

TStationBand GetStationBand(const TLineList& legs, int index, bool passMode) {
    const TLine& before = legs[index - 1];
    const TLine& after = legs[index];
    if (IsConnectingWalk(legs, index) || IsConnectingWalk(legs, index - 1))
        return TStationBand::Through;
    for (const auto isFree : {IsFreeMove, IsPlainWalk}) {
        if (isFree(before))
            return TStationBand::Begins;
        if (isFree(after))
            return TStationBand::Ends;
    }
    const auto group = passMode ? &TLine::ExceptCommuterFareGroupId : &TLine::FareGroupId;
    return before.*group == after.*group ? TStationBand::Through : TStationBand::Split;
}

bool IsInsideLeg(const TCommuterStation& boundary, const TLine& leg) {
    return boundary.Code != (boundary.IsFrom ? leg.StationFrom->Code : leg.StationTo->Code);
}

bool PassBeginsAtDeparture(const TLine& leg) {
    if (!HasPassBoundaries(leg))
        return false;
    const TCommuterStation& first = leg.CommuterSectionInfo->First();
    return first.IsFrom && !IsInsideLeg(first, leg);
}

bool PassEndsAtArrival(const TLine& leg) {
    if (!HasPassBoundaries(leg))
        return false;
    const TCommuterStation& last = leg.CommuterSectionInfo->Last();
    return !last.IsFrom && !IsInsideLeg(last, leg);
}

bool IsPassStation(const TLineList& legs, int index) {
    const TLine& before = legs[index - 1];
    const auto endsAtArrival = [&before](const TCommuterStation& entry) {
        return !entry.IsFrom && !IsInsideLeg(entry, before);
    };
    if (before.CommuterSectionInfo && std::ranges::any_of(*before.CommuterSectionInfo, endsAtArrival))
        return true;

    const TLine& leg = legs[index];
    const TCommuterSectionInfo* section = leg.CommuterSectionInfo.Get();
    return section && (section->IsEmpty() || !section->First().IsFrom || PassBeginsAtDeparture(leg));
}

QString RailKindPicture(const QString& railKind) {
    if (railKind == u"JR")
        return "senro.bmp";
    if (railKind == u"飛行機")
        return "sky.bmp";
    if (railKind == u"船")
        return "ship.bmp";
    if (railKind == u"路面電車")
        return "tram.bmp";
    return railKind == u"バス" ? "bus.bmp" : "etc.bmp";
}

QString MeansPicture(const TFolders& folders, const TLine& leg) {
    if (IsWalk(leg))
        return "walk.bmp";
    const QString picture = IsMove(leg) ? GetRailKindBitmap(folders, leg.LineName) : QString();
    return picture.isEmpty() ? RailKindPicture(leg.RailKind) : picture;
}

QString LegColor(const TResultContext& context, const TLine& leg) {
    const QString color = context.Stations.GetLineColor(leg.SectionPalette);
    return color.isEmpty() ? kDefaultLineColor : color;
}

QString WithKind(const QString& name, const TLine& leg) {
    return leg.Kind.isEmpty() ? name : name + '(' + leg.Kind + ')';
}

} // namespace norvel
