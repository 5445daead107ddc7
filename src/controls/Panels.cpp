#include "controls/Panels.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include "controls/Theme.h"

namespace norvel {

void TPanelEx::enterEvent(QEnterEvent* event) {
    emit OnMouseEnter();
    QFrame::enterEvent(event);
}

void TPanelEx::leaveEvent(QEvent* event) {
    emit OnMouseLeave();
    QFrame::leaveEvent(event);
}

TShapeLabel::TShapeLabel(QWidget* parent) : QWidget(parent), label_(NewPlainLabel({}, this)) {
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(label_);
}

void TShapeLabel::SetShape(const QColor& fill, const QColor& outline, qreal radius) {
    fill_ = fill;
    outline_ = outline;
    radius_ = radius;
    update();
}

void TShapeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline_);
    painter.setBrush(fill_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

} // namespace norvel
