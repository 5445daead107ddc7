#include "results/transit/TransitRoute.h"

#include "platform/Error.h"
#include "results/route/Charges.h"
#include "results/route/LegParts.h"
#include "results/route/LegRules.h"

namespace norvel {
namespace {

/// `wanted` gets the index of the leg and the part.
template <class TPredicate>
void Expand(TRoute& route, bool passMode, TPredicate wanted) {
    TLineList& legs = *route.LineList;
    for (int index = 0; index < legs.GetCount(); ++index) {
        for (const TLegPart& part : SplitLeg(legs[index], passMode))
            SetExpanded(legs[index], part.PassEntry, IsExpandable(legs[index], part) && wanted(index, part));
    }
}

void MirrorCharge(TRoute& route, const TRoute& chosen, int leg, bool passMode) {
    const TChargeInfoList* offered = GetShownCharges(*route.LineList, leg, passMode);
    const TChargeInfoList* wanted = GetShownCharges(*chosen.LineList, leg, passMode);
    if (!offered || !wanted)
        return;
    for (int index = 0; index < offered->GetCount(); ++index) {
        if (offered->GetItem(index).ChargeType == IncludedCharge(*wanted).ChargeType)
            ApplyChargeChoice(route, leg, index, passMode);
    }
}

} // namespace

void ExpandEnds(TRoute& route, bool passMode) {
    const TLineList& legs = *route.LineList;
    Expand(route, passMode, [&](int index, const TLegPart& part) {
        const TLine& leg = legs[index];
        if (part.IsLast()) {
            const bool whole = std::ssize(part.Stations) == leg.LineTransitInfoList->GetCount();
            return index == legs.GetCount() - 1 || (index == 0 && whole);
        }
        if (leg.CommuterSectionInfo->GetItem(part.PassEntry).IsFrom)
            return index == 0 && part.PassEntry == 0;
        return index == 0 && part.PassEntry == 1 && PassBeginsAtDeparture(leg);
    });
}

void ExpandAll(TRoute& route, bool passMode, bool expanded) {
    Expand(route, passMode, [expanded](int, const TLegPart&) { return expanded; });
}

void MirrorCharges(TRoute& route, const TRoute& chosen, bool passMode) {
    FlagDefaultCharges(route, passMode);
    for (int leg = 0; leg < route.LineList->GetCount(); ++leg) {
        try {
            MirrorCharge(route, chosen, leg, passMode);
        } catch (const TError&) { // a malformed amount, or a leg that the other route lacks
        }
    }
}

} // namespace norvel
