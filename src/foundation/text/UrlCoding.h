#pragma once

#include <QString>

#include <optional>

namespace norvel {

/// Percent-encodes the code page 932 bytes of a parameter value: bytes from 0x80, controls, the blank and
/// # % * + < >. Everything else stays literal, also "&" and the ASCII trail bytes of double-byte characters.
QString UrlEncode(const QString& text);
/// The inverse, which also reads "+" as a blank; nothing when a "%" is not followed by two hexadecimal digits.
std::optional<QString> UrlDecode(const QString& text);

/// Writes every byte for which `mustEscape` holds as "%XX".
QByteArray PercentEncodeBytes(const QByteArray& bytes, bool (*mustEscape)(unsigned char));

} // namespace norvel
