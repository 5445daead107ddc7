#include "results/ui/SideBar.h"

#include "controls/Theme.h"
#include "controls/buttons/FlatBitBtn.h"
#include "controls/buttons/ImageBtn.h"
#include "foundation/model/RouteRoutines.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/text/CommaText.h"
#include "platform/Opener.h"
#include "results/route/RouteTexts.h"
#include "results/ui/WeatherStrip.h"
#include "server/run/OnlineMode.h"
#include "stations/StationData.h"

#include <QBoxLayout>
#include <QImageReader>
#include <QLabel>

namespace norvel {
namespace {

constexpr int kWidth = 120;
constexpr int kBaseHeight = 465;
constexpr int kItemWidth = 100;
constexpr int kItemHeight = 20;
constexpr int kTwoLineHeight = 35;
constexpr int kNameIndent = 5;
constexpr QRect kThumbnailRect(57, 18, 40, 29);

constexpr QColor kGroundColor(176, 201, 255);
constexpr QColor kNameColor(102, 102, 136);
constexpr QColor kOffColor(242, 242, 237);
constexpr QColor kOffTextColor(191, 191, 191);

void SetItemLook(TFlatStrBitBtn& item, bool on) {
    item.SetColor(on ? kAccentColor : kOffColor);
    item.SetFontColor(on ? Qt::white : kOffTextColor);
}

void EnableItem(TFlatStrBitBtn& item, bool enabled) {
    item.setEnabled(enabled);
    SetItemLook(item, enabled);
}

QLabel* NewHeading(const QString& name, int height, int indent, int pixelSize, const QColor& color) {
    QLabel* label = NewPlainLabel({});
    label->setObjectName(name);
    label->setFixedHeight(height);
    label->setIndent(indent);
    label->setFont(UiFont(pixelSize, true));
    SetTextColor(label, color);
    return label;
}

/// "5/15 Fri".
QString DateText(const TOptional<TDate>& date) {
    const QDate day = ToQDate(date);
    return day.isValid() ? date->Month + '/' + date->Day + ' ' + QLocale::c().toString(day, "ddd") : QString();
}

QPixmap LoadThumbnail(const QString& path, qreal pixelRatio) {
    QImageReader reader(path);
    reader.setScaledSize(kThumbnailRect.size() * pixelRatio);
    QPixmap thumbnail = QPixmap::fromImageReader(&reader);
    thumbnail.setDevicePixelRatio(pixelRatio);
    return thumbnail;
}

} // namespace

TSideBar::TSideBar(const TResultServices& services, QWidget* parent)
    : QWidget(parent), services_(services), name_(NewHeading("StName", 20, kNameIndent, 13, kNameColor)),
      date_(NewHeading("Date", 15, 10, 11, Qt::white)), weather_(new TWeatherStrip(services)) {
    setObjectName("pnlSideBar");
    setFixedWidth(kWidth);
    setMinimumHeight(kBaseHeight);
    setBackgroundRole(QPalette::Window);
    SetBackColor(this, kGroundColor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    for (QWidget* part : std::initializer_list<QWidget*>{CreateHeader(), name_, date_, weather_})
        column->addWidget(part);
    auto* items = new QVBoxLayout;
    items->setContentsMargins(10, 5, 10, 5);
    items->setSpacing(5);
    column->addLayout(items);
    column->addStretch();
    CreateResultLinkMenu(*items);

    SetRoute({}, {});
    connect(&services.Settings, &TSettingsStore::Changed, this, &TSideBar::UpdateMapButton);
}

QWidget* TSideBar::CreateHeader() {
    auto* header = new QWidget;
    header->setFixedHeight(30);
    SetBackColor(header, kAccentColor);
    const auto addButton = [&](const char* name, const char* picture, const char* hint, int left, int step) {
        auto* button = new TImageBtn(picture, hint, header);
        button->setObjectName(name);
        button->setGeometry(left, 7, 28, 17);
        connect(button, &QAbstractButton::clicked, this, [this, step] { ShowStationInSideBar(currentRow_ + step); });
        return button;
    };
    up_ = addButton("TownUpBtn", "town_up", "上の駅", 40, -1);
    down_ = addButton("TownDownBtn", "town_down", "下の駅", 77, +1);
    return header;
}

void TSideBar::CreateResultLinkMenu(QVBoxLayout& items) {
    timetable_ = AddItem(items, "StTimeTable", "駅の時刻表", kItemHeight, &TSideBar::OpenStationTimetable);
    bus_ = AddItem(items, "BusTimeTable", "バスの時刻表", kItemHeight, &TSideBar::OpenBusTimetable);
    exits_ = AddItem(items, "ExitInfo", "出口情報", kItemHeight, &TSideBar::OpenExitInfo);
    gourmet_ = AddItem(items, "GooGourmet", "gooグルメ", kItemHeight, &TSideBar::OpenGourmetLink);
    hotel_ = AddItem(items, "Hotel", "宿泊予約", kItemHeight, &TSideBar::OpenHotelLink);
    webSearch_ = AddItem(items, "WebSearch", "Ｗｅｂ検索", kItemHeight, &TSideBar::OpenWebSearch);
    waitTime_ = AddItem(items, "WaitTime", {}, kTwoLineHeight, nullptr);
    position_ = AddItem(items, "PositionInfo", "乗車位置", 75, &TSideBar::OpenPositionInfo);
    outsideMap_ = AddItem(items, "Map", "地図（連携）", kItemHeight, &TSideBar::OpenOutsideMap);
    ownMap_ = AddItem(items, "norvelMap", "Norvel地図", 50, &TSideBar::OpenOwnMap);

    waitTime_->setEnabled(false);
    SetItemLook(*waitTime_, true);

    positionPicture_ = new TImageBtn("positionDetail", "乗車位置", position_);
    positionPicture_->setObjectName("PositionInfoImg");
    positionPicture_->setGeometry(83, 58, 15, 15);
    positionPicture_->setFocusPolicy(Qt::NoFocus);
    connect(positionPicture_, &QAbstractButton::clicked, position_, &QAbstractButton::click);

    thumbnail_ = new QLabel(ownMap_);
    thumbnail_->setObjectName("norvelMapImg");
    thumbnail_->setGeometry(kThumbnailRect);
    thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TFlatStrBitBtn* TSideBar::AddItem(QVBoxLayout& items, const QString& name, const QString& caption, int height,
                                  THandler handler) {
    auto* item = new TFlatStrBitBtn;
    item->setObjectName(name);
    item->setText(caption);
    item->setFont(UiFont());
    item->setFixedSize(kItemWidth, height);
    item->setCursor(Qt::PointingHandCursor);
    item->SetCenter(false);
    item->SetShadow(true);
    item->SetMouseEnterShadow(false);
    items.addWidget(item);
    if (handler) {
        connect(item, &QAbstractButton::clicked, this, [this, handler] {
            // A copy: the handler may open a window, under which another route can arrive.
            if (const TStationInfo* station = ShownStation())
                (this->*handler)(TStationInfo(*station));
        });
    }
    return item;
}

void TSideBar::SetRoute(QStringList townCodes, TStationInfoTable stations) {
    townCodes_ = std::move(townCodes);
    stations_ = std::move(stations);
    ShowRow(static_cast<int>(townCodes_.size()) - 1, true);
}

void TSideBar::ShowStationInSideBar(int row) {
    if (row >= 0 && row < townCodes_.size())
        ShowRow(row, false);
}

const TStationInfo* TSideBar::ShownStation() const {
    const auto found = stations_.constFind(townCodes_.value(currentRow_));
    return found == stations_.cend() || found->Code.isEmpty() ? nullptr : &*found;
}

void TSideBar::ShowRow(int row, bool useSearchWeather) {
    currentRow_ = row;
    if (ShownStation())
        CompleteStationInfo(services_.Stations.Database(), services_.Session.Endpoints(), Distribution(),
                            stations_[townCodes_[row]]);
    const TStationInfo station = ShownStation() ? *ShownStation() : TStationInfo();
    UpdateHeader(station);
    weather_->ShowWeather(station, useSearchWeather);
    UpdateItems(station);
    if (station.Code.isEmpty())
        return;

    const TFolders& folders = services_.Settings.Folders();
    const TStationMapFiles files = StationMapFiles(folders, station);
    if (MakePrivateFolder(MapCacheFolder(folders)) && files.NeedsFetching() && services_.Online.GetOnline())
        emit StationMapsWanted(station, files);
    emit StationShown(station);
}

void TSideBar::UpdateHeader(const TStationInfo& station) {
    up_->setEnabled(currentRow_ > 0);
    down_->setEnabled(currentRow_ < townCodes_.size() - 1);
    name_->setText(name_->fontMetrics().elidedText(station.Name, Qt::ElideRight, kWidth - kNameIndent));
    name_->setToolTip(PlainToolTip(station.Name));
    date_->setText(DateText(station.Date));
}

void TSideBar::UpdateItems(const TStationInfo& station) {
    const bool isStation = !station.Code.isEmpty() && !station.IsPlace();
    EnableItem(*timetable_, isStation && !station.TimetableKey.isEmpty());
    EnableItem(*bus_, isStation && !station.BusKey.isEmpty());
    EnableItem(*exits_, isStation && !(station.ExitFromKey.isEmpty() && station.ExitToKey.isEmpty()));
    EnableItem(*gourmet_, isStation && !station.SpotCode.isEmpty());
    EnableItem(*hotel_, isStation);
    EnableItem(*webSearch_, !station.Code.isEmpty());
    UpdateWaitTimeButton(station);
    UpdatePositionInfoButton(station);
    UpdateMapButton();
    UpdateNorvelMapButton();
}

void TSideBar::UpdateWaitTimeButton(const TStationInfo& station) {
    const QStringList lines = station.TransferText.split(' ', Qt::SkipEmptyParts);
    waitTime_->SetLines(lines);
    waitTime_->setFixedHeight(lines.size() > 1 ? kTwoLineHeight : kItemHeight);
    waitTime_->setVisible(!lines.isEmpty());
}

void TSideBar::UpdatePositionInfoButton(const TStationInfo& station) {
    const bool known = station.PositionLeg && !station.IsPlace();
    QStringList lines{position_->text()};
    if (known)
        lines << station.PositionText.split("\r\n", Qt::SkipEmptyParts);
    position_->SetLines(lines);
    EnableItem(*position_, known);
}

void TSideBar::UpdateMapButton() {
    const TStationInfo* station = ShownStation();
    EnableItem(*outsideMap_, station && CanShowMapForSelection(station->Code, services_.Settings.Get().CMap));
}

void TSideBar::UpdateNorvelMapButton() {
    const TStationInfo* station = ShownStation();
    const TStationMapFiles files =
        station ? StationMapFiles(services_.Settings.Folders(), *station) : TStationMapFiles();
    const bool ready = files.IsReady();
    EnableItem(*ownMap_, ready);
    thumbnail_->setPixmap(ready ? LoadThumbnail(files.Images.first(), devicePixelRatioF()) : QPixmap());
}

TDistribution TSideBar::Distribution() const {
    return {services_.Session.Oem(), services_.Session.Media()};
}

void TSideBar::OpenPage(const QString& address) const {
    if (!address.isEmpty())
        services_.Opener.OpenWebAddress(address);
}

void TSideBar::OpenStationTimetable(const TStationInfo& station) {
    if (services_.Online.EnsureOnline())
        emit StationTimetableRequested(SplitCommaText(station.TimetableKey)
                                       << QString::number(services_.Settings.Get().Notation));
}

void TSideBar::OpenBusTimetable(const TStationInfo& station) {
    emit BusTimetableRequested(station.BusKey);
}

void TSideBar::OpenExitInfo(const TStationInfo& station) {
    OpenPage(ExitInfoUrl(services_.Stations.Database(), services_.Session.Endpoints(), station, Distribution()));
}

void TSideBar::OpenGourmetLink(const TStationInfo& station) {
    OpenPage(GourmetUrl(services_.Stations.Database(), services_.Session.Endpoints(), station, Distribution()));
}

void TSideBar::OpenHotelLink(const TStationInfo& station) {
    OpenPage(HotelUrl(services_.Stations.Database(), services_.Session.Endpoints(), station, Distribution()));
}

void TSideBar::OpenWebSearch(const TStationInfo& station) {
    OpenPage(services_.Session.Endpoints().PageUrl("websearch.cgi") + '?' + WebSearchQuery(station));
}

void TSideBar::OpenPositionInfo(const TStationInfo& station) {
    if (station.PositionLeg)
        emit PositionRequested(*station.PositionLeg);
}

void TSideBar::OpenOutsideMap(const TStationInfo& station) {
    emit OutsideMapRequested(OutsideMapLink(station, Distribution()));
}

void TSideBar::OpenOwnMap(const TStationInfo& station) {
    emit OwnMapRequested(station, StationMapFiles(services_.Settings.Folders(), station));
}

} // namespace norvel
