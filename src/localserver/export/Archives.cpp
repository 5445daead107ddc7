#include "localserver/export/Archives.h"

#include "foundation/settings/DataKinds.h"
#include "localserver/export/Export.h"
#include "native/Krn40004.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QTemporaryDir>

#include <numeric>
#include <zlib.h>

namespace norvel::localserver {
namespace {

constexpr char kAllKinds[] = "Z0";
constexpr int kTarBlock = 512;

// A plain ustar record: the clients would take any extended header for a file.
QByteArray TarEntry(const QString& name, const QByteArray& content, qint64 modified) {
    QByteArray header(kTarBlock, '\0');
    const auto put = [&](int at, const QByteArray& text) { header.replace(at, text.size(), text); };
    const auto octal = [](qint64 value, int digits) {
        return QByteArray::number(value, 8).rightJustified(digits, '0');
    };
    put(0, name.toLatin1());
    put(100, octal(0644, 7));
    put(108, octal(0, 7));
    put(116, octal(0, 7));
    put(124, octal(content.size(), 11));
    put(136, octal(modified, 11));
    put(148, "        0"); // the checksum counts as blanks; then the type of an ordinary file
    put(257, "ustar");
    put(263, "00");
    put(148, octal(std::accumulate(header.cbegin(), header.cend(), 0), 6) + '\0');
    return header + content + QByteArray((kTarBlock - content.size() % kTarBlock) % kTarBlock, '\0');
}

TArchive Pack(const QByteArray& entries, const QString& scratchPath) {
    const QByteArray bytes = Gzip(entries + QByteArray(2 * kTarBlock, '\0'));
    std::array<char, kCrcAreaSize> crc{};
    if (!WriteFileBytes(scratchPath, bytes) ||
        RPR10577(kGuardFileCrc, QFile::encodeName(scratchPath).constData(), crc.data()) == kNativeFailure)
        throw TError("cannot write " + scratchPath);
    return {bytes, crc.data()};
}

} // namespace

const std::map<QString, TArchive>& TArchiveStore::Archives() {
    const std::scoped_lock lock(mutex_);
    if (!archives_.empty())
        return archives_;
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw TError(folder.errorString());
    ExportNetwork(network_, folder.path(), origin_);
    const qint64 modified = std::max<qint64>(0, network_.Version.startOfDay(Qt::UTC).toSecsSinceEpoch());
    std::map<QString, TArchive> archives;
    QByteArray all;
    for (const QString& kind : DataKindCodes()) {
        QByteArray entries;
        for (const QString& name : ListFiles(folder.path(), 'D' + kind + "000??.*")) {
            const QByteArray content = ReadFileBytes(folder.filePath(name)).value();
            if (!content.isEmpty())
                entries += TarEntry(name, content, modified);
        }
        if (!entries.isEmpty())
            archives[kind] = Pack(entries, folder.filePath("archive"));
        all += entries;
    }
    archives[kAllKinds] = Pack(all, folder.filePath("archive"));
    return archives_ = std::move(archives);
}

QByteArray Gzip(const QByteArray& bytes) {
    constexpr int kGzipWindowBits = MAX_WBITS + 16;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw TError("cannot start compressing");
    QByteArray packed(qsizetype(deflateBound(&stream, bytes.size())), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw TError("cannot compress");
    return packed;
}

} // namespace norvel::localserver
