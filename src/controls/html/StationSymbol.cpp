#include "controls/html/StationSymbol.h"

#include <QPainter>

namespace norvel {
namespace {

constexpr char kScheme[] = "symbol";
constexpr QSizeF kCellSize{51, 34};
constexpr qreal kRatio = 2;

QString ColorText(const QColor& color) {
    return color.isValid() ? color.name().mid(1) : QString();
}

QColor TextColor(const QString& text) {
    return text.isEmpty() ? QColor() : QColor('#' + text);
}

} // namespace

QString TStationSymbol::Address() const {
    const QStringList fields{ColorText(Upper), ColorText(Lower), QString::number(BarWidth), Stencil ? "1" : "0",
                             Picture.toUtf8().toHex()};
    return QString(kScheme) + ':' + fields.join(',');
}

std::optional<TStationSymbol> TStationSymbol::FromAddress(const QUrl& url) {
    const QStringList fields = url.path().split(',');
    if (url.scheme() != kScheme || fields.size() != 5)
        return std::nullopt;
    return TStationSymbol{QString::fromUtf8(QByteArray::fromHex(fields[4].toLatin1())), TextColor(fields[0]),
                          TextColor(fields[1]), fields[2].toInt(), fields[3] == "1"};
}

QImage TStationSymbol::Draw(const QImage& picture) const {
    if (Stencil && picture.isNull())
        return {};
    const QRectF cell({0, 0}, Stencil ? picture.deviceIndependentSize() : kCellSize);
    QImage image((cell.size() * kRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    const QRectF bar(cell.center().x() - BarWidth / 2.0, 0, BarWidth, cell.height() / 2);
    if (Upper.isValid())
        painter.fillRect(Stencil ? cell : bar, Upper);
    if (Lower.isValid() && !Stencil)
        painter.fillRect(bar.translated(0, bar.height()), Lower);
    if (!picture.isNull()) {
        QRectF target({0, 0}, picture.deviceIndependentSize());
        target.moveCenter(cell.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    return image;
}

} // namespace norvel
