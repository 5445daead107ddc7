#pragma once

#include "results/text/TrainToText.h"

namespace norvel {

/// Writes one route as "TransitH.TXT" and "TransitI.TXT", with the intermediate stations that are expanded.
/// It borrows the document. A route index beyond the last route leaves the files alone.
class TTransitToText : public TTrainToText {
public:
    TTransitToText(TResultContext context, TTrainDoc& document);

    void WriteRouteSummary(int routeIndex, bool passMode) const override;
    void WriteRouteDetail(int routeIndex, bool passMode) const override;
};

} // namespace norvel
