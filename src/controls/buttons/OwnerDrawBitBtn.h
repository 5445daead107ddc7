#pragma once

#include <QPixmap>
#include <QPushButton>

namespace norvel {

/// A push button that takes the size and the shape of its glyph; without a glyph it is an ordinary button.
class TOwnerDrawBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TOwnerDrawBitBtn(QWidget* parent = nullptr);

    /// `glyph` holds `numGlyphs` frames side by side: normal, disabled, pressed, focused. The first stands in for those
    /// that are missing. In a glyph without transparency the colour of the top-left pixel is transparent.
    void SetGlyph(const QPixmap& glyph, int numGlyphs = 1);

signals:
    /// Lets the owner paint over the finished button; connect it directly.
    void OnDrawButton(QPainter& painter, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int CurrentFrame() const;

    QPixmap glyph_;
    int numGlyphs_ = 1;
};

} // namespace norvel
