#include "foundation/text/Xango.h"

#include "native/Krn40004.h"
#include "platform/Codec.h"
#include "platform/Files.h"

#include <array>

namespace norvel {
namespace {

constexpr int kCapacity = 8192;
constexpr char kStructureDelimiters[] = "[]=";
constexpr char kRawMarker[] = "\xFF\xFF\xFF";
constexpr qsizetype kRawMarkerSize = 3;

QByteArray Transform(const QByteArray& input, Txango::TDirection direction) {
    std::array<char, kCapacity + 1> area;
    const auto size = static_cast<int32_t>(input.size());
    const int count = direction == Txango::TDirection::Encipher
                          ? IUP29482(kGuardEncipher, input.constData(), size, area.data(), kCapacity)
                          : KJI21390(kGuardDecipher, input.constData(), size, area.data(), kCapacity);
    return count > 0 ? QByteArray(area.data(), static_cast<qsizetype>(qstrnlen(area.data(), count))) : QByteArray();
}

/// Works on bytes, because a delimiter may be the trail byte of a character that was enciphered in two pieces.
QByteArray TransformPieces(const QByteArray& bytes, const char* delimiters, Txango::TDirection direction) {
    if (*delimiters == '\0')
        return Transform(bytes, direction);
    QByteArrayList pieces = bytes.split(*delimiters);
    for (QByteArray& piece : pieces)
        piece = TransformPieces(piece, delimiters + 1, direction);
    return pieces.join(*delimiters);
}

} // namespace

QString Txango::Encipher(const QString& text) {
    return QString::fromLatin1(Transform(EncodeCp932(text), TDirection::Encipher));
}

QString Txango::Decipher(const QString& text) {
    return DecodeCp932(Transform(text.toLatin1(), TDirection::Decipher));
}

QString Txango::TransformStructured(const QString& text, TDirection direction) {
    return DecodeCp932(TransformPieces(EncodeCp932(text), kStructureDelimiters, direction));
}

QString EncipherString(const QString& text) {
    return Txango::Encipher(text);
}

QString DecipherFieldValue(const QByteArray& stored) {
    if (!stored.startsWith(kRawMarker))
        return Txango::Decipher(QString::fromLatin1(stored));
    const QByteArray raw = stored.mid(kRawMarkerSize);
    return Txango::Decipher(QString::fromLatin1(raw.mid(raw.startsWith('\xFF') ? 1 : 0).toHex().toUpper()));
}

QByteArray EncipherFieldValue(const QString& text) {
    const QString digits = Txango::Encipher(text);
    return digits.isEmpty() ? QByteArray() : kRawMarker + QByteArray::fromHex(digits.toLatin1());
}

QStringList ReadEncipheredLines(const QString& path) {
    QStringList lines = ReadTextLines(path).value_or(QStringList());
    for (QString& line : lines)
        line = Txango::Decipher(line);
    return lines;
}

TWriteResult WriteEncipheredLines(const QString& path, const QStringList& lines) {
    QStringList stored;
    for (const QString& line : lines)
        stored << Txango::Encipher(line);
    return WriteTextLines(path, stored);
}

} // namespace norvel
