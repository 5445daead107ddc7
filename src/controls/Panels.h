#pragma once

#include <QFrame>

class QLabel;

namespace norvel {

/// A panel that reports the mouse entering and leaving it.
class TPanelEx : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

/// A filled, outlined and optionally rounded box with a centred plain-text caption.
class TShapeLabel : public QWidget {
    Q_OBJECT

public:
    explicit TShapeLabel(QWidget* parent = nullptr);

    QLabel* Label() const { return label_; }
    void SetShape(const QColor& fill, const QColor& outline, qreal radius = 0);
    void BringToFrontWithLabel() { raise(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
    qreal radius_ = 0;
};

} // namespace norvel
