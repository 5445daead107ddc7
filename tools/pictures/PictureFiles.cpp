#include "pictures/PictureFiles.h"

#include "pictures/PicturePainter.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QPainter>

namespace norvel {
namespace {

constexpr int kGifColors = 256;
constexpr int kGifTransparent = kGifColors - 1;

QImage OnGround(const QImage& image, const QColor& ground) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(ground);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

/// The pixels as 9-bit LZW codes. A clear code comes before the table could grow, so every code is a literal.
QByteArray GifCodes(const QByteArray& indexes) {
    constexpr int kClear = 256, kEnd = 257, kCodeBits = 9, kRun = 250;
    QByteArray bytes;
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](quint32 code) {
        pending |= code << pendingBits;
        for (pendingBits += kCodeBits; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            bytes.append(static_cast<char>(pending));
    };
    for (qsizetype n = 0; n < indexes.size(); ++n) {
        if (n % kRun == 0)
            put(kClear);
        put(static_cast<quint8>(indexes[n]));
    }
    put(kEnd);
    return pendingBits > 0 ? bytes + static_cast<char>(pending) : bytes;
}

/// Qt reads GIF but does not write it.
QByteArray EncodeGif(const QImage& image, const QColor& ground) {
    const QImage flat = OnGround(image, ground);
    QList<QRgb> palette;
    QByteArray indexes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = flat.pixel(x, y);
            const bool visible = qAlpha(image.pixel(x, y)) >= 96;
            if (visible && !palette.contains(color))
                palette.append(color);
            indexes.append(static_cast<char>(visible ? palette.indexOf(color) : kGifTransparent));
        }
    }
    if (palette.size() > kGifTransparent)
        return {};
    palette.resize(kGifColors, ground.rgb());

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto raw = [&](const QByteArray& part) { out.writeRawData(part.data(), static_cast<int>(part.size())); };
    raw("GIF89a");
    out << quint16(image.width()) << quint16(image.height()) << quint8(0xF7) << quint16(0); // with a global palette
    for (const QRgb color : palette)
        out << quint8(qRed(color)) << quint8(qGreen(color)) << quint8(qBlue(color));
    raw(QByteArray::fromHex("21f904010000ff00")); // the last colour is transparent
    out << quint8(',') << quint32(0) << quint16(image.width()) << quint16(image.height()) << quint8(0) << quint8(8);
    const QByteArray codes = GifCodes(indexes);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        raw(static_cast<char>(block.size()) + block);
    }
    out << quint8(0) << quint8(';');
    return bytes;
}

/// Empty when the format cannot hold the image.
QByteArray Encode(const QImage& image, const QString& format, const QColor& ground) {
    if (format == "gif")
        return EncodeGif(image, ground);
    const bool keepsAlpha = format == "png" || format == "ico";
    QBuffer buffer;
    return (keepsAlpha ? image : OnGround(image, ground)).save(&buffer, format.toLatin1()) ? buffer.data()
                                                                                           : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty() || !WriteFileBytes(path, bytes))
        throw TError("cannot write " + path);
}

} // namespace

void WritePicture(const TPictureTable& table, const TPicture& picture, const QString& folder) {
    const QColor ground(table.ColorText(picture.Ground, 0));
    if (!ground.isValid())
        throw TError(picture.File + ": bad ground " + picture.Ground);
    const QFileInfo file(folder + '/' + picture.File);
    QDir().mkpath(file.path());
    Write(file.filePath(), Encode(PaintPicture(table, picture, 1), file.suffix().toLower(), ground));
    Write(file.filePath() + "@2x.png", Encode(PaintPicture(table, picture, 2), "png", ground));
}

} // namespace norvel
