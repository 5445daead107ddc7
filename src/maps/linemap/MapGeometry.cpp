#include "maps/linemap/MapGeometry.h"

#include "platform/Codec.h"

#include <cmath>

namespace norvel {
namespace {

constexpr int kMargin = 150;
constexpr QPoint kOrigin(kMargin, kMargin);
constexpr int kExtraUnits = 50;
constexpr int kLineUnits = 4;

/// Halves go to the even neighbour.
int Round(double value) {
    return int(std::lrint(value));
}

bool IsWithin(QPointF point, const QLineF& segment, double distance) {
    const QPointF along = segment.p2() - segment.p1();
    const double square = QPointF::dotProduct(along, along);
    const double part = square > 0 ? QPointF::dotProduct(point - segment.p1(), along) / square : 0;
    const QPointF away = point - segment.pointAt(std::clamp(part, 0.0, 1.0));
    return QPointF::dotProduct(away, away) <= distance * distance;
}

} // namespace

int CalcLabelFontSize(QSize box, const QString& caption) {
    if (caption.isEmpty())
        return 0;
    const double perCharacter = (box.width() - 2) / (Cp932Length(caption) / 2.0);
    return std::max(1, int(0.95 * std::min<double>(perCharacter, box.height() - 2)));
}

TMapGeometry::TMapGeometry(const TAreaMap& area, int percent, bool zoomed) : scale_(percent / 100.0) {
    const QRect& extent = area.Extent;
    pictureSize_ = {Scaled(extent.x()) + Scaled(extent.width() + kExtraUnits) + 2 * kMargin,
                    Scaled(extent.y()) + Scaled(extent.height() + kExtraUnits * (zoomed ? 2 : 1)) + 2 * kMargin};
    defaultCenter_ = ToPicture(area.DefaultCenter);
    for (const TMapStation& station : area.Stations()) {
        const QPoint corner = ToPicture(station.Box.topLeft());
        const QSize size(Scaled(station.Box.width()), Scaled(station.Box.height()));
        labels_.emplace_back(QPoint(std::min(corner.x(), pictureSize_.width() - size.width()),
                                    std::min(corner.y(), pictureSize_.height() - size.height())),
                             size);
    }
    for (const TMapRoute& route : area.Routes())
        routes_.push_back(Trace(route));
}

TMapGeometry::TLineRgn TMapGeometry::Trace(const TMapRoute& route) const {
    TLineRgn region;
    const int reach = Thickness();
    for (QPolygon points : route.Pieces) {
        for (QPoint& point : points)
            point = QPoint(int(std::floor(point.x() * scale_)), int(std::floor(point.y() * scale_))) + kOrigin;
        for (int index = 1; index < points.size(); ++index) {
            if (points[index - 1] != points[index])
                region.Segments.emplace_back(points[index - 1], points[index]);
        }
        region.Bounds |= points.boundingRect().adjusted(-reach, -reach, reach, reach);
    }
    return region;
}

int TMapGeometry::Scaled(int length) const {
    return Round(length * scale_);
}

int TMapGeometry::Thickness() const {
    return std::max(1, Scaled(kLineUnits));
}

QPoint TMapGeometry::ToPicture(QPoint data) const {
    return QPoint(Scaled(data.x()), Scaled(data.y())) + kOrigin;
}

QPoint TMapGeometry::SamePlace(const TMapGeometry& other, QPoint point) const {
    point -= kOrigin;
    return ToPicture({Round(point.x() / other.scale_), Round(point.y() / other.scale_)});
}

int TMapGeometry::FindStationAt(QPoint point) const {
    const auto found = std::ranges::find_if(labels_, [&](const QRect& box) { return box.contains(point); });
    return found == labels_.end() ? -1 : int(found - labels_.begin());
}

int TMapGeometry::FindRouteAt(QPoint point) const {
    const double reach = (Thickness() + 1) / 2.0;
    const auto isHit = [&](const QLine& segment) { return IsWithin(point, segment, reach); };
    for (int index = int(routes_.size()) - 1; index >= 0; --index) {
        if (routes_[index].Bounds.contains(point) && std::ranges::any_of(routes_[index].Segments, isHit))
            return index;
    }
    return -1;
}

} // namespace norvel
