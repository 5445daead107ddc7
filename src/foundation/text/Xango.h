#pragma once

#include "platform/Files.h"

#include <QStringList>

namespace norvel {

/// The one door to the native library's reversible byte transform. Any failure gives the empty text.
struct Txango {
    enum class TDirection { Encipher, Decipher };

    /// Two hexadecimal digits per code page 932 byte, for texts of up to 4,096 bytes.
    static QString Encipher(const QString& text);
    static QString Decipher(const QString& text);
    /// Transforms the pieces between "[", "]" and "=", which stay in place.
    static QString TransformStructured(const QString& text, TDirection direction);
};

QString EncipherString(const QString& text);
/// Reads a stored value that is either enciphered text or the raw enciphered bytes behind the marker FF FF FF.
QString DecipherFieldValue(const QByteArray& stored);
/// The raw form that DecipherFieldValue reads; empty for an empty text.
QByteArray EncipherFieldValue(const QString& text);

/// The deciphered lines of a file whose every line is enciphered; none when it cannot be read.
QStringList ReadEncipheredLines(const QString& path);
/// Replaces the file atomically; false when it cannot be written.
TWriteResult WriteEncipheredLines(const QString& path, const QStringList& lines);

} // namespace norvel
