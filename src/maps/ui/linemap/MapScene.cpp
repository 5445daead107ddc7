#include "maps/ui/linemap/MapScene.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"

#include <QPainter>

#include <cmath>

namespace norvel {
namespace {

constexpr QColor kBlack(0, 0, 0);
constexpr QColor kWhite(255, 255, 255);
constexpr QColor kGreyRoute(0xEE, 0xEE, 0xEE);
constexpr QColor kGreyDash(0xB4, 0xB4, 0xB4);
constexpr QColor kRouteYellow(0xFF, 0xFF, 0x00);
constexpr QColor kRouteEdge(0xE0, 0xA8, 0x00);
constexpr QColor kHoverFill(0xCC, 0xCC, 0xEE);
constexpr QColor kHoverText(0x03, 0x03, 0xFE);
constexpr QColor kLitFill(0xFC, 0x6E, 0x3C);
constexpr QColor kSelectedFill(0x4A, 0x7F, 0xD2);

constexpr double kCornerRadius = 2.5;
constexpr int kDashUnits = 10;
constexpr int kIconUnits = 16;
constexpr int kIconOverlapUnits = 5;
/// How far a label's dot, halo or outline may reach beyond its box.
constexpr int kLabelOverhang = 12;

QPoint Middle(const QRect& box) {
    return box.topLeft() + QPoint(box.width() / 2, box.height() / 2);
}

QPen RoundPen(const QColor& color, double width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Stroke(QPainter& painter, const std::vector<QLine>& segments, const QPen& pen) {
    painter.setPen(pen);
    for (const QLine& segment : segments)
        painter.drawLine(segment);
}

} // namespace

struct TMapScene::TLabelLook {
    QColor Fill;
    QColor Text;
};

TMapScene::TMapScene(TAreaMap area, const TMapSetting& setting)
    : Area(std::move(area)), Geometry(Area, setting.Percent), Selection(Area, setting.KindMask),
      jrMask_(setting.JRMask) {
    if (!setting.Route)
        return;
    Selection.GreyAllRoutes();
    for (const QString& code : setting.Route->Stations)
        routeStations_ << Area.StationIndex(code);
    for (const QString& code : setting.Route->Disruptions)
        disruptedStations_ << Area.StationIndex(code);
    routeStations_.removeAll(-1);
    disruptedStations_.remove(-1);
}

void TMapScene::Draw(QPainter& painter, const QRect& part) const {
    painter.setRenderHint(QPainter::Antialiasing);
    DrawRoutes(painter, part, false);
    DrawRoutePath(painter);
    DrawRoutes(painter, part, true);
    const QRect reach = part.adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang, kLabelOverhang);
    for (int station = 0; station < std::ssize(Area.Stations()); ++station) {
        if (reach.intersects(Geometry.LabelBox(station)) && !routeStations_.contains(station))
            DrawLabel(painter, part, station, LookOf(station));
    }
    for (const int station : routeStations_)
        DrawLabel(painter, part, station, LookOf(station));
}

void TMapScene::DrawHover(QPainter& painter, const QRect& part, int station, int route) const {
    painter.setRenderHint(QPainter::Antialiasing);
    if (station >= 0 && !IsMarked(station))
        DrawLabel(painter, part, station, {kHoverFill, kHoverText});
    if (route < 0)
        return;
    for (const QString& code : Area.Routes()[route].StationCodes) {
        if (const int lit = Area.StationIndex(code); lit >= 0 && !IsMarked(lit))
            DrawLabel(painter, part, lit, {kLitFill, kBlack});
    }
}

void TMapScene::DrawDisruptionIcons(QPainter& painter) const {
    if (disruptedStations_.isEmpty())
        return;
    const QIcon icon = LoadIcon("its-mo Navi_jiko.ico");
    const int side = int(std::ceil(kIconUnits * Geometry.Scale()));
    const int shift = int(std::ceil(kIconOverlapUnits * Geometry.Scale())) - side;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const int station : disruptedStations_)
        icon.paint(&painter, QRect(Geometry.LabelBox(station).topLeft() + QPoint(shift, shift), QSize(side, side)));
}

bool TMapScene::IsMarked(int station) const {
    return routeStations_.contains(station) || Area.Stations()[station].Code == Selection.SelectedStationCode;
}

TMapScene::TLabelLook TMapScene::LookOf(int station) const {
    if (routeStations_.contains(station))
        return {kRouteYellow, kBlack};
    if (IsMarked(station))
        return {kSelectedFill, Area.Stations()[station].DotForm ? kHoverText : kWhite};
    return {kWhite, kBlack};
}

void TMapScene::DrawRoutes(QPainter& painter, const QRect& part, bool jr) const {
    for (const bool coloured : {false, true}) {
        for (int index = 0; const TMapRoute& route : Area.Routes()) {
            if (IsJr(route) == jr && Selection.IsColoured(route) == coloured &&
                Geometry.RouteBounds(index).intersects(part))
                DrawRoute(painter, part, index);
            ++index;
        }
    }
}

void TMapScene::DrawRoute(QPainter& painter, const QRect& part, int index) const {
    const TMapRoute& route = Area.Routes()[index];
    const int width = Geometry.Thickness();
    std::vector<QLine> segments;
    std::ranges::copy_if(Geometry.Segments(index), std::back_inserter(segments), [&](const QLine& segment) {
        return QRect::span(segment.p1(), segment.p2()).adjusted(-width, -width, width, width).intersects(part);
    });
    const bool coloured = Selection.IsColoured(route);
    const QColor color = coloured ? QColor(route.DefaultColor) : kGreyRoute;
    Stroke(painter, segments, RoundPen(color, width));
    if (!IsJr(route))
        return;
    Stroke(painter, segments, RoundPen(kWhite, std::max(1, width - 2)));
    QPen dashes(coloured ? color : kGreyDash, width, Qt::CustomDashLine, Qt::FlatCap);
    const double dash = std::ceil(kDashUnits * Geometry.Scale()) / width;
    dashes.setDashPattern({dash, dash});
    Stroke(painter, segments, dashes);
}

void TMapScene::DrawRoutePath(QPainter& painter) const {
    QPolygon path;
    for (const int station : routeStations_) {
        const QRect& box = Geometry.LabelBox(station);
        path << (Area.Stations()[station].DotForm ? box.topLeft() : Middle(box));
    }
    const int width = Geometry.Scaled(3) + Geometry.Thickness();
    // Yellow alone hardly shows on white.
    for (const QPen& pen : {RoundPen(kRouteEdge, width + 2), RoundPen(kRouteYellow, width)}) {
        painter.setPen(pen);
        painter.drawPolyline(path);
    }
}

void TMapScene::DrawLabel(QPainter& painter, const QRect& part, int station, const TLabelLook& look) const {
    const TMapStation& label = Area.Stations()[station];
    const QRect& box = Geometry.LabelBox(station);
    if (!box.adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang, kLabelOverhang).intersects(part))
        return;
    const int size = std::max(1, CalcLabelFontSize(box.size(), label.Caption));
    if (painter.font().pixelSize() != size)
        painter.setFont(UiFont(size));
    painter.setPen(kMutedTextColor);
    painter.setBrush(look.Fill);
    if (label.DotForm)
        return DrawDotLabel(painter, station, look);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.setPen(look.Text);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, label.Caption);
}

void TMapScene::DrawDotLabel(QPainter& painter, int station, const TLabelLook& look) const {
    const QRect& box = Geometry.LabelBox(station);
    const QString& caption = Area.Stations()[station].Caption;
    const int dot = Geometry.Thickness() + 2;
    painter.drawEllipse(box.x() - 1, box.y() - 1, dot, dot);
    const QRect text = box.translated(dot - dot / 4, dot - dot / 3);
    painter.setPen(kWhite);
    for (const int dx : {-1, 0, 1}) {
        for (const int dy : {-1, 0, 1})
            painter.drawText(text.translated(dx, dy), Qt::TextDontClip, caption);
    }
    painter.setPen(look.Text);
    painter.drawText(text, Qt::TextDontClip, caption);
}

} // namespace norvel
