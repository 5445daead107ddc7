#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Shift-JIS): the encoding on the wire, in files and in the native library.

namespace norvel {

/// A character without a code becomes "?". The input methods' 〜, − and ¥ get the codes of ～, － and \.
QByteArray EncodeCp932(const QString& text);

/// A byte that starts no character becomes U+FFFD.
QString DecodeCp932(QByteArrayView bytes);

/// True when every character has a code.
bool CanEncodeCp932(const QString& text);

/// The text as code page 932 can hold it: a variant becomes the character that travellers type (麴 becomes 麹,
/// 𠮷 becomes 吉), variation selectors go, and what has no code at all becomes "〓", or is left out when it is a
/// sign or a pictograph. `lossy` tells whether something had no code.
QString FoldToCp932(const QString& text, bool* lossy = nullptr);

/// True for the first byte of a double-byte character.
constexpr bool IsCp932LeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

/// The length in bytes, which is also the width in half-width columns.
int Cp932Length(const QString& text);

/// The longest beginning of whole characters that fits into `maxBytes`.
QString CutToCp932Bytes(const QString& text, int maxBytes);

/// Negative, zero or positive by the order of the encoded bytes, which is not the order of Unicode.
int CompareCp932(const QString& left, const QString& right);

} // namespace norvel
