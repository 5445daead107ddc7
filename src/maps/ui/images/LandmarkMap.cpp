#include "maps/ui/images/LandmarkMap.h"

#include "controls/buttons/ImageBtn.h"
#include "maps/ui/images/FrameMapAPI.h"

#include <QBoxLayout>
#include <QFileInfo>

namespace norvel {
namespace {

constexpr int kButtonMargin = 6;
constexpr int kLargest = kMapSizeCount - 1;

} // namespace

TLandmarkMap::TLandmarkMap(const TFolders& folders, TServerSession& session, const TClock& clock, QWidget* parent)
    : TLandmarkMapPane(parent), folders_(folders), requests_(session, clock), frame_(new TFrameMapAPI) {
    frame_->setObjectName("FrameMapAPI1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(frame_);
    constexpr const char* kButtons[kMapSizeCount][3] = {{"btnSmall", "mapSmallArea", "詳細"},
                                                        {"btnMiddle", "mapMiddleArea", "中域"},
                                                        {"btnLarge", "mapLargeArea", "広域"}};
    for (int size = 0; size < kMapSizeCount; ++size) {
        const auto [name, pictures, hint] = kButtons[size];
        auto* button = new TImageBtn(pictures, hint, frame_);
        button->setObjectName(name);
        button->adjustSize();
        button->setCheckable(true);
        button->setAutoExclusive(true);
        scales_[size] = button;
        connect(button, &QAbstractButton::clicked, this,
                [this, size] { ShowMapScale(size, frame_->GetCenterPosition()); });
    }
    frame_->LoadMarkerBitmap("landmark.bmp");
    connect(frame_, &TFrameMapAPI::PositionDoubleClicked, this, [this](TLatLong position) {
        frame_->SetMarkerPosition(position);
        frame_->update();
        emit PositionPicked(position);
    });
    ResetMap();
}

void TLandmarkMap::ResetMap() {
    frame_->ResetMap();
    for (TImageBtn* button : scales_)
        button->hide();
}

void TLandmarkMap::ReleaseMap() {
    requests_.CancelAll();
    frame_->StopWaitAnimation();
    frame_->ReleaseMap();
    frame_->LoadMarkerBitmap("landmark.bmp");
    ResetMap();
}

bool TLandmarkMap::FilesExist() const {
    for (int size = 0; size < kMapSizeCount; ++size) {
        const TMapFile file =
            PositionMapFile(folders_, QString::number(position_.Latitude), QString::number(position_.Longitude), size);
        if (file.IsNull() || !QFileInfo::exists(file.Image) || !QFileInfo::exists(file.Extent))
            return false;
    }
    return true;
}

void TLandmarkMap::ShowPosition(TLatLong position) {
    position_ = position;
    frame_->SetMarkerPosition(position);
    requests_.CancelAll();
    if (FilesExist())
        return ShowMapScale(kLargest, position);
    frame_->StartWaitAnimation();
    for (TImageBtn* button : scales_)
        button->setEnabled(false);
    if (!requests_.RequestPositionMaps(QString::number(position.Latitude), QString::number(position.Longitude),
                                       [this] { MapsArrived(); }))
        frame_->StopWaitAnimation();
}

void TLandmarkMap::MapsArrived() {
    frame_->StopWaitAnimation();
    for (TImageBtn* button : scales_)
        button->setEnabled(true);
    if (FilesExist())
        ShowMapScale(kLargest, position_);
}

void TLandmarkMap::ShowMapScale(int size, std::optional<TLatLong> centre) {
    frame_->ResetMap();
    for (int index = kLargest; index >= 0; --index) {
        scales_[index]->show();
        scales_[index]->setChecked(index == size);
    }
    PlaceScaleButtons();
    const TMapFile file =
        PositionMapFile(folders_, QString::number(position_.Latitude), QString::number(position_.Longitude), size);
    frame_->LoadMapImage(file, centre, TFrameMapAPI::TNearEdge::ShowMiddle);
}

void TLandmarkMap::PlaceScaleButtons() {
    int top = kButtonMargin;
    for (int index = kLargest; index >= 0; --index) {
        TImageBtn* button = scales_[index];
        button->move(frame_->width() - button->width() - kButtonMargin, top);
        top += button->height() + 2;
    }
}

void TLandmarkMap::resizeEvent(QResizeEvent* event) {
    TLandmarkMapPane::resizeEvent(event);
    // The buttons keep to the top right corner of a map that the window has made smaller or larger.
    layout()->activate();
    PlaceScaleButtons();
}

} // namespace norvel
