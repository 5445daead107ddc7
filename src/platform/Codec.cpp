#include "platform/Codec.h"

#include "platform/Error.h"

#include <algorithm>
#include <iconv.h>

namespace norvel {
namespace {

constexpr const char* kCodePage = "CP932";
constexpr const char* kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

/// One direction of iconv.
class TConverter {
public:
    TConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw TError("文字コード CP932 の変換を利用できません。");
    }
    ~TConverter() { iconv_close(handle_); }
    Q_DISABLE_COPY_MOVE(TConverter)

    /// Converts until the input ends or cannot be converted, and advances both positions.
    void Convert(const char*& in, const char* inEnd, char*& out, const char* outEnd) {
        auto* source = const_cast<char*>(in);
        size_t inLeft = inEnd - in;
        size_t outLeft = outEnd - out;
        iconv(handle_, &source, &inLeft, &out, &outLeft);
        in = source;
    }

private:
    iconv_t handle_;
};

QByteArray Encode(const QString& text, bool& complete) {
    complete = true;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();

    thread_local TConverter converter(kCodePage, kUtf16);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const char* in = reinterpret_cast<const char*>(text.constData());
    const char* const inEnd = in + text.size() * sizeof(QChar);
    char* out = bytes.data();
    for (;;) {
        converter.Convert(in, inEnd, out, bytes.constEnd());
        if (in == inEnd)
            break;
        const auto* bad = reinterpret_cast<const QChar*>(in);
        const bool pair = bad->isHighSurrogate() && bad + 1 != text.constEnd() && bad[1].isLowSurrogate();
        in += (pair ? 2 : 1) * sizeof(QChar);
        *out++ = '?';
        complete = false;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace

QByteArray EncodeCp932(const QString& text) {
    bool complete = true;
    return Encode(text, complete);
}

bool CanEncodeCp932(const QString& text) {
    bool complete = true;
    Encode(text, complete);
    return complete;
}

QString DecodeCp932(QByteArrayView bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);

    thread_local TConverter converter(kUtf16, kCodePage);
    QString text(bytes.size(), Qt::Uninitialized);
    const char* in = bytes.begin();
    char* const start = reinterpret_cast<char*>(text.data());
    char* out = start;
    for (;;) {
        converter.Convert(in, bytes.end(), out, start + text.size() * sizeof(QChar));
        if (in == bytes.end())
            break;
        ++in;
        *reinterpret_cast<QChar*>(out) = QChar::ReplacementCharacter;
        out += sizeof(QChar);
    }
    text.truncate((out - start) / sizeof(QChar));
    return text;
}

int Cp932Length(const QString& text) {
    return static_cast<int>(EncodeCp932(text).size());
}

QString CutToCp932Bytes(const QString& text, int maxBytes) {
    qsizetype kept = 0;
    for (int used = 0; kept < text.size();) {
        const int units = text[kept].isHighSurrogate() ? 2 : 1;
        used += Cp932Length(text.mid(kept, units));
        if (used > maxBytes)
            break;
        kept += units;
    }
    return text.left(kept);
}

int CompareCp932(const QString& left, const QString& right) {
    return EncodeCp932(left).compare(EncodeCp932(right));
}

} // namespace norvel
