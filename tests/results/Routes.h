#pragma once

#include "foundation/model/TrainDoc.h"

// Routes that the saved replies lack. Their stations are those of the station fixture.

namespace norvel {

/// 15 May 2009, a Friday. A leg's ends are written "code name h:mm".
TLine MakeLeg(int group, const QString& from, const QString& to, const QString& name, const QString& railKind,
              const QString& fareGroup, const QString& fare = {});
TCommuterStation PassBoundary(bool isFrom, const QString& code, const QString& name);
/// A result whose only route has these legs.
TTrainDoc MakeResult(std::initializer_list<TLine> legs);

/// By taxi from a place to 東京, by train with a connecting walk, and on by air.
TTrainDoc FlightResult();
/// One leg, in the middle of which a commuter pass begins and ends.
TTrainDoc InnerPassResult();

} // namespace norvel
