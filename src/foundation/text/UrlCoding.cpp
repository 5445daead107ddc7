#include "foundation/text/UrlCoding.h"

#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <string_view>

namespace norvel {

QByteArray PercentEncodeBytes(const QByteArray& bytes, bool (*mustEscape)(unsigned char)) {
    QByteArray encoded;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (mustEscape(value)) {
            encoded += '%' + FormatHex(value, 2).toLatin1();
        } else {
            encoded += byte;
        }
    }
    return encoded;
}

QString UrlEncode(const QString& text) {
    return QString::fromLatin1(PercentEncodeBytes(EncodeCp932(text), [](unsigned char byte) {
        return byte <= ' ' || byte >= 0x7F || std::string_view("#%*+<>").find(char(byte)) != std::string_view::npos;
    }));
}

std::optional<QString> UrlDecode(const QString& text) {
    const QByteArray encoded = EncodeCp932(text);
    QByteArray bytes;
    for (qsizetype at = 0; at < encoded.size(); ++at) {
        if (encoded[at] != '%') {
            bytes += encoded[at] == '+' ? ' ' : encoded[at];
            continue;
        }
        const std::optional<unsigned> value = ParseHex(QString::fromLatin1(encoded.mid(at + 1, 2)));
        if (!value || at + 2 >= encoded.size())
            return std::nullopt;
        bytes += static_cast<char>(*value);
        at += 2;
    }
    return DecodeCp932(bytes);
}

} // namespace norvel
