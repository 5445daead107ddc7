#include "controls/buttons/OwnerDrawBitBtn.h"

#include <QPainter>

#include "controls/Pictures.h"
#include "controls/buttons/ButtonPainting.h"

namespace norvel {
namespace {

enum TFrame { kNormalFrame, kDisabledFrame, kPressedFrame, kFocusedFrame };

QRegion GlyphToRegion(const QPixmap& glyph) {
    if (glyph.hasAlphaChannel())
        return PictureRegion(glyph);
    const QImage image = glyph.toImage().scaled(PictureSize(glyph));
    return BitmapToRegion(image, image.pixelColor(0, 0));
}

} // namespace

TOwnerDrawBitBtn::TOwnerDrawBitBtn(QWidget* parent) : QPushButton(parent) {
    SetUpPictureButton(this);
    setAutoDefault(false);
}

void TOwnerDrawBitBtn::SetGlyph(const QPixmap& glyph, int numGlyphs) {
    glyph_ = glyph;
    numGlyphs_ = qMax(1, numGlyphs);
    if (glyph.isNull()) {
        clearMask();
    } else {
        const QSize size = PictureSize(glyph);
        setFixedSize(size.width() / numGlyphs_, size.height());
        setMask(GlyphToRegion(glyph) & rect());
    }
    update();
}

int TOwnerDrawBitBtn::CurrentFrame() const {
    const int frame = !isEnabled() ? kDisabledFrame
                      : isDown()   ? kPressedFrame
                      : hasFocus() ? kFocusedFrame
                                   : kNormalFrame;
    return frame < numGlyphs_ ? frame : kNormalFrame;
}

void TOwnerDrawBitBtn::paintEvent(QPaintEvent* event) {
    if (glyph_.isNull())
        QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect face = isDown() ? rect().translated(1, 1) : rect();
    if (!glyph_.isNull()) {
        const int frameWidth = glyph_.width() / numGlyphs_;
        painter.drawPixmap(face, glyph_, QRect(CurrentFrame() * frameWidth, 0, frameWidth, glyph_.height()));
        painter.setPen(palette().buttonText().color());
        painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocus() && numGlyphs_ <= kFocusedFrame)
            DrawFocusRing(painter, mask().boundingRect());
    }
    emit OnDrawButton(painter, face);
}

} // namespace norvel
