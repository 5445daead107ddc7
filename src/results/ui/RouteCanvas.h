#pragma once

#include "results/pane/PaneLayout.h"

#include <QWidget>

namespace norvel {

QFont ToQFont(const TPaneFont& font);

/// Measures with the real fonts and pictures.
class TScreenMetrics : public TPaneMetrics {
public:
    QSize TextSize(const QString& text, const TPaneFont& font, int wrapWidth) const override;
    QSize PictureSize(const QString& name, int percent) const override;
};

/// Paints a route's layout and tells what is clicked on it. The layout's controls are its children.
class TRouteCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TRouteCanvas(QWidget* parent = nullptr);

    const TPaneLayout& RouteLayout() const { return layout_; }
    void SetRouteLayout(TPaneLayout layout);
    /// Lights the town icon of a station row.
    void SelectTownIcon(int row);
    /// The tool tip at a point.
    QString HintAt(const QPoint& position) const;

signals:
    void StationClicked(int row);
    void LinkClicked(const norvel::TLegLink& link);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TLegLink* LinkAt(const QPoint& position) const;
    bool IsOnTownIcon(const QPoint& position) const;
    void PaintItem(QPainter& painter, const TPaneItem& item) const;

    TPaneLayout layout_;
    int litRow_ = -1;
    const TLegLink* pressed_ = nullptr;
};

} // namespace norvel
