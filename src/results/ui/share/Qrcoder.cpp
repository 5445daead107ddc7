#include "results/ui/share/Qrcoder.h"

#include "platform/Codec.h"
#include "platform/Files.h"

#include <QImage>

namespace norvel {

TQrcoder::TQrcoder(const TFolders& folders)
    : library_(folders.InProgram(kNativeLibraryName)), writeMatrix_(library_.Find<decltype(IYR21853)>("IYR21853")) {}

bool TQrcoder::MakeQRBitmap(const QString& text, const QString& base) const {
    const QString matrix = base + ".txt";
    const bool made =
        writeMatrix_ &&
        writeMatrix_(kGuardQrCode, EncodeCp932(text).constData(), QFile::encodeName(matrix).constData()) >= 0 &&
        MatrixFileToBitmap(matrix, base + ".bmp");
    QFile::remove(matrix);
    return made;
}

bool TQrcoder::MatrixFileToBitmap(const QString& matrixPath, const QString& bitmapPath) {
    const QStringList rows = ReadTextLines(matrixPath).value_or(QStringList());
    if (rows.isEmpty() || rows.contains(QString()))
        return false;
    QImage picture(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < std::min<qsizetype>(picture.width(), rows[y].size()); ++x) {
            if (rows[y][x] == u'1')
                picture.setPixelColor(x, y, Qt::black);
        }
    }
    return picture.save(bitmapPath, "BMP");
}

} // namespace norvel
