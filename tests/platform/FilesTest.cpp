#include "platform/Codec.h"
#include "platform/IniFile.h"
#include "platform/Peer.h"
#include "platform/Registry.h"
#include "platform/UntoldFailures.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"

#include <QProcess>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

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

// A copy that a write killed before its rename left beside the file goes at the next write of the file; the copy of
// a write still under way, which holds it, stays.
TEST(Files, AWriteRemovesTheCopiesThatKilledWritesLeft) {
    const TSandbox sandbox;
    const QString folder = sandbox.Path("data");
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteFileBytes(folder + "/a.txt", "old"));
    const QString killed = folder + "/.a.txt.~killed";
    const QString writing = folder + "/.a.txt.~writing";
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& copy : {killed, writing}) {
        ASSERT_TRUE(WriteFileBytes(copy, "half"));
        ASSERT_EQ(::utimes(QFile::encodeName(copy).constData(), hourAgo), 0);
    }
    const int held = ::open(QFile::encodeName(writing).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteFileBytes(folder + "/a.txt", "new"));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(writing));
    EXPECT_EQ(ReadFileBytes(folder + "/a.txt"), "new");
    ::close(held);
}

TEST(Files, NamesOtherCausesAsTheSystemDoes) {
    EXPECT_EQ(WriteFailureCause(EDQUOT), "ディスクの空きが足りません");
    EXPECT_EQ(WriteFailureCause(EACCES), "書き込みが禁止されています");
    EXPECT_EQ(WriteFailureCause(EIO), QString::fromLocal8Bit(std::strerror(EIO)));
    const TSandbox sandbox;
    const TWriteResult written = WriteFileBytes(sandbox.Path("missing/a"), "x");
    EXPECT_EQ(written.Failure()->Cause(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// Editors may save a byte order mark at the start: it hides nothing and stays as it was, and so does the UTF-8 that
// such an editor writes behind it.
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
    EXPECT_EQ(ReadFileBytes(text), "\xEF\xBB\xBF" + QString("東京\r\n").toUtf8());
    EXPECT_EQ(ReadTextLines(text), QStringList{"東京"});
    ASSERT_TRUE(WriteFileBytes(text, "a\r\n"));
    ASSERT_TRUE(RewriteTextLines(text, {"b"}));
    EXPECT_EQ(ReadFileBytes(text), "b\r\n");
}

TEST(IniFile, WritesBackInTheEncodingItWasRead) {
    const TSandbox sandbox;
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"\xEF\xBB\xBF", QString("[表示]\r\nTickerColor=標準\r\n").toUtf8()},
        {"", EncodeCp932("[表示]\r\nTickerColor=標準\r\n")}};
    for (const auto& [mark, text] : cases) {
        const TIniFile file(sandbox.Path("norvel.ini"));
        ASSERT_TRUE(WriteFileBytes(file.Path(), mark + text));
        EXPECT_EQ(file.ReadString("表示", "TickerColor"), "標準");
        ASSERT_TRUE(file.WriteString("表示", "Font", "ＢＩＺ ＵＤゴシック"));
        ASSERT_TRUE(file.WriteString("新しい", "Left", "左"));
        const QString added = "Font=ＢＩＺ ＵＤゴシック\r\n[新しい]\r\nLeft=左\r\n";
        EXPECT_EQ(ReadFileBytes(file.Path()), mark + text + (mark.isEmpty() ? EncodeCp932(added) : added.toUtf8()));
        EXPECT_EQ(file.Load().Sections(), (QStringList{"表示", "新しい"}));
    }
}

// Neither a save nor the start of a program makes a file or folder writable that its owner made read-only; such a
// save fails as any other, and a file's permissions survive its replacement.
TEST(Files, KeepTheirOwnersPermissions) {
    // The user's bits say what this process may do, which for root is everything.
    const auto mode = [](const QString& path) {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    const TSandbox sandbox;
    const QString folder = sandbox.Path("data");
    ASSERT_TRUE(MakePrivateFolder(folder));
    const QString ini = folder + "/norvel.ini";
    ASSERT_TRUE(TIniFile(ini, TFileAccess::OwnerOnly).WriteString("s", "k", "old"));
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions open = readWrite | QFile::ExeOwner;
    EXPECT_EQ(mode(ini), readWrite);
    EXPECT_EQ(mode(folder), open);

    const std::pair<QFile::Permissions, QFile::Permissions> cases[] = {{QFile::ReadOwner, open},
                                                                       {readWrite, QFile::ReadOwner | QFile::ExeOwner}};
    for (const auto& [file, inFolder] : cases) {
        ASSERT_TRUE(QFile::setPermissions(ini, file));
        ASSERT_TRUE(QFile::setPermissions(folder, inFolder));
        const TWriteResult written = TIniFile(ini, TFileAccess::OwnerOnly).WriteString("s", "k", "new");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Told("保存できません。"),
                  "保存できません。\r\n\r\n" + ini + "\r\n書き込みが禁止されています");
        EXPECT_EQ(TIniFile(ini).ReadString("s", "k"), "old");
        EXPECT_TRUE(MakePrivateFolder(folder));
        EXPECT_EQ(mode(ini), file);
        EXPECT_EQ(mode(folder), inFolder);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"norvel.ini"});
        ASSERT_TRUE(QFile::setPermissions(folder, open));
    }

    // Where the file is replaced, the new one has the old one's permissions.
    const QString shared = folder + "/server.txt";
    ASSERT_TRUE(WriteFileBytes(shared, "a\r\n"));
    ASSERT_TRUE(QFile::setPermissions(shared, readWrite | QFile::ReadGroup));
    ASSERT_TRUE(RewriteTextLines(shared, {"b"}));
    EXPECT_EQ(mode(shared), readWrite | QFile::ReadGroup);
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

TEST(UntoldFailures, TwoProgramsKeepingNotesAtOnceLoseNone) {
    const TSandbox sandbox;
    const TFolders folders{{}, sandbox.Path("data")};
    ASSERT_TRUE(QDir().mkpath(folders.UserData));
    ReserveUntoldNotes(folders, "peer");
    QProcess keepers[2];
    keepers[0].start(PeerPath(), {"keep-notes", folders.UserData, "a"});
    keepers[1].start(PeerPath(), {"keep-notes", folders.UserData, "b"});
    for (QProcess& keeper : keepers) {
        ASSERT_TRUE(keeper.waitForFinished(-1));
        EXPECT_EQ(keeper.exitCode(), 0);
    }
    QStringList kept = ReadUntoldFailures(folders, "peer", TNoteKind::Repair);
    EXPECT_EQ(kept.size(), 80);
    kept.removeDuplicates();
    EXPECT_EQ(kept.size(), 80);
    EXPECT_EQ(ListFiles(folders.UserData, "peer_*"), QStringList({"peer_repaired.txt", "peer_unsaved.txt"}))
        << "no file of a write outlives it";

    // What a keeper that was killed while it replaced the note left beside it goes with the next note.
    const QString left = folders.InUserData(".peer_repaired.txt.~k1ll3d");
    ASSERT_TRUE(WriteFileBytes(left, QByteArray(64 * 1024, '\0')));
    QFile copy(left);
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite) &&
                copy.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    copy.close();
    ASSERT_TRUE(KeepUntoldFailure(folders, "peer", "c", TNoteKind::Repair));
    EXPECT_EQ(ListFiles(folders.UserData, ".peer_*"), QStringList());
    EXPECT_EQ(ReadUntoldFailures(folders, "peer", TNoteKind::Repair).size(), 81);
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
