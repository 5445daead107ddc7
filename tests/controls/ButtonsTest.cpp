#include "controls/Pictures.h"
#include "controls/buttons/FlatBitBtn.h"
#include "controls/buttons/ImageBtn.h"
#include "controls/buttons/OwnerDrawBitBtn.h"
#include "controls/buttons/RgnBtn.h"
#include "support/controls/Dialogs.h"

#include <QSignalSpy>

namespace norvel {
namespace {

QImage Look(QWidget& widget) {
    return widget.grab().toImage();
}

TEST(ImageBtn, LooksDifferentInEveryStateAndWorksByKeyboard) {
    for (const char* name : {"Print", "Delete"}) { // "_On" and "_on"
        TImageBtn button(name, "印刷");
        button.adjustSize();
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        const QImage normal = Look(button);
        QTest::keyPress(&button, Qt::Key_Space);
        const QImage pressed = Look(button);
        QTest::keyRelease(&button, Qt::Key_Space);
        EXPECT_EQ(Look(button), normal);
        button.setEnabled(false);
        EXPECT_NE(pressed, normal);
        EXPECT_NE(Look(button), normal);
        EXPECT_NE(Look(button), pressed);
        EXPECT_EQ(clicks.size(), 1);
    }
}

TEST(ImageBtn, KeepsItsPicturesWhenTheNewOnesAreMissing) {
    TImageBtn button("MainAlarmOFF", "ｱﾗｰﾑ設定");
    const QImage before = button.Picture().toImage();
    button.LoadPictures("NoSuchPicture");
    EXPECT_EQ(button.Picture().toImage(), before);
    button.LoadPictures("MainAlarmON");
    EXPECT_NE(button.Picture().toImage(), before);
}

TEST(RgnBtn, OnlyItsShapeTakesClicks) {
    QWidget window;
    window.resize(100, 100);
    TRgnBtn button("prev", "戻る", &window);
    button.SetFitSize(true);
    window.show();
    EXPECT_EQ(window.childAt(19, 19), &button);
    EXPECT_EQ(window.childAt(2, 2), nullptr);
    const QSize fitted = button.size();
    button.resize(90, 90);
    EXPECT_EQ(button.size(), fitted);
    button.SetFitSize(false);
    button.resize(90, 90);
    EXPECT_EQ(button.size(), QSize(90, 90));
}

TEST(FlatBitBtn, FrameSinksWhilePressed) {
    TFlatStrBitBtn button;
    button.resize(40, 20);
    button.SetColor(kAccentColor);
    button.SetMouseEnterShadow(false);
    const auto topEdge = [&] { return Look(button).pixelColor(10, 0).lightness(); };
    EXPECT_EQ(topEdge(), kAccentColor.lightness());
    button.SetShadow(true);
    EXPECT_GT(topEdge(), kAccentColor.lightness());
    button.setDown(true);
    EXPECT_LT(topEdge(), kAccentColor.lightness());

    // Without the frame under the mouse, a click still raises it until the mouse leaves.
    button.setDown(false);
    button.SetShadow(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_GT(topEdge(), kAccentColor.lightness());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(topEdge(), kAccentColor.lightness());
}

TEST(OwnerDrawBitBtn, TakesOneFrameOfItsGlyph) {
    QImage glyph(20, 10, QImage::Format_RGB32);
    glyph.fill(Qt::magenta);
    glyph.setPixelColor(4, 4, Qt::blue);
    glyph.setPixelColor(14, 4, Qt::gray);
    TOwnerDrawBitBtn button;
    button.SetGlyph(QPixmap::fromImage(glyph), 2);
    EXPECT_EQ(button.size(), QSize(10, 10));
    EXPECT_EQ(button.mask(), QRegion(4, 4, 1, 1));
    button.setEnabled(false);
    EXPECT_EQ(Look(button).pixelColor(4, 4), QColor(Qt::gray));
}

} // namespace
} // namespace norvel
