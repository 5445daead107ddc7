#pragma once

#include "foundation/settings/DataKinds.h"
#include "platform/Files.h"
#include "server/update/DataVersions.h"
#include "server/update/FileOps.h"
#include "support/Testing.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace norvel {

/// The end of the process in the middle of an install.
struct TProcessEnd {};

/// The real file operations, of which one can fail or end the process.
class TFaultyOps : public TFileOps {
public:
    int FailAt = -1;   ///< the number of the operation that fails
    int FailFrom = -1; ///< every operation from this one on fails
    int EndAt = -1;    ///< the number of the operation at which the process ends
    int Count = 0;

    bool Copy(const QString& from, const QString& to) override { return Next() && TFileOps::Copy(from, to); }
    bool Move(const QString& from, const QString& to) override { return Next() && TFileOps::Move(from, to); }
    bool Remove(const QString& path) override { return Next() && TFileOps::Remove(path); }
    bool MakeFolder(const QString& path) override { return Next() && TFileOps::MakeFolder(path); }
    bool WriteLines(const QString& path, const QStringList& lines) override {
        return Next() && TFileOps::WriteLines(path, lines);
    }

private:
    bool Next() {
        const int number = Count++;
        if (number == EndAt)
            throw TProcessEnd();
        return number != FailAt && (FailFrom < 0 || number < FailFrom);
    }
};

using TFolderContents = std::map<QString, QByteArray>;

/// The files of a folder with their contents, without its subfolders.
inline TFolderContents Contents(const QString& folder) {
    TFolderContents contents;
    for (const QString& name : ListFiles(folder))
        contents[name] = ReadFileBytes(folder + '/' + name).value_or("?");
    return contents;
}

inline void WriteFiles(const QString& folder, const TFolderContents& files) {
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(WriteFileBytes(folder + '/' + name, bytes));
}

inline void ClearFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

/// A ustar file of the entries and its closing blocks.
inline QByteArray TarFile(const TFolderContents& entries) {
    QByteArray tar;
    for (const auto& [name, content] : entries) {
        QByteArray header(512, '\0');
        header.replace(0, name.toLatin1().size(), name.toLatin1());
        header.replace(124, 11, QByteArray::number(content.size(), 8).rightJustified(11, '0'));
        tar += header + content + QByteArray((512 - content.size() % 512) % 512, '\0');
    }
    return tar + QByteArray(1024, '\0');
}

/// The installed tables of the fixture: two kinds, an index that the new set of "20" no longer has, a user table
/// and the settings, which no update may touch.
inline const TFolderContents kOldData = {
    {"D2000000.DAT", "old stations"},
    {"D2000000.IDX", "old index"},
    {"DJ000000.DAT", "old companies"},
    {"L5000000.DAT", "registered stations"},
    {"norvel.ini", "[norvelTarvo]\r\nMode=1\r\n"},
};
inline const TFolderContents kNewStations = {{"D2000000.DAT", "new stations"}, {"D2000001.DAT", "new table"}};
inline const TFolderContents kNewCompanies = {{"DJ000000.DAT", "new companies"}};

inline const QString kOldVersions = "[norvelTarvo]\r\n20=20240101,00\r\nJ0=20240102,00\r\nP1=20230101,00\r\n";

} // namespace norvel

#include "server/update/ArchiveUnpack.h"
#include "support/http/HttpStub.h"

namespace norvel {

/// The lines of the reply of the download endpoint that brings one archive; the CRC is the archive's unless given.
inline QStringList ArchiveReplyLines(const QByteArray& bytes, const QString& version = "20090601",
                                     std::optional<QString> crc = std::nullopt, std::optional<qsizetype> length = {},
                                     const QString& name = "update.tar.gz") {
    if (!crc) {
        // A folder of its own, since tests run side by side.
        const QTemporaryDir folder;
        const QString path = folder.filePath("archive");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        crc = ArchiveCrc(path).toLower();
    }
    return {"/HEAD",
            "SC\t0",
            "/EOH",
            "/DATA",
            "FNAME\t" + name,
            "VER\t" + version,
            "CRC\t" + *crc,
            "LENGTH\t" + QString::number(length.value_or(bytes.size())),
            "/EOD"};
}

/// These lines followed by the archive.
inline TStubReply ArchiveReply(const QStringList& lines, const QByteArray& bytes) {
    TStubReply reply = TStubReply::Text(lines.join('\n') + '\n');
    reply.Body += bytes;
    return reply;
}

inline TStubReply ArchiveReply(const QByteArray& bytes, const QString& version = "20090601",
                               std::optional<QString> crc = std::nullopt, std::optional<qsizetype> length = {},
                               const QString& name = "update.tar.gz") {
    return ArchiveReply(ArchiveReplyLines(bytes, version, crc, length, name), bytes);
}

inline TStubReply ArchiveReply(const TFolderContents& entries, const QString& version = "20090601") {
    return ArchiveReply(GzipBytes(TarFile(entries)), version);
}

} // namespace norvel
