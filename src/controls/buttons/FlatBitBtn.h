#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace norvel {

/// The light and the dark frame colour of a flat button of `color`.
QColor HighlightColorOf(const QColor& color);
QColor ShadowColorOf(const QColor& color);

/// The thin raised or sunken frame of a flat button, also for widgets that paint such buttons themselves.
void DrawFlatFrame(QPainter& painter, const QRect& rect, const QColor& color, bool sunken);

/// A flat button of one colour with a centred picture, framed under the mouse and while pressed.
class TFlatBitBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit TFlatBitBtn(QWidget* parent = nullptr);

    void SetEnableBmp(const QPixmap& picture);
    void SetDisableBmp(const QPixmap& picture);
    /// The size of the drawn picture in percent, kept within 0 to 300.
    void SetBmpMagnification(int percent);
    int BmpMagnification() const { return magnification_; }
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }
    /// Whether the frame is always drawn (default: no), and whether it appears under the mouse (default: yes).
    void SetShadow(bool always);
    void SetMouseEnterShadow(bool underMouse);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize DrawnSize(const QPixmap& picture) const;

    QPixmap enable_;
    QPixmap disable_;
    QColor color_ = Qt::white;
    int magnification_ = 100;
    bool shadow_ = false;
    bool mouseEnterShadow_ = true;
    bool pressedSinceEnter_ = false; ///< a press shows the frame until the mouse leaves, whatever the settings
};

/// A flat button that also shows its text(), or several lines, as plain text.
class TFlatStrBitBtn : public TFlatBitBtn {
    Q_OBJECT

public:
    using TFlatBitBtn::TFlatBitBtn;

    /// Centred (the default), or from the top-left corner.
    void SetCenter(bool center);
    /// Shown instead of the text while the button is not centred.
    void SetLines(const QStringList& lines);
    QStringList Lines() const { return lines_; }
    /// Holds in every state; without it the palette's colour is used.
    void SetFontColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList ShownLines() const;

    QStringList lines_;
    QColor fontColor_;
    bool center_ = true;
};

} // namespace norvel
