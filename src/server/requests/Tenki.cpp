#include "server/requests/Tenki.h"

#include "server/net/Sender.h"
#include "server/requests/PlainBlocks.h"

#include <algorithm>

namespace norvel {

TTenki TTenki::RequestForecast(const TServerSession& session, const QString& stationCode, const std::stop_token& stop) {
    THashString params;
    session.AddCommonParams(params);
    session.AddDistribution(params);
    session.AddSignature(params);
    params.Put("FC", "20");
    params.Put("station", stationCode);
    TSender sender(session, stop);
    sender.SendRequest(TEndpoint::Tenki, params);
    return ParseReply(sender.ReplyLines());
}

TTenki TTenki::ParseReply(const QStringList& lines) {
    const TPlainBlocks blocks = ReadPlainBlocks(lines);
    TTenki forecast;
    forecast.header_ = blocks.Head;
    forecast.data_ = ReadKeyValueLines(blocks.DataLines);
    for (const THashString& day : blocks.Days) {
        forecast.days_.push_back({day.Get("DATE"), day.Get("WEATHER"), day.Get("PROBABILITY"), day.Get("PROBA_00_06"),
                                  day.Get("PROBA_06_12"), day.Get("PROBA_12_18"), day.Get("PROBA_18_24"),
                                  day.Get("LOW"), day.Get("HIGH")});
    }
    return forecast;
}

QString TTenki::GetWeatherText(const QString& code) {
    static const QStringList weathers = {"", "晴れ", "曇り", "雨", "雪", "雷"};
    static const QStringList links = {"", "のち", "ときどき"};
    if (code.size() != 3)
        return {};
    const int first = code[0].unicode() - u'0';
    const int link = code[1].unicode() - u'0';
    const int second = code[2].unicode() - u'0';
    const bool known = first >= 1 && first < weathers.size() && link >= 0 && link < links.size() && second >= 0 &&
                       second < weathers.size();
    return known ? weathers[first] + links[link] + weathers[second] : QString();
}

QStringList TTenki::GetDates() const {
    QStringList dates;
    for (const TDayInfo& day : days_) {
        if (!day.Date.isEmpty())
            dates << day.Date;
    }
    return dates;
}

TDayInfo TTenki::GetDayInfo(const QString& date) const {
    const auto day = std::ranges::find(days_, date, &TDayInfo::Date);
    return day == days_.end() ? TDayInfo() : *day;
}

TForecastLoader::TForecastLoader(const TServerSession& session, QObject* parent) : QObject(parent), session_(session) {}

void TForecastLoader::Request(const QString& stationCode) {
    const QString code = stationCode; // may be our own, which Discard clears
    Discard();
    stationCode_ = code;
    jobs_.Start(
        [&session = session_, code](std::stop_token stop) { return TTenki::RequestForecast(session, code, stop); },
        [this](std::optional<TTenki> forecast) {
            forecast_ = std::move(forecast);
            emit Finished();
        });
}

void TForecastLoader::Discard() {
    jobs_.CancelAll();
    stationCode_.clear();
    forecast_.reset();
}

} // namespace norvel
