#pragma once

#include "foundation/model/Route.h"

#include <vector>

namespace norvel {

/// One row of a charge chooser. Colours are 0xRRGGBB.
struct TChargeOption {
    int ChargeIndex = 0; ///< in the leg's charge list; a charge that cannot be shown has no row
    int Fare = 0;
    QString Text;
    unsigned FontColor = 0;
    unsigned BrushColor = 0;
};

std::vector<TChargeOption> BuildChargeOptions(const TChargeInfoList& charges);

/// The charges of a leg under the fare display; null when it has none.
const TChargeInfoList* GetShownCharges(const TLineList& legs, int leg, bool passMode);
TChargeInfoList* GetShownCharges(TLineList& legs, int leg, bool passMode);

/// The index of the charge that the fare includes: the first default one, else 0.
int DefaultChargeIndex(const TChargeInfoList& charges);

/// The charge that the texts and the transit detail name: the last default one, else the first.
const TChargeInfo& IncludedCharge(const TChargeInfoList& charges);

/// Flags the first charge of every leg that has no default one.
void FlagDefaultCharges(TRoute& route, bool passMode);

/// Makes a charge the leg's default and corrects the route's fare. Throws TError, and then changes nothing,
/// when there is no such charge or an amount is malformed.
void ApplyChargeChoice(TRoute& route, int leg, int charge, bool passMode);

} // namespace norvel
