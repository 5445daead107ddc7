#pragma once

#include "results/pane/PaneLayout.h"

namespace norvel {

/// The place of a button that opens and closes the intermediate stations of a leg or a part of it.
struct TTransitFold {
    QRect Bounds;
    int Leg = 0;
    int PassEntry = -1; ///< as in TLegPart
    bool Expanded = false;
};

/// The drawing of the transit detail window.
struct TTransitLayout {
    TPaneLayout Drawing;
    std::vector<TTransitFold> Folds; ///< top to bottom; the same ones however they are expanded
};

/// `percent` is the setting `PAINSIZE`. Throws TError when the route lacks something that is drawn.
TTransitLayout LayOutTransit(const TResultContext& context, const TRoute& route, bool passMode, int percent,
                             const TPaneMetrics& metrics);

} // namespace norvel
