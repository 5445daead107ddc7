#include "maps/ui/images/FrameMapAPI.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace norvel {
namespace {

constexpr int kWaitFrameCount = 12;
constexpr int kWaitFrameMs = 100;
/// An overshoot of this many pixels at the top or left is put down to rounding.
constexpr int kEdgeTolerance = 3;
constexpr double kFarthestPixel = 1e6;

int ToInt(double pixel) {
    return int(std::clamp(pixel, -kFarthestPixel, kFarthestPixel));
}

} // namespace

TFrameMapAPI::TFrameMapAPI(QWidget* parent) : QWidget(parent), animation_(new QLabel(this)) {
    animation_->setObjectName("imgAnimation");
    animation_->hide();
    waitTimer_.setInterval(kWaitFrameMs);
    connect(&waitTimer_, &QTimer::timeout, this, &TFrameMapAPI::ShowNextWaitFrame);
}

void TFrameMapAPI::ResetMap() {
    map_ = {};
    extent_.reset();
    origin_ = {};
    draggable_ = false;
    dragPoint_.reset();
    unsetCursor();
    update();
}

void TFrameMapAPI::ReleaseMap() {
    ResetMap();
    marker_ = {};
    markerPosition_.reset();
}

bool TFrameMapAPI::LoadMapImage(const TMapFile& file, std::optional<TLatLong> place, TNearEdge nearEdge) {
    const QImage image(file.Image);
    if (image.isNull())
        return false;
    ResetMap();
    map_ = QPixmap::fromImage(image);
    if (IsPlaceMap(file.Image))
        return true;

    draggable_ = true;
    setCursor(Qt::OpenHandCursor);
    extent_ = ReadMapExtent(file.Extent);
    if (extent_) {
        const TLatLong shown = CenterOn(place.value_or(extent_->Middle()), nearEdge);
        markerPosition_ = markerPosition_.value_or(shown);
    }
    return true;
}

TLatLong TFrameMapAPI::CenterOn(TLatLong place, TNearEdge nearEdge) {
    const QPoint wanted = OriginAround(place);
    origin_ = KeptInside(wanted);
    const auto fits = [](int moved) { return moved >= 0 && moved <= kEdgeTolerance; };
    if (nearEdge == TNearEdge::StopAtEdge || (fits(origin_.x() - wanted.x()) && fits(origin_.y() - wanted.y())))
        return place;
    origin_ = OriginAround(extent_->Middle());
    return extent_->Middle();
}

QPoint TFrameMapAPI::OriginAround(TLatLong place) const {
    const QPointF pixel = extent_->ToPixel(place, map_.size());
    return {ToInt(std::floor(pixel.x())) - width() / 2, ToInt(std::floor(pixel.y())) - height() / 2};
}

QPoint TFrameMapAPI::KeptInside(QPoint origin) const {
    return {std::min(std::max(origin.x(), 0), map_.width() - width()),
            std::min(std::max(origin.y(), 0), map_.height() - height())};
}

std::optional<TLatLong> TFrameMapAPI::PixelToPosition(QPoint pixel) const {
    return extent_ ? std::optional(extent_->ToPosition(pixel + origin_, map_.size())) : std::nullopt;
}

std::optional<TLatLong> TFrameMapAPI::GetCenterPosition() const {
    return PixelToPosition({width() / 2, height() / 2});
}

void TFrameMapAPI::LoadMarkerBitmap(const QString& name) {
    marker_ = LoadPicture(name);
    SetMarkerPosition(std::nullopt);
}

void TFrameMapAPI::SetMarkerPosition(std::optional<TLatLong> position) {
    markerPosition_ = position;
    update();
}

void TFrameMapAPI::DrawMarkerAtPixel(QPoint pixel) {
    if (extent_)
        SetMarkerPosition(PixelToPosition(pixel));
}

void TFrameMapAPI::CopyViewToClipboard() const {
    if (IsLoaded())
        QGuiApplication::clipboard()->setImage(map_.copy(QRect(origin_, size())).toImage());
}

void TFrameMapAPI::StartWaitAnimation() {
    dragPoint_.reset();
    animation_->hide();
    waitTimer_.start();
    update();
}

void TFrameMapAPI::StopWaitAnimation() {
    waitTimer_.stop();
    animation_->hide();
    update();
}

void TFrameMapAPI::ShowNextWaitFrame() {
    waitFrame_ = waitFrame_ % kWaitFrameCount + 1;
    const QPixmap picture = LoadPicture(QString("wait_%1.bmp").arg(waitFrame_));
    if (picture.isNull())
        return;
    animation_->setPixmap(picture);
    animation_->resize(PictureSize(picture));
    animation_->move(rect().center() - animation_->rect().center());
    animation_->show();
}

void TFrameMapAPI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!IsLoaded()) {
        painter.setPen(kMutedTextColor);
        if (!waitTimer_.isActive())
            painter.drawText(rect(), Qt::AlignCenter, "ここに地図が表示されます");
        return;
    }
    painter.drawPixmap(-origin_, map_);
    if (!extent_ || !markerPosition_)
        return;
    const QPointF pixel = extent_->ToPixel(*markerPosition_, map_.size());
    const QSize marker = PictureSize(marker_);
    painter.drawPixmap(ToInt(std::nearbyint(pixel.x())) - marker.width() / 2 - origin_.x(),
                       ToInt(std::nearbyint(pixel.y())) - marker.height() / 2 - origin_.y(), marker_);
}

void TFrameMapAPI::mousePressEvent(QMouseEvent* event) {
    if (draggable_ && !waitTimer_.isActive())
        dragPoint_ = event->pos();
}

void TFrameMapAPI::mouseMoveEvent(QMouseEvent* event) {
    if (!dragPoint_)
        return;
    origin_ = KeptInside(origin_ + *dragPoint_ - event->pos());
    dragPoint_ = event->pos();
    update();
}

void TFrameMapAPI::mouseReleaseEvent(QMouseEvent*) {
    dragPoint_.reset();
}

void TFrameMapAPI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (extent_ && !waitTimer_.isActive() && event->button() == Qt::LeftButton)
        emit PositionDoubleClicked(*PixelToPosition(event->pos()));
}

} // namespace norvel
