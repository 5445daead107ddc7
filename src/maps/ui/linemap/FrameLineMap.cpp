#include "maps/ui/linemap/FrameLineMap.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/tables/PlaceTables.h"
#include "foundation/text/Numbers.h"
#include "maps/ui/linemap/AreaChooser.h"
#include "maps/ui/linemap/LinePicture.h"
#include "maps/ui/linemap/MapListPanel.h"
#include "maps/ui/linemap/MapToolPanel.h"
#include "maps/ui/linemap/StationMenu.h"
#include "server/net/ServerSession.h"
#include "stations/StationData.h"
#include "stations/ui/StationEdit.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSplitter>

namespace norvel {
namespace {

constexpr char kDefaultArea[] = "1";
constexpr int kViewMinWidth = 132;
constexpr int kRightTopMinHeight = 284;
constexpr int kStationListMinHeight = 70;

} // namespace

TFrameLineMap::TFrameLineMap(const TLineMapServices& services, QWidget* parent)
    : QWidget(parent), services_(services), picture_(new TLinePicture),
      tools_(new TMapToolPanel(services.Stations, *picture_)), chooser_(new TAreaChooser),
      lineList_(new TMapListPanel("路線", "lsbLineList")), stationList_(new TMapListPanel("駅", "lsbStationList")) {
    setObjectName("FrameLineMap1");
    picture_->setMinimumWidth(kViewMinWidth);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    SetBackColor(divider, kBorderColor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(picture_, 1);
    layout->addWidget(divider);
    layout->addWidget(NewRightColumn());

    ConnectPicture();
    ConnectLists();
    connect(chooser_, &TAreaChooser::AreaClicked, this, &TFrameLineMap::AreaButtonClick);
    connect(tools_, &TMapToolPanel::HomeClicked, this, &TFrameLineMap::GoHome);
    connect(tools_, &TMapToolPanel::ReloadWanted, this, [this] {
        if (LoadAreaPicture())
            picture_->ShowDefaultView(false);
    });
    connect(&tools_->SearchEdit(), &TStationEdit::Finished, this, [this] { GoToStation(tools_->SearchEdit().Code()); });
    connect(&tools_->SearchEdit(), &TStationEdit::CandidatesCancelled, &tools_->SearchEdit(), &QLineEdit::clear);
}

QWidget* TFrameLineMap::NewRightColumn() {
    auto* top = new QWidget;
    top->setObjectName("pnlRightTop");
    top->setMinimumHeight(kRightTopMinHeight);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(chooser_);
    layout->addWidget(lineList_, 1);
    stationList_->setMinimumHeight(kStationListMinHeight);

    auto* column = new QSplitter(Qt::Vertical);
    column->setObjectName("SplLineStation");
    column->setFixedWidth(chooser_->width());
    column->setChildrenCollapsible(false);
    column->setHandleWidth(7);
    column->addWidget(top);
    column->addWidget(stationList_);
    column->setSizes({kRightTopMinHeight + kStationListMinHeight, 2 * kStationListMinHeight});
    column->handle(1)->setToolTip("一覧のサイズを変更");
    return column;
}

void TFrameLineMap::ConnectPicture() {
    connect(picture_, &TLinePicture::StationDblClicked, this, &TFrameLineMap::StationDblClicked);
    connect(picture_, &TLinePicture::StationMenuRequested, this, &TFrameLineMap::PopUpStationMenu);
    connect(picture_, &TLinePicture::StationClicked, this,
            [this](const QString& code, const QString& areaKey, bool across) {
                if (areaKey.isEmpty())
                    return;
                if (across)
                    GoToStationInArea(areaKey, code);
                services_.RequestAreaMatch(code);
            });
}

void TFrameLineMap::ConnectLists() {
    connect(picture_, &TLinePicture::SelectionChanged, this, [this] {
        const TMapScene* scene = picture_->Scene();
        lineList_->Show(scene ? scene->Selection.Lines() : TMapList());
        stationList_->Show(scene ? scene->Selection.Stations() : TMapList());
    });
    const auto chooser = [this](void (TMapSelection::*select)(int)) {
        return [this, select](int row) {
            QString station;
            picture_->ChangeSelection([&](TMapSelection& selection) {
                (selection.*select)(row);
                station = selection.SelectedStationCode;
            });
            picture_->CenterOnStation(station);
        };
    };
    connect(lineList_, &TMapListPanel::RowChosen, this, chooser(&TMapSelection::SelectListedRoute));
    connect(stationList_, &TMapListPanel::RowChosen, this, chooser(&TMapSelection::SelectListedStation));
}

void TFrameLineMap::RestoreView() {
    const auto setting = [this](const char* key) { return ReadLineMapSetting(Folders(), key); };
    open_ = true;
    route_.reset();
    tools_->LoadScaleImage(ParseIntOr(setting("Magnification"), 0));
    LoadAreas(setting("Area"));
    const QString left = setting("Left");
    const QString top = setting("Top");
    if (LoadAreaPicture({ParseIntOr(left, 0), ParseIntOr(top, 0)}) && (left.isEmpty() || top.isEmpty()))
        picture_->ShowDefaultView(true);
}

TWriteResult TFrameLineMap::SaveView() const {
    if (!picture_->Scene())
        return {};
    TSettingValues values{{"Magnification", QString::number(Magnification())}, {"Area", areaKey_}};
    // A view that was never shown has no size yet from which to tell its corner.
    if (!picture_->testAttribute(Qt::WA_PendingResizeEvent)) {
        values.emplace_back("Left", QString::number(picture_->Offset().x()));
        values.emplace_back("Top", QString::number(picture_->Offset().y()));
    }
    return WriteLineMapSettings(Folders(), values);
}

bool TFrameLineMap::SetupRouteView(TRouteTrace route, int percent) {
    open_ = true;
    route_ = std::move(route);
    tools_->SearchEdit().clear();
    tools_->LoadScaleImage(percent);
    LoadAreas({});
    if (areaKey_.isEmpty()) {
        FreePicture();
        ShowError("検索された結果では路線図を表示することができません");
        return false;
    }
    if (LoadAreaPicture())
        ShowFirstRouteStation();
    return true;
}

void TFrameLineMap::FreePicture() {
    open_ = false;
    route_.reset();
    availableAreas_.clear();
    picture_->ClearPicture();
}

void TFrameLineMap::ReloadAfterDataUpdate() {
    if (!open_)
        return;
    const QScopedValueRollback quiet(quiet_, true);
    if (!picture_->Scene() && !route_)
        return RestoreView();
    const QPoint offset = picture_->Offset();
    LoadAreas(areaKey_);
    LoadAreaPicture(offset);
}

void TFrameLineMap::LoadAreas(const QString& wantedKey) {
    areas_ = LoadLineMapAreas(Folders());
    availableAreas_ = route_ ? RouteAreas() : areas_.GetKeys();
    chooser_->BuildAreaButtons(areas_, availableAreas_);
    const QString fallback = route_ ? availableAreas_.value(0) : areas_.HasKey(kDefaultArea) ? kDefaultArea : "";
    SelectArea(availableAreas_.contains(wantedKey) ? wantedKey : fallback);
    FillKindCombo();
    RefreshHomeButtons();
    setEnabled(!areaKey_.isEmpty());
}

QStringList TFrameLineMap::RouteAreas() const {
    QStringList keys;
    for (const QString& station : route_->Stations)
        keys << AreaOf(station);
    keys.removeDuplicates();
    keys.removeIf([this](const QString& key) { return !areas_.HasKey(key) || !QFileInfo(DataPath(key)).isFile(); });
    return keys;
}

void TFrameLineMap::SelectArea(const QString& key) {
    areaKey_ = key;
    chooser_->SelectAreaButton(key);
}

void TFrameLineMap::FillKindCombo() {
    const std::vector<TRouteKind> kinds = LoadRouteKinds(DataPath(areaKey_));
    tools_->FillKindCombo(kinds);
    if (const auto jr = std::ranges::find_if(kinds, &TRouteKind::IsJr); jr != kinds.end())
        jrMask_ = jr->Mask;
}

bool TFrameLineMap::LoadAreaPicture(QPoint offset) {
    std::optional<TAreaMap> area = areaKey_.isEmpty() ? std::nullopt : LoadDatFile(DataPath(areaKey_), areas_);
    if (!area) {
        picture_->ClearPicture();
        ShowError(areaKey_.isEmpty() ? "エリアリストが取得できませんでした" : "路線図を描画できませんでした");
        return false;
    }
    picture_->Setting(std::move(*area), {Magnification(), tools_->GetKindMaskValue(), jrMask_, route_}, offset);
    return true;
}

void TFrameLineMap::ShowFirstRouteStation() {
    const QStringList& stations = route_->Stations;
    const auto first = std::ranges::find(stations, areaKey_, [this](const QString& code) { return AreaOf(code); });
    if (!picture_->CenterOnStation(first == stations.end() ? QString() : *first))
        ShowError("指定された駅は路線図で表示できません。");
}

void TFrameLineMap::AreaButtonClick(const QString& key) {
    if (key == areaKey_)
        return;
    if (!availableAreas_.contains(key))
        return ShowError("指定したエリアには移動できません。");
    SelectArea(key);
    FillKindCombo();
    if (!LoadAreaPicture())
        return;
    if (route_)
        ShowFirstRouteStation();
    else
        picture_->ShowDefaultView(true);
}

bool TFrameLineMap::GoToStationInArea(const QString& key, const QString& code) {
    if (!availableAreas_.contains(key))
        return false;
    if (key != areaKey_) {
        SelectArea(key);
        LoadAreaPicture();
    }
    return picture_->CenterOnStation(code);
}

void TFrameLineMap::GoToStation(const QString& code) {
    if (const QString key = code.isEmpty() ? QString() : AreaOf(code); key.isEmpty())
        ShowError("指定した駅には移動できません。");
    else
        GoToStationInArea(key, code);
}

void TFrameLineMap::ListStationLines(const QString& code) {
    picture_->ChangeSelection([&](TMapSelection& selection) { selection.ListStationLines(code); });
}

void TFrameLineMap::RefreshHomeButtons() {
    for (int slot = 0; slot < kHomeCount; ++slot)
        tools_->SetHome(slot, HomeCaption(services_, slot),
                        availableAreas_.contains(ReadHomeSlot(Folders(), slot).AreaKey));
}

void TFrameLineMap::GoHome(int slot) {
    const THomeSlot home = ReadHomeSlot(Folders(), slot);
    if (home.IsEmpty())
        return ShowError("ホームが登録されていません。");
    if (!availableAreas_.contains(home.AreaKey))
        ShowError("エリアに無い駅には移動できません。");
    if (home.StationCode.isEmpty() || !GoToStationInArea(home.AreaKey, home.StationCode))
        ShowError("ホームに移動できませんでした。");
}

void TFrameLineMap::PopUpStationMenu(const QString& code, QPoint screenPosition) {
    if (services_.IsSearchBusy())
        return;
    auto* menu = new TStationMenu(services_, code, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &TStationMenu::HomeChosen, this, [this, code](int slot) {
        TellWriteFailure(WriteHomeSlot(Folders(), slot, {areaKey_, code}));
        RefreshHomeButtons();
    });
    menu->popup(screenPosition);
}

// The other frame may have changed the homes meanwhile.
bool TFrameLineMap::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && open_)
        RefreshHomeButtons();
    return QWidget::event(event);
}

int TFrameLineMap::Magnification() const {
    return tools_->Magnification();
}

const TFolders& TFrameLineMap::Folders() const {
    return services_.Session.Folders();
}

QString TFrameLineMap::DataPath(const QString& areaKey) const {
    return Folders().InUserData(GetMapAreaFileName(services_.Stations.Database(), areaKey));
}

QString TFrameLineMap::AreaOf(const QString& station) const {
    return GetStationMapArea(services_.Stations.Database(), station);
}

void TFrameLineMap::ShowError(const QString& text) const {
    if (!quiet_)
        ShowMessageDlg(text, TMsgType::Error);
}

} // namespace norvel
