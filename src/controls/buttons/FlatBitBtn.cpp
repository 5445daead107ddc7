#include "controls/buttons/FlatBitBtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/Pictures.h"
#include "controls/buttons/ButtonPainting.h"

namespace norvel {
namespace {

constexpr int kMaxMagnification = 300;
constexpr int kTextMargin = 4;
constexpr int kLineStep = 15;

// `steps` are 240ths of the range from black to white.
QColor WithLightness(const QColor& color, int steps) {
    const float lightness = std::clamp(color.lightnessF() + static_cast<float>(steps) / 240, 0.0f, 1.0f);
    return QColor::fromHslF(color.hslHueF(), color.hslSaturationF(), lightness).toRgb();
}

} // namespace

QColor HighlightColorOf(const QColor& color) {
    return WithLightness(color, 19);
}

QColor ShadowColorOf(const QColor& color) {
    return WithLightness(color, -50);
}

void DrawFlatFrame(QPainter& painter, const QRect& rect, const QColor& color, bool sunken) {
    const QColor upper = sunken ? ShadowColorOf(color) : HighlightColorOf(color);
    const QColor lower = sunken ? HighlightColorOf(color) : ShadowColorOf(color);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, upper);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), upper);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, lower);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), lower);
}

TFlatBitBtn::TFlatBitBtn(QWidget* parent) : QAbstractButton(parent) {
    SetUpPictureButton(this);
}

void TFlatBitBtn::SetEnableBmp(const QPixmap& picture) {
    enable_ = picture;
    updateGeometry();
    update();
}

void TFlatBitBtn::SetDisableBmp(const QPixmap& picture) {
    disable_ = picture;
    update();
}

void TFlatBitBtn::SetBmpMagnification(int percent) {
    magnification_ = std::clamp(percent, 0, kMaxMagnification);
    updateGeometry();
    update();
}

void TFlatBitBtn::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TFlatBitBtn::SetShadow(bool always) {
    shadow_ = always;
    update();
}

void TFlatBitBtn::SetMouseEnterShadow(bool underMouse) {
    mouseEnterShadow_ = underMouse;
    update();
}

QSize TFlatBitBtn::DrawnSize(const QPixmap& picture) const {
    const QSize size = PictureSize(picture);
    return {size.width() * magnification_ / 100, size.height() * magnification_ / 100};
}

QSize TFlatBitBtn::sizeHint() const {
    return DrawnSize(enable_) + QSize(2, 2);
}

void TFlatBitBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (shadow_ || isDown() || (isEnabled() && (pressedSinceEnter_ || (mouseEnterShadow_ && underMouse()))))
        DrawFlatFrame(painter, rect(), color_, isDown());

    const QPixmap& picture = isEnabled() || disable_.isNull() ? enable_ : disable_;
    const QSize drawn = DrawnSize(picture);
    const int offset = isDown() ? 1 : 0;
    const QPoint corner((width() - drawn.width()) / 2 + offset, (height() - drawn.height()) / 2 + offset);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!drawn.isEmpty())
        painter.drawPixmap(QRect(corner, drawn), picture);
    if (hasFocus())
        DrawFocusRing(painter, rect());
}

void TFlatBitBtn::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    pressedSinceEnter_ = pressedSinceEnter_ || isDown();
}

void TFlatBitBtn::leaveEvent(QEvent* event) {
    pressedSinceEnter_ = false;
    QAbstractButton::leaveEvent(event);
    update();
}

void TFlatStrBitBtn::SetCenter(bool center) {
    center_ = center;
    updateGeometry();
    update();
}

void TFlatStrBitBtn::SetLines(const QStringList& lines) {
    lines_ = lines;
    setAccessibleName(lines.join(' '));
    updateGeometry();
    update();
}

void TFlatStrBitBtn::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

QStringList TFlatStrBitBtn::ShownLines() const {
    return center_ || lines_.isEmpty() ? QStringList{text()} : lines_;
}

QSize TFlatStrBitBtn::sizeHint() const {
    const QStringList lines = ShownLines();
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    const int height = static_cast<int>(lines.size() - 1) * kLineStep + fontMetrics().height();
    return TFlatBitBtn::sizeHint().expandedTo(QSize(widest, height) + 2 * QSize(kTextMargin, kTextMargin));
}

void TFlatStrBitBtn::paintEvent(QPaintEvent* event) {
    TFlatBitBtn::paintEvent(event);
    QPainter painter(this);
    painter.setPen(fontColor_.isValid() ? fontColor_ : palette().buttonText().color());
    if (center_) {
        painter.drawText(isDown() ? rect().translated(1, 1) : rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
        return;
    }
    int baseline = kTextMargin + fontMetrics().ascent();
    for (const QString& line : ShownLines()) {
        painter.drawText(kTextMargin, baseline, fontMetrics().elidedText(line, Qt::ElideRight, width() - kTextMargin));
        baseline += kLineStep;
    }
}

} // namespace norvel
