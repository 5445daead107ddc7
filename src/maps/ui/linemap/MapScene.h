#pragma once

#include "maps/linemap/MapGeometry.h"
#include "maps/linemap/MapSelection.h"
#include "maps/linemap/RouteTrace.h"

class QPainter;

namespace norvel {

/// How an area is opened.
struct TMapSetting {
    int Percent = 100;
    int KindMask = kAllKinds;
    int JRMask = 0;                   ///< the kinds that are drawn hollow and dashed
    std::optional<TRouteTrace> Route; ///< for the view of a found route
};

/// An open area, and how it is drawn. All positions are pixels of the picture.
class TMapScene {
public:
    TMapScene(TAreaMap area, const TMapSetting& setting);
    Q_DISABLE_COPY_MOVE(TMapScene)

    /// Draws all that touches `part` and does not depend on the mouse.
    void Draw(QPainter& painter, const QRect& part) const;
    /// Draws over that what the mouse lights up: a station, or else the stations of a route. Either may be -1.
    void DrawHover(QPainter& painter, const QRect& part, int station, int route) const;
    void DrawDisruptionIcons(QPainter& painter) const;

    const TAreaMap Area;
    TMapGeometry Geometry;
    TMapSelection Selection;

private:
    struct TLabelLook;

    bool IsJr(const TMapRoute& route) const { return (route.Kind & jrMask_) > 0; }
    bool IsMarked(int station) const;
    TLabelLook LookOf(int station) const;
    void DrawRoutes(QPainter& painter, const QRect& part, bool jr) const;
    void DrawRoute(QPainter& painter, const QRect& part, int route) const;
    void DrawRoutePath(QPainter& painter) const;
    void DrawLabel(QPainter& painter, const QRect& part, int station, const TLabelLook& look) const;
    void DrawDotLabel(QPainter& painter, int station, const TLabelLook& look) const;

    int jrMask_;
    QList<int> routeStations_;
    QSet<int> disruptedStations_;
};

} // namespace norvel
