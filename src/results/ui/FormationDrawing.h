#pragma once

#include "foundation/model/Line.h"

#include <QPixmap>

namespace norvel {

/// The leg's trains as columns of cars, front first, with the recommended cars highlighted.
/// Null for a leg without formations, or with a number of cars that no train has.
QPixmap DrawFormations(const TLine& leg, qreal pixelRatio);

} // namespace norvel
