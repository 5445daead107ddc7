#pragma once

#include <QHash>
#include <QPixmap>

namespace norvel {

class TMapScene;

/// The drawn squares of a scene around the view. A tile is drawn when it first comes into view, so a drag or a hover
/// mostly copies.
class TTileCache {
public:
    /// Paints `view`, a part of the picture, at its own position, and drops the tiles more than half a view away.
    void Paint(QPainter& painter, const TMapScene& scene, const QRect& view);
    /// For when the scene has changed.
    void Clear() { tiles_.clear(); }
    qint64 Bytes() const;

private:
    QHash<QPoint, QPixmap> tiles_; ///< by top-left corner
};

} // namespace norvel
