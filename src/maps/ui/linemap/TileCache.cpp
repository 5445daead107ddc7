#include "maps/ui/linemap/TileCache.h"

#include "controls/Theme.h"
#include "maps/ui/linemap/MapScene.h"

#include <QPainter>

namespace norvel {
namespace {

constexpr int kTileSide = 256;
constexpr QSize kTileSize(kTileSide, kTileSide);

QPixmap DrawTile(const TMapScene& scene, QPoint corner, qreal pixelRatio) {
    QPixmap tile(kTileSize * pixelRatio);
    tile.setDevicePixelRatio(pixelRatio);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.setFont(UiFont());
    painter.translate(-corner);
    scene.Draw(painter, QRect(corner, kTileSize));
    return tile;
}

} // namespace

void TTileCache::Paint(QPainter& painter, const TMapScene& scene, const QRect& view) {
    const QRect kept = view.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
    tiles_.removeIf([&](const auto& tile) { return !kept.intersects(QRect(tile.key(), kTileSize)); });

    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    for (int y = view.top() / kTileSide * kTileSide; y <= view.bottom(); y += kTileSide) {
        for (int x = view.left() / kTileSide * kTileSide; x <= view.right(); x += kTileSide) {
            QPixmap& tile = tiles_[{x, y}];
            if (tile.isNull() || tile.devicePixelRatio() != pixelRatio)
                tile = DrawTile(scene, {x, y}, pixelRatio);
            painter.drawPixmap(x, y, tile);
        }
    }
}

qint64 TTileCache::Bytes() const {
    qint64 bytes = 0;
    for (const QPixmap& tile : tiles_)
        bytes += qint64(tile.width()) * tile.height() * tile.depth() / 8;
    return bytes;
}

} // namespace norvel
