#include "localserver/FeedFolder.h"

#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "support/localserver/LocalServer.h"

#include <QDir>
#include <QProcess>
#include <zlib.h>

namespace norvel::localserver {
namespace {

void PutShort(QByteArray& bytes, uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void PutLong(QByteArray& bytes, uint32_t value) {
    PutShort(bytes, uint16_t(value & 0xFFFF));
    PutShort(bytes, uint16_t(value >> 16));
}

QByteArray Deflated(const QByteArray& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray packed(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

// A zip archive as archivers write it: a local header and the data of each file, then the list of them all.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& files) {
    QByteArray archive;
    QByteArray directory;
    for (const auto& [name, content] : files) {
        // The small files are stored as they are, the others deflated.
        const bool deflate = content.size() > 100;
        const QByteArray data = deflate ? Deflated(content) : content;
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
        const QByteArray utf8 = name.toUtf8();
        const auto header = [&](QByteArray& out, bool central) {
            PutLong(out, central ? 0x02014b50 : 0x04034b50);
            if (central)
                PutShort(out, 20);
            PutShort(out, 20);
            PutShort(out, 0x0800);
            PutShort(out, deflate ? 8 : 0);
            PutLong(out, 0);
            PutLong(out, crc);
            PutLong(out, uint32_t(data.size()));
            PutLong(out, uint32_t(content.size()));
            PutShort(out, uint16_t(utf8.size()));
            PutShort(out, 0);
            if (central) {
                PutShort(out, 0);
                PutShort(out, 0);
                PutShort(out, 0);
                PutLong(out, 0);
                PutLong(out, uint32_t(archive.size()));
            }
            out += utf8;
        };
        header(directory, true);
        header(archive, false);
        archive += data;
    }
    const uint32_t offset = uint32_t(archive.size());
    archive += directory;
    PutLong(archive, 0x06054b50);
    PutLong(archive, 0);
    PutShort(archive, uint16_t(files.size()));
    PutShort(archive, uint16_t(files.size()));
    PutLong(archive, uint32_t(directory.size()));
    PutLong(archive, offset);
    PutShort(archive, 0);
    return archive;
}

// The files of a feed folder, under `prefix` within the archive.
std::vector<std::pair<QString, QByteArray>> FilesOf(const TFeedFolder& feed, const QString& prefix) {
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& name : QDir(feed.Path()).entryList(QDir::Files))
        files.emplace_back(prefix + name, *ReadFileBytes(QDir(feed.Path()).filePath(name)));
    return files;
}

int Export(const QString& network, const QString& out, QString* errors = nullptr) {
    QProcess server;
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", network, "--out", out});
    if (!server.waitForFinished(120'000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(server.readAllStandardError());
    return server.exitCode();
}

// Operators publish feeds as .zip files, with the files at the top or in a folder of their own; both are exported and
// served as they are, and nothing of the archive is written outside the feed's own files.
TEST(FeedArchive, IsExportedAndServedAsPublished) {
    const TFeedFolder feed;
    const QTemporaryDir folder;
    const QString flat = folder.filePath("flat.zip");
    const QString nested = folder.filePath("nested.zip");
    ASSERT_TRUE(WriteFileBytes(flat, Zip(FilesOf(feed, ""))));
    std::vector<std::pair<QString, QByteArray>> files = FilesOf(feed, "kaze-2025/");
    files.emplace_back("__MACOSX/kaze-2025/._stops.txt", QByteArray("\0\5\26\7", 4));
    files.emplace_back("kaze-2025/../escaped.txt", QByteArray("x"));
    files.emplace_back("kaze-2025/notes/readme.txt", QByteArray("x"));
    ASSERT_TRUE(WriteFileBytes(nested, Zip(files)));

    for (const QString& archive : {flat, nested}) {
        SCOPED_TRACE(archive.toStdString());
        const QTemporaryDir out;
        QString errors;
        EXPECT_EQ(Export(archive, out.path(), &errors), 0) << errors.toStdString();
        EXPECT_TRUE(QFile::exists(out.filePath("D2000000.DAT")));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("escaped.txt")));

    // The server reads the archive too and finds the route.
    const TNetwork network = feed.Load();
    TSandbox sandbox;
    TLocalServer server(sandbox, TLocalServer::kUsualTime, nested);
    TServerSession session(sandbox.Folders(), TSettings());
    session.SetCurrentDate(TLocalServer::kUsualDate);
    THashString params{{"history_off", "1"}};
    session.AddCommonSearchParams(params);
    const auto code = [&](const QString& name) {
        return QString::number(network.Stations[network.FindStationNamed(name).value()].Code);
    };
    for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                {"SF", code("西")},
                                                {"ST", code("東")},
                                                {"DT", TLocalServer::kUsualDate},
                                                {"TM", "0750"},
                                                {"PN", "1"}})
        params.Put(key, value);
    TNorikae request(session, params);
    request.Execute();
    const TTrainDoc result = std::move(*request.GetResult());
    ASSERT_TRUE(result.RouteList);
    QStringList arrivals;
    for (const TRoute& route : *result.RouteList)
        arrivals += route.LineList->Last().StationTo->Time->Hour + ':' + route.LineList->Last().StationTo->Time->Minute;
    EXPECT_EQ(arrivals, QStringList({"8:20"}));
}

TEST(FeedArchive, ThatCannotBeReadIsRefusedWithTheReason) {
    const TFeedFolder feed;
    const QTemporaryDir folder;
    const QByteArray whole = Zip(FilesOf(feed, "feed/"));
    QByteArray damaged = whole;
    // A byte of the data of the first file, which is stored.
    damaged[30 + 17] = char(damaged[30 + 17] ^ 0x55);
    const struct {
        QByteArray Content;
        const char* Reason;
    } cases[] = {
        {whole.left(whole.size() / 2), "is no zip archive"},
        {damaged, "is damaged"},
        {Zip({{"feed/readme.txt", "x"}}), "holds no feed"},
        // A file that packs a thousandfold, as no text of a feed does.
        {Zip([&] {
             std::vector<std::pair<QString, QByteArray>> files = FilesOf(feed, "feed/");
             files.emplace_back("feed/notes.txt", QByteArray(32 << 20, 'x'));
             return files;
         }()),
         "would unpack to 32 MB from 1 MB, which no feed does"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Reason);
        const QString path = folder.filePath("feed.zip");
        ASSERT_TRUE(WriteFileBytes(path, each.Content));
        const QTemporaryDir out;
        QString errors;
        EXPECT_EQ(Export(path, out.path(), &errors), 1);
        EXPECT_THAT(errors.toStdString(), testing::HasSubstr(each.Reason));
        EXPECT_FALSE(QFile::exists(out.filePath("D2000000.DAT")));
    }
}

} // namespace
} // namespace norvel::localserver
