#include "platform/Codec.h"
#include "platform/IniFile.h"
#include "platform/Peer.h"
#include "platform/Registry.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"

#include <QProcess>

#include <cerrno>
#include <cstring>

namespace norvel {

TEST(Files, FindsNamesWrittenWithBackslashesOrInAnotherCase) {
    const TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    QDir().mkpath(folders.Program + "/Icon");
    ASSERT_TRUE(WriteFileBytes(folders.Program + "/Icon/a_On.bmp", "x"));
    EXPECT_EQ(folders.InProgram("ICON\\a_on.BMP"), folders.Program + "/Icon/a_On.bmp");
    EXPECT_EQ(folders.InProgram("icon\\New.txt"), folders.Program + "/Icon/New.txt");
}

TEST(Files, MatchesMasks) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"dummy", "*.*", true},           {"d2000000.dat", "D20*.*", true},
        {"D2000000", "D20000??.*", true}, {"D20000001", "D20000??.*", false},
        {"a.txt.bak", "*.TXT", false},    {"a+b.txt", "a+b.*", true}};
    for (const auto& [name, mask, expected] : cases)
        EXPECT_EQ(MatchesMask(name, mask), expected) << name << ' ' << mask;
}

TEST(Files, WritesAndReadsLines) {
    const TSandbox sandbox;
    ASSERT_TRUE(WriteTextLines(sandbox.Path("a"), {"東京", "", "b"}));
    EXPECT_EQ(ReadFileBytes(sandbox.Path("a")), "\x93\x8C\x8B\x9E\r\n\r\nb\r\n");
    EXPECT_EQ(SplitLines("a\nb\r\rc"), (QByteArrayList{"a", "b", "", "c"}));
    EXPECT_FALSE(ReadTextLines(sandbox.Path("missing")));
    EXPECT_FALSE(WriteTextLines(sandbox.Path("missing/a"), {}));
}

// A refused write leaves the old file as it was, leaves no scratch file behind, and names the file and a cause that
// the user can act on; INI files, which go through the same writer, tell the same.
TEST(Files, ARefusedWriteKeepsTheFileAndNamesItsCause) {
    const std::pair<TRefusingDisk::TRefusal, const char*> cases[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"}};
    for (const auto& [refusal, cause] : cases) {
        const TSandbox sandbox;
        const QString folder = sandbox.Path("disk");
        QDir().mkpath(folder);
        ASSERT_TRUE(WriteFileBytes(folder + "/a.txt", "old"));
        ASSERT_TRUE(TIniFile(folder + "/a.ini").WriteString("s", "k", "old"));
        TRefusingDisk disk(folder, refusal);
        SKIP_UNLESS_REFUSING(disk);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        const TWriteResult written = WriteFileBytes(folder + "/a.txt", QByteArray(64 * 1024, 'n'));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.Failure()->Path, folder + "/a.txt");
        EXPECT_EQ(written.Failure()->Cause(), cause);
        EXPECT_EQ(written.Told("保存できません。"), "保存できません。\r\n\r\n" + folder + "/a.txt\r\n" + cause);
        EXPECT_EQ(ReadFileBytes(folder + "/a.txt"), "old");

        const TWriteResult updated = TIniFile(folder + "/a.ini").WriteString("s", "k", QString(8000, u'新'));
        ASSERT_FALSE(updated);
        EXPECT_EQ(updated.Failure()->Cause(), cause);
        EXPECT_EQ(TIniFile(folder + "/a.ini").ReadString("s", "k"), "old");
        EXPECT_FALSE(WriteTextLines(folder + "/new.txt", {QString(8000, u'新')}));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
}

TEST(Files, NamesOtherCausesAsTheSystemDoes) {
    EXPECT_EQ(WriteFailureCause(EDQUOT), "ディスクの空きが足りません");
    EXPECT_EQ(WriteFailureCause(EACCES), "書き込みが禁止されています");
    EXPECT_EQ(WriteFailureCause(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
    const TSandbox sandbox;
    const TWriteResult written = WriteFileBytes(sandbox.Path("missing/a"), "x");
    EXPECT_EQ(written.Failure()->Cause(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// Editors may save a byte order mark at the start: it hides nothing and stays as it was.
TEST(Files, ReadsAndKeepsAByteOrderMark) {
    const TSandbox sandbox;
    const QString ini = sandbox.Path("norvel.ini");
    ASSERT_TRUE(WriteFileBytes(ini, "\xEF\xBB\xBF[norvelTarvo]\r\nLeft=10\r\n"));
    const TIniFile file(ini);
    EXPECT_EQ(file.ReadString("norvelTarvo", "Left"), "10");
    ASSERT_TRUE(file.WriteString("norvelTarvo", "Top", "20"));
    EXPECT_EQ(ReadFileBytes(ini), "\xEF\xBB\xBF[norvelTarvo]\r\nLeft=10\r\nTop=20\r\n");
    ASSERT_TRUE(file.WriteString("norvelTarvo", "Left", "30"));
    EXPECT_EQ(file.Load().Sections(), QStringList{"norvelTarvo"});

    const QString text = sandbox.Path("server.txt");
    ASSERT_TRUE(WriteFileBytes(text, "\xEF\xBB\xBF"
                                     "a\tb\r\n"));
    EXPECT_EQ(ReadTextLines(text), QStringList{"a\tb"});
    ASSERT_TRUE(RewriteTextLines(text, {"東京"}));
    EXPECT_EQ(ReadFileBytes(text), "\xEF\xBB\xBF\x93\x8C\x8B\x9E\r\n");
    ASSERT_TRUE(WriteFileBytes(text, "a\r\n"));
    ASSERT_TRUE(RewriteTextLines(text, {"b"}));
    EXPECT_EQ(ReadFileBytes(text), "b\r\n");
}

TEST(Files, LockExcludesUntilReleased) {
    const TSandbox sandbox;
    const auto isFree = [&] { return TFileLock(sandbox.Path("lock"), TFileLock::TWait::No).IsHeld(); };
    {
        const TFileLock lock(sandbox.Path("lock"), TFileLock::TWait::Yes);
        EXPECT_FALSE(isFree());
    }
    EXPECT_TRUE(isFree());
}

TEST(IniFile, KeepsWhatItDoesNotChange) {
    TIniDocument document(
        EncodeCp932("; note\n[norvelTarvo Online]\n Param = \"a;b, c\" \nodd line\n\n[ゾ]\n表=　x\n"));
    EXPECT_EQ(document.Value("NORVELTARVO ONLINE", "param"), "a;b, c");
    EXPECT_EQ(document.Value("ゾ", "表"), "　x");
    EXPECT_EQ(document.Value("ゾ", "Param", "none"), "none");

    document.SetValue("norvelTarvo Online", "20", "20090401,00\r\nEvil=1");
    document.RemoveKey("ゾ", "表");
    EXPECT_EQ(DecodeCp932(document.ToBytes()), "; note\r\n[norvelTarvo Online]\r\n Param = \"a;b, c\" \r\nodd line\r\n"
                                               "20=20090401,00  Evil=1\r\n\r\n[ゾ]\r\n");
}

TEST(IniFile, TwoWritingProcessesLoseNoKey) {
    const TSandbox sandbox;
    const TIniFile file(sandbox.Path("shared.ini"), TFileAccess::OwnerOnly);
    ASSERT_TRUE(file.WriteString("keys", "first", "1"));
    QProcess writers[2];
    writers[0].start(PeerPath(), {"write-keys", file.Path(), "a"});
    writers[1].start(PeerPath(), {"write-keys", file.Path(), "b"});
    for (QProcess& writer : writers)
        ASSERT_TRUE(writer.waitForFinished(-1));
    EXPECT_EQ(file.Load().Keys("keys").size(), 81);
    EXPECT_FALSE(QFile::permissions(file.Path()) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Registry, TellsMissingFromEmptyAndDeletesSubkeys) {
    const TSandbox sandbox;
    const TRegistry registry = TRegistry::Standard();
    ASSERT_TRUE(registry.WriteString("Software\\A", "INSTDIR", ""));
    ASSERT_TRUE(registry.WriteString("Software\\A\\B", "Path", "/home/한"));
    ASSERT_TRUE(registry.WriteString("Software\\AB", "Path", "/home/한"));
    EXPECT_EQ(registry.ReadString("Software\\A", "INSTDIR"), QString());
    EXPECT_EQ(registry.ReadString("Software\\A", "Other"), std::nullopt);

    ASSERT_TRUE(registry.DeleteKey("software\\a"));
    EXPECT_FALSE(registry.KeyExists("Software\\A\\B"));
    EXPECT_EQ(registry.ReadString("Software\\AB", "Path"), "/home/한");
}

} // namespace norvel
