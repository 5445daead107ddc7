#pragma once

#include "platform/ui/media/Media.h"

#include <QFrame>

namespace norvel {

/// Shows a picture or a video, centred, and shrunk when it does not fit.
class TMediaPanel : public QFrame {
    Q_OBJECT

public:
    explicit TMediaPanel(TMedia& media, QWidget* parent = nullptr);

    /// Failed follows, from the event loop, when the file cannot be shown.
    void Show(const QString& path);
    void Clear();

    /// Empty while nothing is shown; a video has a size once its first frame is there.
    QSize ContentSize() const;

signals:
    void ContentSizeChanged();
    void Failed(const QString& path, const QString& reason);
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetImage(const QImage& image);
    void ReportFailure(const QString& path, const QString& reason);

    TMedia& media_;
    QImage image_;
    std::unique_ptr<TVideoPlayback> video_;
};

} // namespace norvel
