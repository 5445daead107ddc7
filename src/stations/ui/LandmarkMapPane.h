#pragma once

#include "stations/queries/StationQueries.h"

#include <QWidget>

namespace norvel {

/// The map beside the landmark editor's inputs. It lies in a folder of its own, because maps are fetched from the
/// server; the editor only tells it where to look and hears where the user double-clicked.
class TLandmarkMapPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    /// As large as the maps where the screen has room; on a small screen it gives up room to the inputs.
    QSize sizeHint() const override { return {500, 500}; }
    QSize minimumSizeHint() const override { return {300, 300}; }

    /// A blank view without the scale buttons.
    virtual void ResetMap() = 0;
    /// Shows the largest scale of the position's maps with the marker on it, fetching the maps when they are not kept
    /// yet. A later call replaces an earlier one that is still fetching.
    virtual void ShowPosition(TLatLong position) = 0;
    /// Forgets the map and the marker when the editor closes.
    virtual void ReleaseMap() = 0;

signals:
    /// The user double-clicked a place on the map; the marker stands there already.
    void PositionPicked(norvel::TLatLong position);
};

} // namespace norvel
