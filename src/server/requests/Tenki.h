#pragma once

#include "server/net/BackgroundJobs.h"
#include "server/net/ServerSession.h"

#include <vector>

namespace norvel {

/// The forecast of one day.
struct TDayInfo {
    QString Date;
    QString Weather;     ///< see TTenki::GetWeatherText
    QString Probability; ///< of rain: for the day, then for its four spans of six hours
    QString Proba00To06;
    QString Proba06To12;
    QString Proba12To18;
    QString Proba18To24;
    QString Low;
    QString High;
};

/// The weather forecast for a station.
class TTenki {
public:
    /// Both throw TError.
    static TTenki RequestForecast(const TServerSession& session, const QString& stationCode,
                                  const std::stop_token& stop = {});
    static TTenki ParseReply(const QStringList& lines);

    /// The words for a three-digit weather code: "213" gives "曇りのち雨". Empty for a malformed code.
    static QString GetWeatherText(const QString& code);

    /// Its `SC` is "0" when there is a forecast.
    const THashString& GetHeader() const { return header_; }
    const THashString& GetData() const { return data_; }
    QStringList GetDates() const;
    /// All empty for a date without a forecast.
    TDayInfo GetDayInfo(const QString& date) const;

private:
    THashString header_;
    THashString data_;
    std::vector<TDayInfo> days_;
};

/// Fetches one station's forecast at a time in the background and keeps it.
class TForecastLoader : public QObject {
    Q_OBJECT

public:
    explicit TForecastLoader(const TServerSession& session, QObject* parent = nullptr);

    /// Drops the forecast held or under way and starts on this station's.
    void Request(const QString& stationCode);
    void Discard();

    /// The station last asked for; empty after Discard.
    const QString& StationCode() const { return stationCode_; }
    bool IsLoading() const { return jobs_.RunningCount() > 0; }
    /// Nothing while loading and after a failure.
    const std::optional<TTenki>& Forecast() const { return forecast_; }

signals:
    /// The request has ended, with or without a forecast.
    void Finished();

private:
    const TServerSession& session_;
    QString stationCode_;
    std::optional<TTenki> forecast_;
    TBackgroundJobs jobs_;
};

} // namespace norvel
