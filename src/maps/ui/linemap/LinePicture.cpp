#include "maps/ui/linemap/LinePicture.h"

#include "controls/Pictures.h"
#include "maps/ui/linemap/MapHint.h"

#include <QMouseEvent>
#include <QPainter>

namespace norvel {
namespace {

constexpr int kDragThreshold = 5;

int Reach(QPoint distance) {
    return std::max(std::abs(distance.x()), std::abs(distance.y()));
}

} // namespace

TLinePicture::TLinePicture(QWidget* parent) : QWidget(parent), hint_(new TMapHint(this)) {
    setObjectName("scbLine");
    setAccessibleName("路線図");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    const QPixmap pointing = LoadPicture("LineMap_default.cur");
    const QPixmap holding = LoadPicture("LineMap_hold.cur");
    if (!pointing.isNull() && !holding.isNull()) {
        mapCursor_ = QCursor(pointing);
        holdCursor_ = QCursor(holding);
    }
}

void TLinePicture::Setting(TAreaMap area, const TMapSetting& setting, QPoint offset) {
    ClearPicture();
    scene_ = std::make_unique<TMapScene>(std::move(area), setting);
    startOffset_ = offset;
    emit SelectionChanged();
}

void TLinePicture::ClearPicture() {
    ClearHighlight();
    scene_.reset();
    tiles_.Clear();
    centre_.reset();
    press_.reset();
    ShowCursor(false);
    update();
    emit SelectionChanged();
}

void TLinePicture::ChangeSelection(const std::function<void(TMapSelection&)>& change) {
    if (!scene_)
        return;
    change(scene_->Selection);
    tiles_.Clear();
    update();
    emit SelectionChanged();
}

QPoint TLinePicture::Offset() const {
    if (!scene_)
        return {};
    const QPoint wanted = centre_ ? ViewMiddle() - *centre_ : startOffset_;
    const QSize lowest = size() - scene_->Geometry.PictureSize();
    return {std::min(std::max(wanted.x(), lowest.width()), 0), std::min(std::max(wanted.y(), lowest.height()), 0)};
}

bool TLinePicture::CenterOnStation(const QString& code) {
    const int station = scene_ ? scene_->Area.StationIndex(code) : -1;
    if (station < 0) {
        ShowDefaultView(false);
        return false;
    }
    const QRect box = scene_->Geometry.LabelBox(station);
    CenterOnPoint(box.topLeft() + QPoint(box.width() / 2, box.height() / 2));
    ChangeSelection([&](TMapSelection& selection) { selection.SelectedStationCode = code; });
    return true;
}

void TLinePicture::CenterOnPoint(QPoint point) {
    centre_ = point;
    ClearHighlight();
    update();
}

void TLinePicture::ShowDefaultView(bool selectDefaultStation) {
    if (!scene_)
        return;
    CenterOnPoint(scene_->Geometry.DefaultCenter());
    if (selectDefaultStation)
        ChangeSelection([&](TMapSelection& selection) { selection.SelectedStationCode = scene_->Area.DefaultStation; });
}

void TLinePicture::SetScale(int percent) {
    if (!scene_)
        return;
    TMapGeometry zoomed(scene_->Area, percent, true);
    CenterOnPoint(zoomed.SamePlace(scene_->Geometry, ViewMiddle() - Offset()));
    scene_->Geometry = std::move(zoomed);
    tiles_.Clear();
}

void TLinePicture::ScrollBy(QPoint distance) {
    CenterOnPoint(ViewMiddle() - Offset() + distance);
}

void TLinePicture::ClearHighlight() {
    if (hoverStation_ >= 0 || hoverRoute_ >= 0)
        update();
    hoverStation_ = hoverRoute_ = -1;
    hint_->hide();
}

void TLinePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!scene_)
        return painter.fillRect(rect(), Qt::white);
    const QRect view(-Offset(), size());
    painter.translate(Offset());
    tiles_.Paint(painter, *scene_, view);
    scene_->DrawHover(painter, view, hoverStation_, hoverRoute_);
    scene_->DrawDisruptionIcons(painter);
}

const TMapStation* TLinePicture::StationAt(QPoint viewPoint) const {
    const int station = scene_ ? scene_->Geometry.FindStationAt(viewPoint - Offset()) : -1;
    return station < 0 ? nullptr : &scene_->Area.Stations()[station];
}

void TLinePicture::mousePressEvent(QMouseEvent* event) {
    if (!scene_ || event->button() != Qt::LeftButton)
        return;
    const bool onGround = !StationAt(event->pos()) && scene_->Geometry.FindRouteAt(event->pos() - Offset()) < 0;
    press_ = {event->pos(), Offset(), onGround};
    ShowCursor(onGround);
}

void TLinePicture::mouseMoveEvent(QMouseEvent* event) {
    if (press_)
        Drag(event->pos());
    else if (scene_)
        Hover(event->pos());
}

void TLinePicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && press_) {
        const TPress press = *std::exchange(press_, std::nullopt);
        ShowCursor(false);
        if (Reach(Offset() - press.Offset) < kDragThreshold && Reach(event->pos() - press.Mouse) <= kDragThreshold)
            ClickAt(event->pos());
    } else if (event->button() == Qt::RightButton && !press_ && rect().contains(event->pos())) {
        if (const TMapStation* station = StationAt(event->pos())) {
            hint_->hide();
            emit StationMenuRequested(QString(station->Code), event->globalPosition().toPoint());
        }
    }
}

void TLinePicture::mouseDoubleClickEvent(QMouseEvent* event) {
    const TMapStation* station = StationAt(event->pos());
    if (station && event->button() == Qt::LeftButton)
        emit StationDblClicked(QString(station->Code));
    else
        mousePressEvent(event);
}

void TLinePicture::leaveEvent(QEvent*) {
    ClearHighlight();
}

void TLinePicture::Hover(QPoint viewPoint) {
    const int station = scene_->Geometry.FindStationAt(viewPoint - Offset());
    const int route = station < 0 ? scene_->Geometry.FindRouteAt(viewPoint - Offset()) : -1;
    if (station != hoverStation_ || route != hoverRoute_)
        update();
    hoverStation_ = station;
    hoverRoute_ = route;
    if (station >= 0)
        hint_->ShowAt(viewPoint, scene_->Area.Stations()[station].Caption, scene_->Area.Stations()[station].RouteNames);
    else if (route >= 0)
        hint_->ShowAt(viewPoint, {}, {scene_->Area.Routes()[route].RouteName});
    else
        hint_->hide();
}

void TLinePicture::Drag(QPoint viewPoint) {
    const QPoint moved = viewPoint - press_->Mouse;
    press_->Holding |= Reach(moved) > kDragThreshold;
    if (!press_->Holding)
        return;
    ShowCursor(true);
    CenterOnPoint(ViewMiddle() - press_->Offset - moved);
}

void TLinePicture::ClickAt(QPoint viewPoint) {
    if (const TMapStation* found = StationAt(viewPoint)) {
        const TMapStation station = *found; // a receiver may open another area
        if (!station.Across && station.Code == scene_->Selection.SelectedStationCode)
            return ChangeSelection([&](TMapSelection& selection) { selection.ListStationLines(station.Code); });
        if (!station.Across)
            ChangeSelection([&](TMapSelection& selection) { selection.SelectStation(station); });
        emit StationClicked(station.Code, station.AreaKey, station.Across);
    } else if (const int route = scene_->Geometry.FindRouteAt(viewPoint - Offset()); route >= 0) {
        ChangeSelection([&](TMapSelection& selection) { selection.SelectRouteOnMap(scene_->Area.Routes()[route]); });
    } else {
        ChangeSelection(&TMapSelection::ClearSelection);
    }
}

void TLinePicture::ShowCursor(bool holding) {
    setCursor(holding ? holdCursor_ : mapCursor_);
}

} // namespace norvel
