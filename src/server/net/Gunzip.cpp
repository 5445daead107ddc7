#include "server/net/Gunzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>

#include "platform/Error.h"

namespace norvel {
namespace {

constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr qsizetype kLargestContent = qsizetype(1) << 29;

} // namespace

bool IsGzip(const QByteArray& bytes) {
    return bytes.startsWith("\x1F\x8B");
}

QByteArray Gunzip(const QByteArray& bytes) {
    z_stream stream = {};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.constData());
    stream.avail_in = static_cast<uInt>(bytes.size());
    QByteArray content;
    std::array<char, 16384> block;
    int state = inflateInit2(&stream, kGzipWindowBits);
    while (state == Z_OK && content.size() <= kLargestContent) {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = block.size();
        state = inflate(&stream, Z_NO_FLUSH);
        content.append(block.data(), static_cast<qsizetype>(block.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    if (state != Z_STREAM_END)
        throw TError("解凍処理エラー");
    return content;
}

} // namespace norvel
