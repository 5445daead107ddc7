#include "native/Krn40004.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "support/Testing.h"

#include <QImage>
#include <QProcess>

namespace norvel {
namespace {

QByteArray OutputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    return process.readAllStandardOutput();
}

class Native : public testing::Test {
protected:
    QByteArray Path(const QString& name) const { return QFile::encodeName(sandbox_.Path(name)); }

    QByteArray Write(const QString& name, const QByteArray& bytes) const {
        EXPECT_TRUE(WriteFileBytes(sandbox_.Path(name), bytes));
        return Path(name);
    }

private:
    TSandbox sandbox_;
};

} // namespace

TEST_F(Native, ExportsTenNamesAndNeedsOnlyTheCLibraryZlibAndLibmd) {
    const QString library = SuiteFolder() + '/' + kNativeLibraryName;
    EXPECT_THAT(SplitLines(OutputOf("nm", {"-D", "--defined-only", "--just-symbols", library})),
                testing::UnorderedElementsAre("FXG49741", "IUP29482", "KJI21390", "RPR10577", "CXR00263", "calcrc",
                                              "ZOZ01065", "MSJ02232", "PXJ23980", "IYR21853"));
    // A build with the sanitizers adds their run-time libraries.
    for (const QByteArray& line : SplitLines(OutputOf("readelf", {"-d", library}))) {
        if (line.contains("(NEEDED)")) {
            EXPECT_THAT(line.toStdString(),
                        testing::ContainsRegex("\\[(libc|libz|libmd|ld-linux[-_a-z0-9]*|libasan|libubsan)\\.so"));
        }
    }
}

TEST_F(Native, WrongGuardTouchesNothing) {
    const QByteArray path = Write("a", "text");
    char area[kKanaAreaSize] = "kept";
    EXPECT_THAT((std::array{FXG49741(0, "a", area), IUP29482(0, "a", 1, area, 9), KJI21390(0, "00", 2, area, 9),
                            RPR10577(0, path, area), CXR00263(0, path, area), ZOZ01065(0, path), MSJ02232(0, path),
                            PXJ23980(0, "a", area), IYR21853(0, "a", path)}),
                testing::Each(-1));
    EXPECT_STREQ(area, "kept");
    EXPECT_EQ(ReadFileBytes(path), "text");
}

TEST_F(Native, DigestAgreesWithMd5sum) {
    for (const QByteArray& text : {QByteArray(), EncodeCp932("20240501東京").repeated(20)}) {
        char digest[kDigestAreaSize];
        ASSERT_EQ(FXG49741(kGuardDigest, text.constData(), digest), 0);
        EXPECT_EQ(digest, OutputOf("md5sum", {Write("text", text)}).left(32));
    }
}

TEST_F(Native, ChecksumsCoverLongPathsAndReportReadErrors) {
    const QString folder = QString(200, 'd') + '/' + QString(200, 'e');
    QDir().mkpath(Path(folder));
    const QByteArray path = Write(folder + "/check", "123456789");
    char crc[kCrcAreaSize];
    EXPECT_EQ(RPR10577(kGuardFileCrc, path, crc), 0);
    EXPECT_STREQ(crc, "29B1");
    EXPECT_EQ(calcrc(path, crc), 0);
    EXPECT_STREQ(crc, "BB3D");

    QByteArray area = path + ".copy";
    EXPECT_EQ(CXR00263(kGuardCopyWithCrc, path, area.data()), 0);
    EXPECT_STREQ(area.constData(), "29B1");
    EXPECT_EQ(ReadFileBytes(path + ".copy"), "123456789\x29\xB1");

    // A folder opens but cannot be read.
    EXPECT_EQ(RPR10577(kGuardFileCrc, Path(folder), crc), -1);
    EXPECT_EQ(calcrc(Path(folder), crc), -1);
}

TEST_F(Native, OverlongFileIsCheckedByItsBeginningAndNotCopied) {
    const QByteArray longest(16'388'608, 'x');
    const QByteArray tooLong = Write("long", longest + 'y');
    char crcs[2][kCrcAreaSize];
    ASSERT_EQ(RPR10577(kGuardFileCrc, Write("longest", longest), crcs[0]), 0);
    ASSERT_EQ(RPR10577(kGuardFileCrc, tooLong, crcs[1]), 0);
    EXPECT_STREQ(crcs[0], crcs[1]);

    QByteArray destination = Write("destination", "old");
    EXPECT_EQ(CXR00263(kGuardCopyWithCrc, tooLong, destination.data()), -1);
    EXPECT_EQ(ReadFileBytes(Path("destination")), "old");
}

TEST_F(Native, ByteTransformIsFixedAndReversible) {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    char text[513];
    char back[256];
    EXPECT_EQ(IUP29482(kGuardEncipher, bytes, 256, text, 511), -1);
    ASSERT_EQ(IUP29482(kGuardEncipher, bytes, 256, text, 512), 512);
    EXPECT_EQ(QByteArray(text, 6), "FFF7EF"); // stored files depend on this
    EXPECT_EQ(KJI21390(kGuardDecipher, text, 512, back, 255), -1);
    EXPECT_EQ(KJI21390(kGuardDecipher, text, 511, back, 256), 255);
    ASSERT_EQ(KJI21390(kGuardDecipher, text, 512, back, 256), 256);
    EXPECT_EQ(QByteArray(back, 256), bytes);
}

TEST_F(Native, GzipAgreesWithTheGzipProgram) {
    const QByteArray text = QByteArray("timetable ").repeated(9000);
    ASSERT_EQ(MSJ02232(kGuardGzip, Write("a", text)), 0);
    EXPECT_FALSE(QFile::exists(Path("a")));
    EXPECT_EQ(OutputOf("gzip", {"-dc", Path("a.gz")}), text);
    EXPECT_EQ(ZOZ01065(kGuardGunzip, Path("a")), -1);

    const QByteArray packed = OutputOf("gzip", {"-c", Write("b", text)});
    for (const QByteArray& content : {packed, text}) {
        ASSERT_EQ(ZOZ01065(kGuardGunzip, Write("c.gz", content)), 0);
        EXPECT_EQ(ReadFileBytes(Path("c")), text);
        EXPECT_FALSE(QFile::exists(Path("c.gz")));
    }
    EXPECT_EQ(ZOZ01065(kGuardGunzip, Write("cut.gz", packed.chopped(20))), -1);
    EXPECT_TRUE(QFile::exists(Path("cut.gz")));
}

TEST_F(Native, ConvertsRomaji) {
    const std::pair<QByteArray, QString> cases[] = {
        {"ShinJuku", "しんじゅく"},
        {"kanda", "かんだ"},
        {"kan", "かん"},
        {"nippori", "にっぽり"},
        {"nya", "にゃ"},
        {"namba", "なんば"},
        {"shimbashi", "しんばし"},
        {"mma", "んま"},
        {"centerkita", "せんたーきた"},
        {"1a -~\\", "１あ　ー￣￥"},
        {"n1a", "ん１"},
        {"aqz" + QByteArray(999, 'a'), "あ"},
        {'a' + QByteArray("kyo").repeated(99), "あ" + QString("きょ").repeated(24) + "き"}};
    for (const auto& [romaji, expected] : cases) {
        char kana[kKanaAreaSize];
        ASSERT_EQ(PXJ23980(kGuardRomaji, romaji, kana), 0);
        EXPECT_EQ(DecodeCp932(QByteArray(kana)), expected);
    }
}

TEST_F(Native, QrCodeIsReadBackByZbar) {
    for (int length = 1; length <= kMaxQrCodeBytes; length += 7) {
        const QByteArray text =
            QByteArray("http://example.invalid/p?id=" + QByteArray::number(length * 7919)).repeated(4).left(length);
        ASSERT_EQ(IYR21853(kGuardQrCode, text, Path("qr.txt")), 0);
        const QByteArray file = ReadFileBytes(Path("qr.txt")).value();
        ASSERT_EQ(file.size(), 49 * 51);
        QImage image(49, 49, QImage::Format_RGB32);
        for (int at = 0; at < 49 * 49; ++at)
            image.setPixelColor(at % 49, at / 49, file[at / 49 * 51 + at % 49] == '1' ? Qt::black : Qt::white);
        ASSERT_TRUE(image.scaled(245, 245).save(QString(Path("qr.png"))));
        EXPECT_EQ(OutputOf("zbarimg", {"-q", "--nodbus", "--raw", Path("qr.png")}), text + '\n');
    }
    EXPECT_EQ(IYR21853(kGuardQrCode, QByteArray(107, 'a'), Path("none.txt")), -1);
    EXPECT_FALSE(QFile::exists(Path("none.txt")));
}

} // namespace norvel
