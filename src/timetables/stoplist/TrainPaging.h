#pragma once

#include "results/timetable/StopTable.h"

namespace norvel {

/// The trains by which "前へ" and "後へ" move a stop list.
inline constexpr int kPageStep = 10;

/// The request key `TX` for the trains `step` places away from those of `key`.
QString PagedTrainKey(const QString& key, int step);

/// Where the train that was at index `selected` among `oldCount` trains stands after paging by `step`; when it has
/// left the list, the train that is nearest to it.
int SelectionAfterPaging(int selected, int oldCount, int newCount, int step);

/// The question before a route is searched again with the train.
QString BuildResearchPrompt(const TLineData& train);

} // namespace norvel
