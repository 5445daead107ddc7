#pragma once

#include "maps/linemap/AreaMap.h"

#include <QLine>

namespace norvel {

/// The pixel height of the type with which a caption fits its label; 0 for an empty caption.
int CalcLabelFontSize(QSize box, const QString& caption);

/// Where an area's routes and labels lie in its picture at one magnification. Indexes are those of the TAreaMap.
class TMapGeometry {
public:
    /// `zoomed` gives the picture the deeper bottom margin that it has after a change of magnification.
    TMapGeometry(const TAreaMap& area, int percent, bool zoomed = false);

    double Scale() const { return scale_; }
    /// A length in data units, in pixels.
    int Scaled(int length) const;
    int Thickness() const;
    QSize PictureSize() const { return pictureSize_; }
    QPoint DefaultCenter() const { return defaultCenter_; }
    const QRect& LabelBox(int station) const { return labels_[station]; }
    const std::vector<QLine>& Segments(int route) const { return routes_[route].Segments; }
    /// Holds all of the route, with its thickness.
    const QRect& RouteBounds(int route) const { return routes_[route].Bounds; }

    /// The point of this picture that shows what `point` shows in `other`.
    QPoint SamePlace(const TMapGeometry& other, QPoint point) const;

    /// The first label, and the route drawn last, at a point; -1 when there is none.
    int FindStationAt(QPoint point) const;
    int FindRouteAt(QPoint point) const;

private:
    struct TLineRgn {
        std::vector<QLine> Segments;
        QRect Bounds;
    };

    TLineRgn Trace(const TMapRoute& route) const;
    QPoint ToPicture(QPoint data) const;

    double scale_;
    QSize pictureSize_;
    QPoint defaultCenter_;
    std::vector<QRect> labels_;
    std::vector<TLineRgn> routes_;
};

} // namespace norvel
