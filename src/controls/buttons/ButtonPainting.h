#pragma once

#include <QPixmap>

class QAbstractButton;
class QPainter;

namespace norvel {

/// What all picture buttons share: hover repaints, and focus by Tab only.
void SetUpPictureButton(QAbstractButton* button);

/// `picture` with `color` laid over its visible pixels.
QPixmap Tinted(const QPixmap& picture, const QColor& color);

/// The ring that marks the keyboard focus, just inside `rect`.
void DrawFocusRing(QPainter& painter, const QRect& rect);

} // namespace norvel
