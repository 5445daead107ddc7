#pragma once

#include <QString>

namespace norvel {

/// The codes that a reply gives to a start and a goal that are no station.
inline constexpr char kStartPlaceCode[] = "10900";
inline constexpr char kGoalPlaceCode[] = "10901";

/// A landmark stands wherever a station can, under the code kLandmarkCodeBase + its id.
inline constexpr int kLandmarkCodeBase = 800000000;

bool IsLandmarkCode(const QString& code);
/// The id of a landmark code; empty for any other text.
QString CodeToLandmarkId(const QString& code);
/// The code of a landmark id; empty when the id is no number or too large.
QString LandmarkIdToCode(const QString& id);

} // namespace norvel
