#include "localserver/endpoints/Weather.h"

#include "foundation/calendar/Dates.h"
#include "localserver/endpoints/Endpoints.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace norvel::localserver {
namespace {

constexpr int kForecastDays = 7;
constexpr int kHottestDayOfYear = 215;
enum TSky { Fine = 1, Cloudy, Rain, Snow };

TForecast ForecastFor(const TNetStation& station, QDate date) {
    QRandomGenerator random(quint32(date.toJulianDay() * 50 + station.Prefecture));
    const double season = std::cos(2 * std::numbers::pi * (date.dayOfYear() - kHottestDayOfYear) / 365);
    const int mean = int(16 + 11 * season - (station.Position.Latitude - 35.7)) + random.bounded(-2, 3);
    const auto chance = [&] { return random.bounded(10) * random.bounded(10) / 9 * 10; };
    const auto sky = [&](int percent) { return percent < 20 ? Fine : percent < 50 ? Cloudy : mean < 2 ? Snow : Rain; };
    const int morning = chance();
    const int afternoon = chance();
    const int change = sky(morning) == sky(afternoon) ? 0 : random.bounded(1, 3) * 10 + sky(afternoon);
    return {date, sky(morning) * 100 + change, {morning, morning, afternoon, afternoon}, mean - 4, mean + 4};
}

} // namespace

std::vector<TForecast> ForecastsFor(const TNetStation& station, QDate today) {
    std::vector<TForecast> forecasts;
    for (int day = 0; day < kForecastDays; ++day)
        forecasts.push_back(ForecastFor(station, today.addDays(day)));
    return forecasts;
}

QString WeatherText(int code) {
    constexpr const char* kSkies[] = {"", "晴れ", "曇り", "雨", "雪"};
    constexpr const char* kChanges[] = {"", "のち", "ときどき"};
    return QString(kSkies[code / 100]) + kChanges[code / 10 % 10] + kSkies[code % 10];
}

TReply AnswerWeather(const TContext& context, const TRequest& request) {
    constexpr const char* kQuarters[] = {"PROBA_00_06", "PROBA_06_12", "PROBA_12_18", "PROBA_18_24"};
    const std::optional<int> index = StationParameter(context, request, "station");
    if (!index)
        request.Refuse("station");
    const TNetStation& station = context.Network.Stations[*index];
    TReplyWriter writer;
    writer.Head(context.Now);
    {
        const auto data = writer.Block("/DATA", "/EOD");
        writer.Field("STATION", station.Code);
        writer.Field("AREA", Prefectures()[station.Prefecture - 1].Name);
    }
    for (const TForecast& forecast : ForecastsFor(station, context.Now.date())) {
        const auto day = writer.Block("/DAY", "/EODAY");
        writer.Field("DATE", FormatDate(forecast.Date));
        writer.Field("WEATHER", forecast.Code);
        writer.Field("PROBABILITY", std::ranges::max(forecast.RainChance));
        for (size_t i = 0; i < forecast.RainChance.size(); ++i)
            writer.Field(kQuarters[i], forecast.RainChance[i]);
        writer.Field("LOW", forecast.Low);
        writer.Field("HIGH", forecast.High);
    }
    return writer.Reply();
}

} // namespace norvel::localserver
