#include "timetables/ui/alarm/MediaPanel.h"

#include "timetables/alarm/AlarmMedia.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace norvel {

TMediaPanel::TMediaPanel(TMedia& media, QWidget* parent) : QFrame(parent), media_(media) {}

void TMediaPanel::Show(const QString& path) {
    Clear();
    if (IsAlarmVideo(path)) {
        video_ = media_.PlayVideo(path);
        connect(video_.get(), &TVideoPlayback::FrameReady, this, &TMediaPanel::SetImage);
        connect(video_.get(), &TVideoPlayback::Failed, this,
                [this, path](const QString& reason) { ReportFailure(path, reason); });
        return;
    }
    // The suite's own pictures have a sharper twin.
    if (QImage twin(path + "@2x.png"); !twin.isNull()) {
        twin.setDevicePixelRatio(2);
        return SetImage(twin);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    SetImage(reader.read());
    if (image_.isNull())
        ReportFailure(path, "表示できないファイルです。");
}

void TMediaPanel::Clear() {
    video_.reset();
    SetImage({});
}

QSize TMediaPanel::ContentSize() const {
    return image_.deviceIndependentSize().toSize();
}

void TMediaPanel::SetImage(const QImage& image) {
    const QSize before = ContentSize();
    image_ = image;
    update();
    if (ContentSize() != before)
        emit ContentSizeChanged();
}

void TMediaPanel::ReportFailure(const QString& path, const QString& reason) {
    QMetaObject::invokeMethod(
        this, [this, path, reason] { emit Failed(path, reason); }, Qt::QueuedConnection);
}

void TMediaPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect room = contentsRect();
    const QSize size = ContentSize().scaled(ContentSize().boundedTo(room.size()), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room), image_);
}

void TMediaPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Clicked();
}

} // namespace norvel
