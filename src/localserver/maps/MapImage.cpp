#include "localserver/maps/MapImage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace norvel::localserver {
namespace {

constexpr double kKmPerPixel[] = {0.004, 0.010, 0.025};
constexpr double kFinestKmPerPixel = 0.002;
constexpr double kLineWidth = 4;
constexpr QRgb kGround = 0xF5F3EC;
constexpr QRgb kGrid = 0xE4E1D6;
constexpr QRgb kInk = 0x26303A;
constexpr QRgb kFaintInk = 0x66707A;
constexpr QRgb kMark = 0xD93025;

TMapView ViewAt(TPosition centre, QSize size, double kmPerPixel) {
    const int halfHeight = ToUnits(size.height() * kmPerPixel / 2 / kKmPerDegree);
    const int halfWidth = ToUnits(size.width() * kmPerPixel / 2 / KmPerDegreeOfLongitude(centre.Latitude));
    const int latitude = ToUnits(centre.Latitude);
    const int longitude = ToUnits(centre.Longitude);
    return {size, latitude + halfHeight, longitude - halfWidth, latitude - halfHeight, longitude + halfWidth};
}

QFont MapFont(int pixels, bool bold) {
    QFont font("BIZ UDPGothic");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

class TMapPainter {
public:
    TMapPainter(const TNetwork& network, const TMapView& view, QImage& image)
        : network_(network), view_(view), frame_(image.rect()), painter_(&image) {
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    /// Squares of a round size, with their length written in the corner.
    void DrawGrid() {
        const double km = std::pow(2, std::ceil(std::log2(view_.KmPerPixel() * 100)));
        const double step = km / view_.KmPerPixel();
        painter_.setPen(QColor(kGrid));
        for (double x = std::fmod(frame_.width() / 2, step); x < frame_.width(); x += step)
            painter_.drawLine(QLineF(x, 0, x, frame_.height()));
        for (double y = std::fmod(frame_.height() / 2, step); y < frame_.height(); y += step)
            painter_.drawLine(QLineF(0, y, frame_.width(), y));
        const QPointF corner(10, frame_.height() - 10);
        painter_.setPen(QPen(QColor(kFaintInk), 2));
        painter_.drawLine(corner, corner + QPointF(step, 0));
        DrawName(km < 1 ? QString("%1m").arg(km * 1000) : QString("%1km").arg(km), corner + QPointF(0, -12), 0,
                 MapFont(11, false), kFaintInk);
    }

    void DrawLines() {
        for (int index = 0; index < int(network_.Lines.size()); ++index) {
            const TNetLine& line = network_.Lines[index];
            if (line.Means == TMeans::Air || line.Means == TMeans::Coach)
                continue;
            std::vector<int> order = line.Stations;
            if (line.IsLoop)
                order.push_back(order.front());
            for (size_t i = 1; i < order.size(); ++i)
                edges_[std::minmax(order[i - 1], order[i])].push_back(index);
        }
        for (const auto& [edge, lines] : edges_) {
            for (size_t place = 0; place < lines.size(); ++place) {
                const TNetLine& line = network_.Lines[lines[place]];
                painter_.setPen(QPen(QColor('#' + line.Colour), line.IsBus() ? kLineWidth / 2 : kLineWidth,
                                     Qt::SolidLine, Qt::RoundCap));
                painter_.drawLine(Segment(edge, double(place) - double(lines.size() - 1) / 2));
            }
        }
    }

    void DrawWay(TPosition from, TPosition to) {
        painter_.setPen(QPen(QColor(kMark), 3, Qt::DashLine));
        painter_.drawLine(view_.PixelOf(from), view_.PixelOf(to));
    }

    void DrawMark(TPosition position) {
        painter_.setPen(QPen(Qt::white, 2));
        painter_.setBrush(QColor(kMark));
        painter_.drawEllipse(view_.PixelOf(position), 8, 8);
    }

    /// Where names would collide, the one nearer to the middle or with more lines stays.
    void DrawStations() {
        std::vector<const TNetStation*> visible;
        for (const TNetStation& station : network_.Stations)
            if (!station.Lines.empty() && frame_.contains(view_.PixelOf(station.Position)))
                visible.push_back(&station);
        std::ranges::stable_sort(visible, std::greater(), [&](const TNetStation* station) {
            return std::tuple(QLineF(view_.PixelOf(station->Position), frame_.center()).length() < 2,
                              !IsBusStop(*station), station->Lines.size());
        });
        painter_.setPen(QPen(QColor(kInk), 1.5));
        painter_.setBrush(Qt::white);
        for (const TNetStation* station : visible) {
            const QPointF point = view_.PixelOf(station->Position);
            painter_.drawEllipse(point, RadiusOf(*station), RadiusOf(*station));
        }
        for (const TNetStation* station : visible) {
            const bool minor = IsBusStop(*station);
            DrawName(station->Name, view_.PixelOf(station->Position), RadiusOf(*station) + 4,
                     MapFont(minor ? 11 : 14, !minor), minor ? kFaintInk : kInk);
        }
    }

    /// Each line's name once, beside the stretch nearest to the middle that has room.
    void DrawLineNames() {
        std::multimap<double, std::pair<int, QPointF>> spots;
        for (const auto& [edge, lines] : edges_) {
            for (const double along : {0.2, 0.35, 0.5, 0.65, 0.8}) {
                const QPointF point = Segment(edge, 0).pointAt(along);
                for (const int line : lines)
                    if (frame_.contains(point))
                        spots.emplace(QLineF(point, frame_.center()).length(), std::pair(line, point));
            }
        }
        QSet<int> named;
        for (const auto& [distance, spot] : spots) {
            const TNetLine& line = network_.Lines[spot.first];
            if (distance > 60 && !named.contains(spot.first) &&
                DrawName(line.Name, spot.second, 8, MapFont(11, false), QColor('#' + line.Colour).darker(150).rgb()))
                named.insert(spot.first);
        }
    }

private:
    bool IsBusStop(const TNetStation& station) const {
        return std::ranges::all_of(station.Lines, [&](int line) { return network_.Lines[line].IsBus(); });
    }

    double RadiusOf(const TNetStation& station) const {
        return IsBusStop(station) ? 3 : station.Lines.size() > 2 ? 8 : 5.5;
    }

    QLineF Segment(std::pair<int, int> edge, double lanesAside) const {
        const QLineF line(view_.PixelOf(network_.Stations[edge.first].Position),
                          view_.PixelOf(network_.Stations[edge.second].Position));
        if (line.length() == 0)
            return line;
        const QLineF normal = line.normalVector().unitVector();
        return line.translated(QPointF(normal.dx(), normal.dy()) * lanesAside * kLineWidth);
    }

    /// On the first side of the point that has room; false when none has.
    bool DrawName(const QString& text, QPointF point, double gap, const QFont& font, QRgb colour) {
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text);
        const double height = metrics.height();
        for (const QPointF offset : {QPointF(gap, -height / 2), QPointF(-gap - width, -height / 2),
                                     QPointF(-width / 2, -gap - height), QPointF(-width / 2, gap)}) {
            const QRectF box(point + offset, QSizeF(width, height));
            if (!frame_.contains(box) ||
                std::ranges::any_of(taken_, [&](const QRectF& other) { return other.intersects(box); }))
                continue;
            QPainterPath path;
            path.addText(box.left(), box.top() + metrics.ascent(), font, text);
            painter_.strokePath(path, QPen(QColor(kGround), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter_.fillPath(path, QColor(colour));
            taken_.push_back(box.adjusted(-3, -3, 3, 3));
            return true;
        }
        return false;
    }

    const TNetwork& network_;
    const TMapView& view_;
    const QRectF frame_;
    QPainter painter_;
    std::map<std::pair<int, int>, std::vector<int>> edges_;
    std::vector<QRectF> taken_;
};

} // namespace

QPointF TMapView::PixelOf(TPosition position) const {
    return {(position.Longitude * kUnitsPerDegree - West) / (double(East) - West) * Size.width(),
            (North - position.Latitude * kUnitsPerDegree) / (double(North) - South) * Size.height()};
}

double TMapView::KmPerPixel() const {
    return (double(North) - South) / kUnitsPerDegree * kKmPerDegree / Size.height();
}

TMapView ViewAround(TPosition centre, QSize size, int scale) {
    return ViewAt(centre, size, kKmPerPixel[scale]);
}

TMapView ViewOfBoth(TPosition first, TPosition second, QSize size) {
    constexpr double kShareOfPicture = 0.6;
    constexpr double kCoarsestKmPerPixel = 2;
    const double kmPerPixel = DistanceKm(first, second) / (kShareOfPicture * std::min(size.width(), size.height()));
    return ViewAt({(first.Latitude + second.Latitude) / 2, (first.Longitude + second.Longitude) / 2}, size,
                  std::clamp(kmPerPixel, kFinestKmPerPixel, kCoarsestKmPerPixel));
}

QByteArray DrawMap(const TNetwork& network, const TMapView& view, std::optional<TPosition> target,
                   std::optional<TPosition> wayFrom) {
    QImage image(view.Size, QImage::Format_RGB32);
    image.fill(QColor(kGround));
    {
        TMapPainter painter(network, view, image);
        painter.DrawGrid();
        painter.DrawLines();
        if (target && wayFrom)
            painter.DrawWay(*wayFrom, *target);
        painter.DrawStations();
        painter.DrawLineNames();
        if (target)
            painter.DrawMark(*target);
    }
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace norvel::localserver
