#pragma once

#include <optional>

#include "stations/StationData.h"

// The texts that describe a landmark to the route search and to outside programs.
// Each gives nothing when the landmark cannot be read; the caller then shows kLandmarkReadError.

namespace norvel {

inline constexpr char kLandmarkReadError[] = "ランドマークデータの読み込みでエラーが発生しました。";

/// The known access stations with their minutes, in hexadecimal; empty when there is none.
std::optional<QString> BuildLandmarkViaKey(const TStationData& data, const QString& code);
/// "means:charge" for each of those stations, joined by ";".
std::optional<QString> BuildLandmarkStationsText(const TStationData& data, const QString& code);
/// "name;code,latitude,longitude". A landmark without a position lies amid its stations;
/// one that cannot be read gets "0,0".
QString BuildLandmarkEntryText(const TStationData& data, const QString& name, const QString& code);

} // namespace norvel
