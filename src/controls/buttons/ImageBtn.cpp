#include "controls/buttons/ImageBtn.h"

#include <QPainter>
#include <QStyle>

#include "controls/Pictures.h"
#include "controls/buttons/ButtonPainting.h"

namespace norvel {
namespace {

constexpr QColor kHoverTint{74, 123, 214, 28};

} // namespace

TImageBtn::TImageBtn(QWidget* parent) : QAbstractButton(parent) {
    SetUpPictureButton(this);
}

TImageBtn::TImageBtn(const QString& baseName, const QString& hint, QWidget* parent) : TImageBtn(parent) {
    SetHint(this, hint);
    LoadPictures(baseName);
}

void TImageBtn::LoadPictures(const QString& baseName) {
    const QPixmap normal = LoadPicture(baseName + ".bmp");
    if (normal.isNull())
        return;
    SetEnableBmp(normal);
    down_ = {baseName + "_On.bmp", {}};
    disabled_ = {baseName + "_Off.bmp", {}};
}

const QPixmap& TImageBtn::TStatePicture::Get() {
    if (!Name.isEmpty())
        Picture = LoadPicture(std::exchange(Name, {}));
    return Picture;
}

void TImageBtn::SetEnableBmp(const QPixmap& picture) {
    normal_ = picture;
    updateGeometry();
    update();
}

void TImageBtn::SetDownBmp(const QPixmap& picture) {
    down_ = {{}, picture};
    update();
}

void TImageBtn::SetDisableBmp(const QPixmap& picture) {
    disabled_ = {{}, picture};
    update();
}

QPixmap TImageBtn::Picture() const {
    const QPixmap& chosen = !isEnabled() ? disabled_.Get() : isDown() || isChecked() ? down_.Get() : normal_;
    return chosen.isNull() ? normal_ : chosen;
}

QSize TImageBtn::sizeHint() const {
    if (!normal_.isNull())
        return PictureSize(normal_);
    return fontMetrics().size(0, accessibleName()) + QSize(8, 8);
}

void TImageBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = Picture();
    const bool hovered = isEnabled() && underMouse() && !isDown();
    if (picture.isNull())
        painter.drawText(rect(), Qt::AlignCenter, accessibleName());
    else
        style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter, hovered ? Tinted(picture, kHoverTint) : picture);
    if (hasFocus())
        DrawFocusRing(painter, rect());
}

} // namespace norvel
