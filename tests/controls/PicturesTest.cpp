#include "controls/Pictures.h"

#include "pictures/PictureFiles.h"
#include "pictures/PicturePainter.h"
#include "platform/Error.h"
#include "support/controls/Dialogs.h"

#include <QPixmapCache>

namespace norvel {
namespace {

TPictureTable Table(const QString& text) {
    TPictureTable table;
    table.Add(text);
    return table;
}

TEST(Pictures, LoadMagnifiedAndMissingOnesAreNull) {
    EXPECT_EQ(PictureSize(LoadPicture("WALK.bmp", 150)), QSize(34, 34));
    EXPECT_EQ(PictureSize(LoadPicture("night/324.bmp")), QSize(30, 30));
    EXPECT_FALSE(LoadIcon("comm_err.ico").isNull());
    EXPECT_TRUE(LoadPicture("missing.bmp").isNull());
    EXPECT_TRUE(LoadPicture("").isNull());
    EXPECT_TRUE(LoadIcon("missing.ico").isNull());
}

TEST(Pictures, PicturesReadAheadAreThoseReadOnDemand) {
    const QStringList names = {"WALK.bmp", "night/324.bmp", "missing.bmp", "WALK.bmp"};
    QPixmapCache::clear();
    QList<QPixmap> onDemand;
    for (const QString& name : names)
        onDemand << LoadPicture(name, 150);
    for (const auto readAhead : {PrefetchPictures, PreloadPictures}) {
        QPixmapCache::clear();
        readAhead(names, 150);
        for (qsizetype index = 0; index < names.size(); ++index) {
            const QPixmap picture = LoadPicture(names[index], 150);
            EXPECT_EQ(picture.toImage(), onDemand[index].toImage()) << names[index].toStdString();
            EXPECT_EQ(picture.devicePixelRatio(), onDemand[index].devicePixelRatio());
        }
    }
}

TEST(Pictures, TheBottomLeftPixelOfAPlainBitmapIsTransparent) {
    QImage bitmap(4, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    for (const QPoint key : {QPoint(0, 1), QPoint(1, 0)})
        bitmap.setPixelColor(key, Qt::magenta);
    const QRegion shape = QRegion(0, 0, 4, 2) - QRect(0, 1, 1, 1) - QRect(1, 0, 1, 1);
    EXPECT_TRUE(BitmapToRegion(bitmap).xored(shape).isEmpty());
    EXPECT_EQ(BitmapToRegion(bitmap, Qt::red).rectCount(), 2);

    const TSandbox sandbox;
    ASSERT_TRUE(bitmap.save(sandbox.Path("plain.bmp")));
    EXPECT_TRUE(PictureRegion(LoadPictureFile(sandbox.Path("plain.bmp"))).xored(shape).isEmpty());
}

TEST(PictureTool, WritesEveryChoiceAndStateInItsColour) {
    const TSandbox sandbox;
    const TPictureTable table = Table("x/{4..5}[,_On].{gif,bmp} 40x30 white block $a\n"
                                      "colour paint red blue\n"
                                      "style block\n"
                                      "    box $1 0 -1 100% 0 paint\n");
    for (const TPicture& picture : table.Pictures())
        WritePicture(table, picture, sandbox.Path(""));

    const QImage gif(sandbox.Path("x/5_On.gif"));
    EXPECT_EQ(qAlpha(gif.pixel(4, 29)), 0);
    EXPECT_EQ(gif.pixelColor(38, 29), QColor(Qt::blue));
    const QImage bmp(sandbox.Path("x/4.bmp"));
    EXPECT_EQ(bmp.pixelColor(4, 0), QColor(Qt::red));
    EXPECT_EQ(bmp.pixelColor(39, 0), QColor(Qt::white));
    EXPECT_EQ(ReadPictureImage(sandbox.Path("x/4.bmp")).size(), QSize(80, 60));
}

TEST(PictureTool, RefusesWhatWouldDrawWrongly) {
    for (const char* text : {"a.bmp 9x9 white nostyle", "a.bmp 9 white", "a.bmp 9x9 white\nA.bmp 9x9 white",
                             "a.bmp 9x9 white\n icon no_such_symbol 1 1 9 red", "a.bmp 9x9 white\n disc 1 1 1 nocolour",
                             "a.bmp 9x9 white\n box 1 1", "a.bmp 9x9 white s\nstyle s\n use s"}) {
        const auto draw = [&] {
            const TPictureTable table = Table(text);
            PaintPicture(table, table.Pictures().at(0), 1);
        };
        EXPECT_THROW(draw(), TError) << text;
    }
}

} // namespace
} // namespace norvel
