#pragma once

#include "foundation/model/Line.h"

namespace norvel {

/// The recommended cars of a formation: numbers ascending, then the texts that are no number.
QStringList SortedCarNumbers(const TTrainFormationInfo& formation);

/// The side bar's advice: the frontmost recommended car of at most two formations.
QString PositionSummary(const TTransferPositionInfo& formations);

/// "山手線(各駅停車) 品川方面".
QString PositionHeading(const TLine& leg);

/// The full advice, line by line; empty for a leg without boarding positions.
QStringList PositionAdvice(const TLine& leg);

inline constexpr char kPositionAdviceEnd[] = "に乗車しますと乗り換えに便利です。";

} // namespace norvel
