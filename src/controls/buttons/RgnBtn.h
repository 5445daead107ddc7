#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace norvel {

/// A button cut to the shape of its normal picture: beside the shape, the mouse reaches whatever lies below.
class TRgnBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit TRgnBtn(QWidget* parent = nullptr);
    /// With "<base>_enable.bmp", "<base>_down.bmp" and "<base>_disable.bmp" of the folder "bmp", and `hint` as tool
    /// tip and accessible name.
    TRgnBtn(const QString& baseName, const QString& hint, QWidget* parent = nullptr);

    void SetEnableBmp(const QPixmap& picture);
    void SetDisableBmp(const QPixmap& picture);
    void SetDownBmp(const QPixmap& picture);
    void SetOverBmp(const QPixmap& picture);
    /// While set, the button reaches exactly to the right and bottom edge of its shape.
    void SetFitSize(bool fit);

    /// The picture for the present state; the normal one stands in for any that is missing.
    QPixmap Picture() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void FitToShape();

    QPixmap enable_;
    QPixmap disable_;
    QPixmap down_;
    QPixmap over_;
    QRegion shape_;
    bool fitSize_ = false;
};

} // namespace norvel
