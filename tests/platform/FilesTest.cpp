#include "platform/Codec.h"
#include "platform/IniFile.h"
#include "platform/Peer.h"
#include "platform/Registry.h"
#include "support/Testing.h"

#include <QProcess>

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
