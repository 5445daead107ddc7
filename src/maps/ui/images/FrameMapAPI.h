#pragma once

#include "maps/images/MapFiles.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace norvel {

/// Shows as much of a fetched map image as fits, lets the user drag it, and turns its pixels into positions.
class TFrameMapAPI : public QWidget {
    Q_OBJECT
public:
    /// What to do when the place lies too near the image's edge to stand in the middle of the view.
    enum class TNearEdge { StopAtEdge, ShowMiddle };

    explicit TFrameMapAPI(QWidget* parent = nullptr);

    /// No map, but a text in its place. The marker stays.
    void ResetMap();
    /// Also forgets the marker.
    void ReleaseMap();
    /// Shows the image around `place`, or else its middle, at the frame's present size. A marker without a position
    /// takes the place shown. False, with nothing changed, when the image cannot be read.
    bool LoadMapImage(const TMapFile& file, std::optional<TLatLong> place, TNearEdge nearEdge);
    bool IsLoaded() const { return !map_.isNull(); }

    /// Nothing while the map's extent is unknown.
    std::optional<TLatLong> PixelToPosition(QPoint pixel) const;
    std::optional<TLatLong> GetCenterPosition() const;

    /// A picture of the folder "bmp", such as "landmark.bmp". The marker has no position afterwards.
    void LoadMarkerBitmap(const QString& name);
    /// Where the marker stands on this and later maps.
    void SetMarkerPosition(std::optional<TLatLong> position);
    /// Puts the marker on a pixel of the view.
    void DrawMarkerAtPixel(QPoint pixel);

    void CopyViewToClipboard() const;

    /// While it runs the map ignores the mouse.
    void StartWaitAnimation();
    void StopWaitAnimation();

    QSize sizeHint() const override { return {428, 198}; }

signals:
    /// On a map whose extent is known.
    void PositionDoubleClicked(norvel::TLatLong position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint OriginAround(TLatLong place) const;
    QPoint KeptInside(QPoint origin) const;
    TLatLong CenterOn(TLatLong place, TNearEdge nearEdge);
    void ShowNextWaitFrame();

    QPixmap map_;
    std::optional<TMapExtent> extent_;
    QPoint origin_; ///< the map's pixel at the view's top-left corner
    bool draggable_ = false;
    std::optional<QPoint> dragPoint_;
    QPixmap marker_;
    std::optional<TLatLong> markerPosition_;
    QLabel* animation_;
    QTimer waitTimer_;
    int waitFrame_ = 0;
};

} // namespace norvel
