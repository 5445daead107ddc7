#pragma once

#include "localserver/network/Network.h"

#include <array>

namespace norvel::localserver {

/// A day's weather. It is made up from the season, the latitude and the date, and forecasts nothing.
struct TForecast {
    QDate Date;
    int Code = 0;                  ///< three digits, see docs/protocol.md
    std::array<int, 4> RainChance; ///< per cent, for each quarter of the day
    int Low = 0;
    int High = 0;
};

/// A week's weather from `today` on.
std::vector<TForecast> ForecastsFor(const TNetStation& station, QDate today);
/// "晴れのち曇り".
QString WeatherText(int code);

} // namespace norvel::localserver
