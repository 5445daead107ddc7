#pragma once

#include "results/pane/Links.h"
#include "results/pane/MapCache.h"
#include "results/ui/ResultServices.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace norvel {

class TFlatStrBitBtn;
class TImageBtn;
class TWeatherStrip;

/// The column beside a route that shows one of its stations: name, date, weather and links.
/// Its items carry the names "StTimeTable", "Hotel" and so on.
class TSideBar : public QWidget {
    Q_OBJECT

public:
    explicit TSideBar(const TResultServices& services, QWidget* parent = nullptr);

    /// Takes the station rows of a new route and shows the last one.
    void SetRoute(QStringList townCodes, TStationInfoTable stations);
    /// Shows the station of a row; nothing happens when there is no such row.
    void ShowStationInSideBar(int row);
    /// Null while no station is shown.
    const TStationInfo* ShownStation() const;
    int CurrentTownIndex() const { return currentRow_; }

    /// For when a request made on StationMapsWanted has ended.
    void UpdateNorvelMapButton();

signals:
    /// Also the cue for the area match, with Code, Latitude and Longitude.
    void StationShown(const norvel::TStationInfo& station);
    /// The program is online and these maps are missing; their folder exists.
    void StationMapsWanted(const norvel::TStationInfo& station, const norvel::TStationMapFiles& files);
    /// Link code, week pattern, direction code and notation. The program is online.
    void StationTimetableRequested(const QStringList& parameters);
    void BusTimetableRequested(const QString& busKey);
    void OutsideMapRequested(const norvel::TOutsideMapLink& link);
    void OwnMapRequested(const norvel::TStationInfo& station, const norvel::TStationMapFiles& files);
    /// Answered by the pane.
    void PositionRequested(int leg);

private:
    using THandler = void (TSideBar::*)(const TStationInfo&);

    void ShowRow(int row, bool useSearchWeather);
    QWidget* CreateHeader();
    void CreateResultLinkMenu(QVBoxLayout& items);
    TFlatStrBitBtn* AddItem(QVBoxLayout& items, const QString& name, const QString& caption, int height,
                            THandler handler);
    void UpdateHeader(const TStationInfo& station);
    void UpdateItems(const TStationInfo& station);
    void UpdateMapButton();
    void UpdateWaitTimeButton(const TStationInfo& station);
    void UpdatePositionInfoButton(const TStationInfo& station);
    TDistribution Distribution() const;
    void OpenPage(const QString& address) const;

    void OpenStationTimetable(const TStationInfo& station);
    void OpenBusTimetable(const TStationInfo& station);
    void OpenExitInfo(const TStationInfo& station);
    void OpenGourmetLink(const TStationInfo& station);
    void OpenHotelLink(const TStationInfo& station);
    void OpenWebSearch(const TStationInfo& station);
    void OpenPositionInfo(const TStationInfo& station);
    void OpenOutsideMap(const TStationInfo& station);
    void OpenOwnMap(const TStationInfo& station);

    TResultServices services_;
    QStringList townCodes_;
    TStationInfoTable stations_;
    int currentRow_ = -1;

    TImageBtn* up_ = nullptr;
    TImageBtn* down_ = nullptr;
    QLabel* name_;
    QLabel* date_;
    TWeatherStrip* weather_;
    TFlatStrBitBtn* timetable_ = nullptr;
    TFlatStrBitBtn* bus_ = nullptr;
    TFlatStrBitBtn* exits_ = nullptr;
    TFlatStrBitBtn* gourmet_ = nullptr;
    TFlatStrBitBtn* hotel_ = nullptr;
    TFlatStrBitBtn* webSearch_ = nullptr;
    TFlatStrBitBtn* waitTime_ = nullptr;
    TFlatStrBitBtn* position_ = nullptr;
    TFlatStrBitBtn* outsideMap_ = nullptr;
    TFlatStrBitBtn* ownMap_ = nullptr;
    TImageBtn* positionPicture_ = nullptr;
    QLabel* thumbnail_ = nullptr;
};

} // namespace norvel
