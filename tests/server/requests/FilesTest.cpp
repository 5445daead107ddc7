#include "ServerFixture.h"
#include "server/files/OfflineMapData.h"
#include "server/files/XGzTar.h"
#include "server/net/BackgroundJobs.h"
#include "support/RefusingDisk.h"

#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAre;

QByteArray TarEntry(const QByteArray& name, const QByteArray& sizeField, const QByteArray& content) {
    return (name.leftJustified(124, '\0') + sizeField).leftJustified(512, '\0') + content;
}

class FilesTest : public testing::Test {
protected:
    static void Write(const QString& path, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(WriteFileBytes(path, content));
    }

    bool Extract(const QByteArray& archive) {
        Write(tarPath, archive);
        return tar.ExtractTar(tarPath);
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    const TXGzTar tar{folders, "Temp"};
    const QString tarPath = folders.InUserData("D20.tar");
};

TEST_F(FilesTest, AnArchiveOfGnuTarIsUnpackedFlat) {
    const QByteArray odd = QByteArray("\0\xFF\r\n\x1A", 5).repeated(30001);
    Write(sandbox.Path("src/data/D2000000.DAT"), odd);
    Write(sandbox.Path("src/two blocks"), QByteArray(1024, 'b'));
    Write(sandbox.Path("src/empty"), "");
    Write(tar.TempFolderPath() + "/stale");
    ASSERT_EQ(QProcess::execute("tar", {"-czf", tarPath + ".gz", "-C", sandbox.Path("src"), "."}), 0);
    ASSERT_TRUE(TXGzTar::Gunzip(tarPath + ".gz") && tar.ExtractTar(tarPath));
    EXPECT_THAT(ListFiles(tar.TempFolderPath()), ElementsAre("D2000000.DAT", "twoblocks"));
    EXPECT_TRUE(ReadFileBytes(tar.TempFolderPath() + "/D2000000.DAT") == odd);
    EXPECT_EQ(QFileInfo(tar.TempFolderPath() + "/twoblocks").size(), 1024);
    EXPECT_THAT(ListFiles(folders.UserData), testing::IsEmpty());
}

TEST_F(FilesTest, NoEntryLeavesTheFolderAndADamagedArchiveIsKept) {
    const std::pair<const char*, const char*> names[] = {
        {"../a", "a"}, {"/tmp/..\\b", "b"}, {"C:c", "c"}, {"d/\x95\x5C.txt", "表.txt"}};
    for (const auto& [stored, written] : names) {
        ASSERT_TRUE(Extract(TarEntry(stored, "3 ", "abc")));
        EXPECT_THAT(ListFiles(tar.TempFolderPath()), ElementsAre(written));
    }
    for (const QByteArray& bad : {TarEntry("..", "3", "abc"), TarEntry("a", "4", "abc"), TarEntry("a", "3x", "abc"),
                                  TarEntry("a", "777777777777", "abc"), TarEntry("a", "8", "abcdefgh"),
                                  TarEntry("a", "19", QByteArray(25, 'a'))}) {
        EXPECT_FALSE(Extract(bad));
        EXPECT_THAT(ListFiles(folders.UserData), ElementsAre("D20.tar"));
    }
}

// A full disk is named as the cause, and no file is left half written.
TEST_F(FilesTest, UnpackingOnAFullDiskNamesItsCause) {
    QByteArray noise(256 * 1024, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + i / 13 * 104729) % 251);
    Write(sandbox.Path("src/D2000000.DAT"), noise);
    ASSERT_EQ(QProcess::execute("tar", {"-czf", tarPath + ".gz", "-C", sandbox.Path("src"), "."}), 0);
    {
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
        SKIP_UNLESS_REFUSING(disk);
        errno = 0;
        EXPECT_FALSE(TXGzTar::Gunzip(tarPath + ".gz"));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_FALSE(QFileInfo::exists(tarPath));
        EXPECT_TRUE(QFileInfo::exists(tarPath + ".gz"));
    }
    ASSERT_TRUE(TXGzTar::Gunzip(tarPath + ".gz"));
    TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
    EXPECT_FALSE(tar.ExtractTar(tarPath));
    ASSERT_TRUE(tar.WriteFailure());
    EXPECT_EQ(tar.WriteFailure()->ErrorNumber, ENOSPC);
    EXPECT_TRUE(QFileInfo::exists(tarPath));
}

TEST_F(FilesTest, MapDataNeedsFourBounds) {
    const QString path = sandbox.Path("map.gdm");
    EXPECT_FALSE(WriteOfflineMapData({"X-Xemo-Bound=1,2,3"}, {}, path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(WriteOfflineMapData({"X-Xemo-Sts=", "X-Xemo-Bound=1%2C2%2C3%2C4%2C5"}, {"東", "a"}, path));
    EXPECT_EQ(ReadFileBytes(path), "1\t2\t3\t4\t\x93\x8C"
                                   "a\r\n/EOF\r\n");
}

TEST_F(FilesTest, TheCleanupMatchesDataFilesAndTheirIndex) {
    for (const char* name : {"a.gdm", "a.png", "b.gdm", "b.png", "c.png", "a.gdn", "20090501120000000"})
        Write(OfflineFilePath(folders, name));
    const QString index = OfflineFilePath(folders, "G000005.gim");
    Write(index, "a\t1\r\ngone\t2\r\n/EOF\r\n");
    TBackgroundJobs jobs;
    StartOfflineCleanup(folders, jobs);
    ASSERT_TRUE(WaitUntil([&] { return jobs.RunningCount() == 0; }));
    EXPECT_THAT(ListFiles(GetOfflineDir(folders)),
                testing::UnorderedElementsAre("20090501120000000", "G000005.gim", "a.gdm", "a.png"));
    EXPECT_EQ(ReadFileBytes(index), "a\t1\r\n/EOF\r\n");
}

} // namespace
} // namespace norvel
