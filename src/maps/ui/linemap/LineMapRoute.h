#pragma once

#include "maps/ui/linemap/LineMapServices.h"

#include <QWidget>

namespace norvel {

class TFrameLineMap;
struct TFolders;
struct TTrainDoc;

/// The window "路線図", which shows one found route on the line map. Escape closes it, wherever it is pressed.
class TfrmLineMapRoute : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLineMapRoute(const TLineMapServices& services, QWidget* parent = nullptr);

    /// Shows the window with the route. False, with the window closed, when the line map has none of its stations.
    /// Throws TError when the result lacks the route.
    bool ShowRoute(const TTrainDoc& result, int routeIndex);
    TFrameLineMap& Frame() const { return *frame_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Setting(const char* key, int fallback) const;
    void RestoreBounds();

    const TFolders& folders_;
    TFrameLineMap* frame_;
};

} // namespace norvel
