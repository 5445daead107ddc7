#pragma once

#include "results/text/TrainToText.h"

namespace norvel {

class TDatabase;

/// Records the writer's result in the expense memo, with one route marked as travelled; the writer keeps the key of
/// the record. False while the expense memo is editing the table. Throws TError, having changed nothing.
[[nodiscard]] bool RecordToExpenseMemo(const TDatabase& database, TTrainToText& writer, int routeIndex, bool passMode);

} // namespace norvel
