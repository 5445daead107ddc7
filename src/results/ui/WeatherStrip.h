#pragma once

#include "results/pane/Weather.h"
#include "results/ui/ResultServices.h"
#include "server/requests/Tenki.h"

#include <QWidget>

#include <array>

namespace norvel {

class TImageBtn;

/// Three days of a station's weather; it folds away when there is no forecast. Never waits for the server.
class TWeatherStrip : public QWidget {
    Q_OBJECT

public:
    explicit TWeatherStrip(const TResultServices& services, QWidget* parent = nullptr);

    /// With `useSearchWeather` it shows the destination's forecast; otherwise it asks for the station's own.
    void ShowWeather(const TStationInfo& station, bool useSearchWeather);

    const std::vector<TWeatherCell>& Cells() const { return cells_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refresh();
    void LayoutWeatherCells(std::vector<TWeatherCell> cells, bool keepRoom);

    TResultServices services_;
    TStationInfo station_;
    bool useSearchWeather_ = true;
    std::vector<TWeatherCell> cells_;
    std::array<TImageBtn*, 3> pictures_{};
    TForecastLoader loader_;
};

} // namespace norvel
