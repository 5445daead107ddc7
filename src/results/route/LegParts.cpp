#include "results/route/LegParts.h"

#include "results/route/LegRules.h"

#include <algorithm>

namespace norvel {
namespace {

/// Moves the stations before the boundary out of `rest`, and drops the boundary itself.
TLegPart CutAt(TLegPart& rest, const TCommuterStation& boundary, int entry) {
    TLegPart part{.PassEntry = entry, .OnPass = !boundary.IsFrom || rest.OnPass, .Expanded = boundary.Expanded};
    const auto found = std::ranges::find(rest.Stations, boundary.Code,
                                         [](const TLineTransitInfo* info) { return info->Station->Code; });
    if (found != rest.Stations.end()) {
        part.Stations.assign(rest.Stations.begin(), found);
        rest.Stations.erase(rest.Stations.begin(), found + 1);
    }
    return part;
}

} // namespace

std::vector<TLegPart> SplitLeg(const TLine& leg, bool passMode) {
    TLegPart rest;
    if (leg.LineTransitInfoList) {
        rest.Expanded = leg.LineTransitInfoList->Expanded;
        for (const TLineTransitInfo& station : *leg.LineTransitInfoList)
            rest.Stations.push_back(&station);
    }

    std::vector<TLegPart> parts;
    const TCommuterSectionInfo* section = passMode ? leg.CommuterSectionInfo.Get() : nullptr;
    rest.OnPass = section && section->IsEmpty();
    for (int entry = 0; section && entry < section->GetCount(); ++entry) {
        const TCommuterStation& boundary = (*section)[entry];
        const bool inside = IsInsideLeg(boundary, leg);
        if (inside)
            parts.push_back(CutAt(rest, boundary, entry));
        rest.OnPass = boundary.IsFrom || !inside;
    }
    parts.push_back(std::move(rest));
    return parts;
}

bool IsExpandable(const TLine& leg, const TLegPart& part) {
    return !part.Stations.empty() && part.Stations.front()->Station->Code != leg.StationTo->Code;
}

void SetExpanded(TLine& leg, int passEntry, bool expanded) {
    if (passEntry >= 0)
        leg.CommuterSectionInfo->GetItem(passEntry).Expanded = expanded;
    else if (leg.LineTransitInfoList)
        leg.LineTransitInfoList->Expanded = expanded;
}

} // namespace norvel
