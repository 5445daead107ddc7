#include "results/pane/Weather.h"

#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "results/route/RouteTexts.h"
#include "server/requests/Tenki.h"

#include <QFile>

namespace norvel {
namespace {

constexpr int kDayCount = 3;
constexpr int kDawn = 600;
constexpr int kDusk = 1800;

bool IsDaytime(const TTime& time) {
    const int clock = ParseIntOr(time.Hour + time.Minute, 900);
    return clock >= kDawn && clock < kDusk;
}

/// The code comes from the server and becomes part of a path, so only three digits will do.
TWeatherCell CellOf(const TFolders& folders, const QString& pictureFolder, const QString& code, QDate day) {
    const QString picture = pictureFolder + code + ".bmp";
    if (code.size() != 3 || !TTool::IsNumeric(code) || !QFile::exists(folders.InProgram("bmp/" + picture)))
        return {pictureFolder + "w_m.bmp", "未観測", {}};
    const QString text = TTenki::GetWeatherText(code);
    return {picture, text.isEmpty() ? text : QString("%1月%2日の天気、").arg(day.month()).arg(day.day()) + text, {}};
}

} // namespace

std::vector<TWeatherCell> BuildWeatherCells(const TFolders& folders, const TStationInfo& station,
                                            const TTenki& forecast) {
    const QDate searchDay = ToQDate(station.SearchDate);
    const QDate firstDay = ToQDate(station.Date);
    if (forecast.GetHeader().Get("SC") != u"0" || !searchDay.isValid() || !firstDay.isValid())
        return {};

    std::vector<TWeatherCell> cells;
    bool anyKnown = false;
    for (int offset = 0; offset < kDayCount; ++offset) {
        const QDate day = firstDay.addDays(offset);
        const TDayInfo info = forecast.GetDayInfo(FormatDate(day));
        anyKnown = anyKnown || !info.Date.isEmpty();
        const bool night = day == searchDay && !IsDaytime(station.Time);
        cells.push_back(CellOf(folders, night ? "night/" : "noon/", info.Weather, day));
        if (offset > 0 && day != searchDay)
            cells.back().LabelDay = day;
    }
    return anyKnown ? cells : std::vector<TWeatherCell>();
}

} // namespace norvel
