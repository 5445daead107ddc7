#include "controls/buttons/RgnBtn.h"

#include <QPainter>

#include "controls/Pictures.h"
#include "controls/buttons/ButtonPainting.h"

namespace norvel {

TRgnBtn::TRgnBtn(QWidget* parent) : QAbstractButton(parent) {
    SetUpPictureButton(this);
}

TRgnBtn::TRgnBtn(const QString& baseName, const QString& hint, QWidget* parent) : TRgnBtn(parent) {
    SetHint(this, hint);
    setCursor(Qt::PointingHandCursor);
    SetEnableBmp(LoadPicture(baseName + "_enable.bmp"));
    SetDownBmp(LoadPicture(baseName + "_down.bmp"));
    SetDisableBmp(LoadPicture(baseName + "_disable.bmp"));
}

void TRgnBtn::SetEnableBmp(const QPixmap& picture) {
    enable_ = picture;
    shape_ = PictureRegion(picture);
    setMask(shape_);
    FitToShape();
    updateGeometry();
    update();
}

void TRgnBtn::SetDisableBmp(const QPixmap& picture) {
    disable_ = picture;
    update();
}

void TRgnBtn::SetDownBmp(const QPixmap& picture) {
    down_ = picture;
    update();
}

void TRgnBtn::SetOverBmp(const QPixmap& picture) {
    over_ = picture;
    update();
}

void TRgnBtn::SetFitSize(bool fit) {
    if (fit == fitSize_)
        return;
    fitSize_ = fit;
    if (!fit)
        setFixedSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); // Qt's way to lift a fixed size
    FitToShape();
}

void TRgnBtn::FitToShape() {
    if (!fitSize_ || enable_.isNull())
        return;
    const QRect box = shape_.boundingRect();
    setFixedSize(box.x() + box.width(), box.y() + box.height());
}

QPixmap TRgnBtn::Picture() const {
    const QPixmap& chosen = !isEnabled() ? disable_ : isDown() ? down_ : underMouse() ? over_ : enable_;
    return chosen.isNull() ? enable_ : chosen;
}

QSize TRgnBtn::sizeHint() const {
    return enable_.isNull() ? size() : PictureSize(enable_);
}

// A ring would be cut off with the corners, so the focus colours the shape itself.
void TRgnBtn::paintEvent(QPaintEvent*) {
    QColor focus = kFocusColor;
    focus.setAlpha(120);
    QPainter(this).drawPixmap(0, 0, hasFocus() ? Tinted(Picture(), focus) : Picture());
}

bool TRgnBtn::hitButton(const QPoint& position) const {
    return enable_.isNull() ? rect().contains(position) : shape_.contains(position);
}

} // namespace norvel
