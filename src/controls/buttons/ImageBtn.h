#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace norvel {

/// A button that is nothing but its picture: one each for normal, pressed and disabled. Its size hint is the picture's
/// size. Tab reaches it; a click leaves the focus where it is.
class TImageBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit TImageBtn(QWidget* parent = nullptr);
    /// With the pictures of `baseName` and `hint` as tool tip and accessible name.
    TImageBtn(const QString& baseName, const QString& hint, QWidget* parent = nullptr);

    /// Takes "<base>.bmp", "<base>_On.bmp" and "<base>_Off.bmp" (or "_on", "_off") of the folder "bmp". Without the
    /// first of them the button keeps the pictures it has. The other two are read when the button first needs them.
    void LoadPictures(const QString& baseName);
    void SetEnableBmp(const QPixmap& picture);
    void SetDownBmp(const QPixmap& picture);
    void SetDisableBmp(const QPixmap& picture);

    /// The picture for the present state; a checked button counts as pressed.
    QPixmap Picture() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// A picture that is read from its file on first use.
    struct TStatePicture {
        QString Name;
        QPixmap Picture;
        const QPixmap& Get();
    };

    QPixmap normal_;
    mutable TStatePicture down_;
    mutable TStatePicture disabled_;
};

} // namespace norvel
