#include "server/net/Query.h"

#include "foundation/text/UrlCoding.h"
#include "platform/Codec.h"

namespace norvel {
namespace {

bool BreaksBody(unsigned char byte) {
    return byte < ' ' || byte == 0x7F || byte == '&';
}

bool BreaksRequestLine(unsigned char byte) {
    return BreaksBody(byte) || byte == ' ' || byte == '#' || byte >= 0x80;
}

} // namespace

QByteArray BuildQuery(const THashString& params, THttpMethod method) {
    // Latin-1 carries the bytes through the table unchanged.
    const auto escape = [method](const QString& text) {
        return QString::fromLatin1(
            PercentEncodeBytes(EncodeCp932(text), method == THttpMethod::Get ? BreaksRequestLine : BreaksBody));
    };
    THashString escaped;
    for (const auto& [key, value] : params)
        escaped.Put(escape(key), escape(value));
    return escaped.ToQueryString().toLatin1();
}

} // namespace norvel
