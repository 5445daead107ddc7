#pragma once

namespace norvel {

class TResultScrollList;
struct TTrainDoc;

enum class TFillMode {
    Update,  ///< keeps the rows with their numbers and colours; for after one route was replaced
    Rebuild, ///< starts from an empty list
};

/// One row per route, whose data is the route's number from 1. Throws TError for a route that lacks something;
/// the rows made so far stay.
void FillResultList(const TTrainDoc& document, TResultScrollList& list, bool passFare, TFillMode mode);

} // namespace norvel
