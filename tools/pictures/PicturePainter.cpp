#include "pictures/PicturePainter.h"

#include "platform/Error.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace norvel {
namespace {

constexpr int kEm = 96; // outlines are taken at this size and then scaled

QFont OutlineFont(const QString& family, bool bold) {
    QFont font(family);
    font.setPixelSize(kEm);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (QFontInfo(font).family() != family)
        throw TError("the font " + family + " is not installed");
    return font;
}

QPainterPath Outline(const QFont& font, const QString& text) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, font, text);
    return path;
}

/// Draws one layer, taking its arguments from left to right.
class TLayerPainter {
public:
    TLayerPainter(QPainter& painter, const TPictureTable& table, const TPicture& picture, const TLayer& layer)
        : painter_(painter), table_(table), picture_(picture), rest_(layer) {}

    void Paint() {
        const QString command = Word();
        if (command == "box")
            Box();
        else if (command == "disc")
            Disc();
        else if (command == "line")
            Line();
        else if (command == "shape")
            Shape();
        else if (command == "icon")
            Icon();
        else if (command == "text")
            Text();
        else if (command == "turn")
            Turn();
        else
            throw TError("unknown command");
        if (!rest_.isEmpty())
            throw TError("too many arguments");
    }

private:
    QString Word() {
        if (rest_.isEmpty())
            throw TError("too few arguments");
        return rest_.takeFirst();
    }

    qreal Number(qreal whole = 0) {
        const QString word = Word();
        const bool percent = word.endsWith('%');
        bool ok = false;
        const qreal number = (percent ? word.chopped(1) : word).toDouble(&ok);
        if (!ok)
            throw TError("bad number " + word);
        return percent ? whole * number / 100 : number;
    }

    QPointF Point() {
        const qreal x = Number(picture_.Size.width());
        return {x, Number(picture_.Size.height())};
    }

    QRectF Rect() {
        const QPointF corner = Point();
        const QPointF size = Point();
        return {corner, QSizeF(size.x() > 0 ? size.x() : picture_.Size.width() - corner.x() + size.x(),
                               size.y() > 0 ? size.y() : picture_.Size.height() - corner.y() + size.y())};
    }

    QPolygonF Points() {
        QPolygonF points;
        while (!rest_.isEmpty())
            points.append(Point());
        return points;
    }

    QString ColorWord() { return table_.ColorText(Word(), picture_.State); }

    void Fill(const QPainterPath& path, const QString& color) {
        const QColor from(color.section('>', 0, 0));
        const QColor to(color.section('>', -1));
        if (color != "erase" && !(from.isValid() && to.isValid()))
            throw TError("bad colour " + color);
        QLinearGradient gradient(path.boundingRect().topLeft(), path.boundingRect().topRight());
        gradient.setStops({{0, from}, {1, to}});
        painter_.setCompositionMode(color == "erase" ? QPainter::CompositionMode_DestinationOut
                                                     : QPainter::CompositionMode_SourceOver);
        painter_.fillPath(path, color == "erase" ? QBrush(Qt::black) : from == to ? QBrush(from) : QBrush(gradient));
    }

    void Stroke(const QPainterPath& path, qreal width, const QString& color) {
        Fill(QPainterPathStroker(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)).createStroke(path),
             color);
    }

    /// The fill, then the optional edge, which lies inside the rectangle.
    void RoundShape(const QRectF& rect, qreal radius) {
        const QString fill = ColorWord();
        const QString edge = rest_.isEmpty() ? QString() : ColorWord();
        const qreal inset = edge.isEmpty() ? 0 : (rest_.isEmpty() ? 1 : Number()) / 2;
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
        Fill(path, fill);
        if (!edge.isEmpty())
            Stroke(path, inset * 2, edge);
    }

    void Box() {
        const QRectF rect = Rect();
        RoundShape(rect, Number());
    }

    void Disc() {
        const QPointF center = Point();
        const qreal radius = Number();
        RoundShape(QRectF(center, center).adjusted(-radius, -radius, radius, radius), radius);
    }

    void Line() {
        const qreal width = Number();
        const QString color = ColorWord();
        QPainterPath path;
        path.addPolygon(Points());
        Stroke(path, width, color);
    }

    void Shape() {
        const QString color = ColorWord();
        QPainterPath path;
        path.addPolygon(Points());
        Fill(path, color);
    }

    void Icon() {
        const QFont font = OutlineFont("Material Icons", false);
        const QString name = Word();
        if (qRound(QFontMetricsF(font).horizontalAdvance(name)) != kEm)
            throw TError("no icon " + name);
        const QPointF center = Point();
        const qreal size = Number();
        const auto place =
            QTransform::fromTranslate(center.x() - size / 2, center.y() + size / 2).scale(size / kEm, size / kEm);
        Fill(place.map(Outline(font, name)), ColorWord());
    }

    void Text() {
        const bool left = rest_.mid(7).contains("left") && rest_.removeOne("left");
        const bool light = rest_.mid(7).contains("light") && rest_.removeOne("light");
        const QFont font = OutlineFont("BIZ UDPGothic", !light);
        const QString text = Word();
        const QRectF box = Rect();
        const qreal scale = Number() / kEm;
        const qreal natural = QFontMetricsF(font).horizontalAdvance(text) * scale;
        const qreal squeeze = natural > box.width() ? box.width() / natural : 1;
        constexpr qreal kMiddleAboveBaseline = 0.38 * kEm;
        const auto place = QTransform::fromTranslate(left ? box.left() : box.center().x() - natural * squeeze / 2,
                                                     box.center().y() + kMiddleAboveBaseline * scale)
                               .scale(scale * squeeze, scale);
        Fill(place.map(Outline(font, text)), ColorWord());
    }

    void Turn() {
        const qreal degrees = Number();
        const QPointF center = QRectF({0, 0}, picture_.Size).center();
        painter_.translate(center);
        painter_.rotate(degrees * (rest_.isEmpty() ? 1 : Number()));
        painter_.translate(-center);
    }

    QPainter& painter_;
    const TPictureTable& table_;
    const TPicture& picture_;
    QStringList rest_;
};

} // namespace

QImage PaintPicture(const TPictureTable& table, const TPicture& picture, int scale) {
    QImage image(picture.Size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    for (const TLayer& layer : picture.Layers) {
        try {
            TLayerPainter(painter, table, picture, layer).Paint();
        } catch (const TError& error) {
            throw TError(picture.File + ": " + error.Message() + " in \"" + layer.join(' ') + '"');
        }
    }
    painter.end();
    return image;
}

} // namespace norvel
