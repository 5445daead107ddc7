#pragma once

#include "maps/ui/linemap/MapScene.h"
#include "maps/ui/linemap/TileCache.h"

#include <QWidget>

namespace norvel {

class TMapHint;

/// The view of one area's line map: it is dragged, hovered over and clicked. Without an area it is blank, and all
/// that would change the view does nothing.
class TLinePicture : public QWidget {
    Q_OBJECT
public:
    explicit TLinePicture(QWidget* parent = nullptr);

    /// Opens the area with the picture's corner at `offset`.
    void Setting(TAreaMap area, const TMapSetting& setting, QPoint offset = {});
    void ClearPicture();
    /// Null without an area.
    const TMapScene* Scene() const { return scene_.get(); }
    void ChangeSelection(const std::function<void(TMapSelection&)>& change);

    /// Where the picture's top-left corner lies in the view: at zero or below.
    QPoint Offset() const;
    /// Selects the station too. For one that is not on this map: the default view, and false.
    bool CenterOnStation(const QString& code);
    void CenterOnPoint(QPoint point);
    void ShowDefaultView(bool selectDefaultStation);
    /// Keeps what is in the middle of the view there.
    void SetScale(int percent);
    /// Moves the view over the picture.
    void ScrollBy(QPoint distance);

    /// Ends what the mouse has lit up, and hides the hint.
    void ClearHighlight();
    qint64 PictureBytes() const { return tiles_.Bytes(); }

signals:
    /// The lists or the kind mask may have changed.
    void SelectionChanged();
    /// A station that was not the selected one, or a way into another area.
    void StationClicked(const QString& code, const QString& areaKey, bool across);
    void StationDblClicked(const QString& code);
    void StationMenuRequested(const QString& code, QPoint screenPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// The left button is down.
    struct TPress {
        QPoint Mouse;
        QPoint Offset;
        bool Holding; ///< the picture follows the mouse
    };

    QPoint ViewMiddle() const { return {width() / 2, height() / 2}; }
    const TMapStation* StationAt(QPoint viewPoint) const;
    void Hover(QPoint viewPoint);
    void Drag(QPoint viewPoint);
    void ClickAt(QPoint viewPoint);
    void ShowCursor(bool holding);

    std::unique_ptr<TMapScene> scene_;
    TTileCache tiles_;
    TMapHint* hint_;
    QPoint startOffset_;
    std::optional<QPoint> centre_; ///< once set it rules, and stays in the middle when the view is resized
    std::optional<TPress> press_;
    int hoverStation_ = -1;
    int hoverRoute_ = -1;
    QCursor mapCursor_{Qt::ArrowCursor};
    QCursor holdCursor_{Qt::ClosedHandCursor};
};

} // namespace norvel
