#include "results/ui/WeatherStrip.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "platform/Opener.h"
#include "server/run/OnlineMode.h"

#include <QPainter>

namespace norvel {
namespace {

constexpr int kOpenHeight = 40;
constexpr int kFoldedHeight = 1;

QRect PictureRect(std::size_t cell) {
    return {10 + 37 * static_cast<int>(cell), 10, 30, 30};
}

QColor DayColor(QDate day) {
    if (day.dayOfWeek() == Qt::Saturday)
        return Qt::blue;
    return day.dayOfWeek() == Qt::Sunday ? Qt::red : Qt::white;
}

} // namespace

TWeatherStrip::TWeatherStrip(const TResultServices& services, QWidget* parent)
    : QWidget(parent), services_(services), loader_(services.Session) {
    setObjectName("pnlSideBarTenki");
    for (std::size_t cell = 0; cell < pictures_.size(); ++cell) {
        auto* picture = pictures_[cell] = new TImageBtn(this);
        picture->setObjectName("TenkiImg" + QString::number(cell));
        picture->setGeometry(PictureRect(cell));
        connect(picture, &QAbstractButton::clicked, this,
                [this] { services_.Opener.OpenWebAddress(station_.WeatherUrl); });
    }
    LayoutWeatherCells({}, false);
    connect(&loader_, &TForecastLoader::Finished, this, &TWeatherStrip::Refresh);
    connect(&services.DestinationForecast, &TForecastLoader::Finished, this, &TWeatherStrip::Refresh);
}

void TWeatherStrip::ShowWeather(const TStationInfo& station, bool useSearchWeather) {
    if (useSearchWeather || station.Code != station_.Code) {
        useSearchWeather_ = useSearchWeather;
        loader_.Discard();
    }
    station_ = station;
    Refresh();
}

void TWeatherStrip::Refresh() {
    const TForecastLoader& destination = services_.DestinationForecast;
    if (station_.Code.isEmpty() || station_.IsPlace() || !services_.Online.GetOnline())
        return LayoutWeatherCells({}, false);
    if (!destination.Forecast())
        return LayoutWeatherCells({}, destination.IsLoading());

    if (!useSearchWeather_ && loader_.StationCode() != station_.Code)
        loader_.Request(station_.Code);
    const TForecastLoader& source = useSearchWeather_ ? destination : loader_;
    if (source.Forecast())
        LayoutWeatherCells(BuildWeatherCells(services_.Session.Folders(), station_, *source.Forecast()), false);
    else
        LayoutWeatherCells({}, source.IsLoading());
}

/// While a forecast is on its way the strip keeps its room, so that the items below do not jump.
void TWeatherStrip::LayoutWeatherCells(std::vector<TWeatherCell> cells, bool keepRoom) {
    cells_ = std::move(cells);
    for (std::size_t cell = 0; cell < pictures_.size(); ++cell) {
        TImageBtn& picture = *pictures_[cell];
        picture.setVisible(cell < cells_.size());
        if (cell >= cells_.size())
            continue;
        picture.SetEnableBmp(LoadPicture(cells_[cell].Picture));
        picture.setCursor(station_.WeatherUrl.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        SetHint(&picture, cells_[cell].Hint);
    }
    setFixedHeight(keepRoom || !cells_.empty() ? kOpenHeight : kFoldedHeight);
    update();
}

void TWeatherStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(UiFont(9, true));
    for (std::size_t cell = 1; cell < cells_.size(); ++cell) {
        const QRect picture = PictureRect(cell);
        painter.drawPixmap(picture.left() - 6, 23, LoadPicture("tenki_allow.bmp"));
        if (const QDate day = cells_[cell].LabelDay; day.isValid()) {
            painter.setPen(DayColor(day));
            painter.drawText(QRect(picture.left(), 0, picture.width(), picture.top()), Qt::AlignRight | Qt::AlignBottom,
                             QString::number(day.day()));
        }
    }
}

} // namespace norvel
