#include "platform/Process.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Peer.h"
#include "platform/ProgramMessages.h"
#include "platform/Registry.h"
#include "platform/SystemProxy.h"
#include "platform/ui/TaskTrayIcon.h"
#include "support/Testing.h"

#include <QDateTime>
#include <QProcess>

namespace norvel {

TEST(ProgramMessages, SecondProcessReachesTheFirst) {
    const TSandbox sandbox;
    const TSingleInstance instance("board");
    const TMessageListener listener("board");
    std::vector<TProgramMessage> received;
    QObject::connect(&listener, &TMessageListener::Received, [&](const auto& message) { received.push_back(message); });

    EXPECT_EQ(RunProcessAndWait({}, PeerPath(), {"instance", "board"}, -1), 0);
    EXPECT_TRUE(PostProgramMessage("board", {0x46F}));
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(received[0] == (TProgramMessage{0x465, 4'000'000'000, -1, QByteArray(300'000, 'x')}));
    EXPECT_EQ(received[1].Number, 0x46Fu);
    EXPECT_FALSE(SendProgramMessage("nobody", {1}));
}

TEST(ProgramMessages, KilledProcessDoesNotBlockTheNextStart) {
    const TSandbox sandbox;
    QProcess first;
    first.start(PeerPath(), {"instance", "board"});
    ASSERT_TRUE(WaitUntil([] { return IsProgramListening("board"); }));
    EXPECT_FALSE(TSingleInstance("board").IsFirst());

    first.kill();
    first.waitForFinished();
    EXPECT_FALSE(IsProgramListening("board"));
    EXPECT_TRUE(TSingleInstance("board").IsFirst());
    EXPECT_TRUE(TMessageListener("board").IsListening());
}

// A process ended between making its lock and naming itself in it leaves a file that names nobody.
TEST(ProgramMessages, ALockThatNamesNobodyBlocksOnlyWhileItIsFresh) {
    const TSandbox sandbox;
    const QString path = RuntimeFolder() + "/board.lock";
    ASSERT_TRUE(WriteFileBytes(path, ""));
    EXPECT_FALSE(TSingleInstance("board").IsFirst());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    const TSingleInstance instance("board");
    EXPECT_TRUE(instance.IsFirst());
    EXPECT_FALSE(TSingleInstance("board").IsFirst());
}

TEST(Process, ReportsEveryKindOfEnd) {
    EXPECT_EQ(RunProcessAndWait({}, PeerPath(), {"exit", "-1"}, -1), -1);
    EXPECT_EQ(RunProcessAndWait({}, PeerPath(), {"exit", "410"}, -1), 410);
    EXPECT_EQ(RunProcessAndWait({}, "sh", {"-c", "echo 7; exit 3"}, -1), 3);
    EXPECT_EQ(RunProcessAndWait({}, "sh", {"-c", "kill -9 $$"}, -1), kProcessCrashed);
    EXPECT_EQ(RunProcessAndWait({}, "sleep", {"600"}, 20), kProcessTimedOut);
    EXPECT_EQ(RunProcessAndWait({}, "/no/such/program", {}, -1), kProcessNotStarted);
}

TEST(Process, StartsLinesAndClassServersWithoutAShell) {
    const TSandbox sandbox;
    const QString program = sandbox.Path("my tool");
    sandbox.InstallRecorder(program, 5);
    const TRegistry registry = TRegistry::Standard();
    EXPECT_EQ(registry.CallClassMethod("Map", "Show", {}, -1), kProcessNotStarted);
    ASSERT_TRUE(registry.RegisterClass("Map", program));
    EXPECT_EQ(registry.CallClassMethod("Map", "Show", {"a b"}, -1), 5);

    ASSERT_TRUE(RunCommandLine('"' + program + "\" $HOME ;"));
    ASSERT_TRUE(WaitUntil([&] { return sandbox.RecordedRuns("my tool").size() == 2; }));
    EXPECT_EQ(sandbox.RecordedRuns("my tool"), (QList<QStringList>{{"Show", "a b"}, {"$HOME", ";"}}));
}

TEST(Process, TerminatesOnlyOtherRunsOfTheSameFile) {
    const TSandbox sandbox;
    const QString paths[] = {sandbox.Path("waiter"), sandbox.Path("waiter"), sandbox.Path("Waiter")};
    QProcess runs[3];
    for (int i = 0; i < 3; ++i) {
        QFile::copy("/bin/sleep", paths[i]);
        runs[i].start(paths[i], {"600"});
        ASSERT_TRUE(runs[i].waitForStarted());
    }
    EXPECT_EQ(TerminateProcessesByPath(paths[0], runs[1].processId()), 1);
    EXPECT_TRUE(runs[0].waitForFinished());
    for (QProcess* survivor : {&runs[1], &runs[2]}) {
        EXPECT_FALSE(survivor->waitForFinished(0));
        survivor->kill();
        survivor->waitForFinished();
    }
}

TEST(Opener, OpensOnlyWebAddressesAndExistingFiles) {
    const TSandbox sandbox;
    const TOpener opener;
    for (const char* refused : {"file:///etc/passwd", "/bin/sh", "-http://a", "http:///a", "javascript:1", ""})
        EXPECT_FALSE(opener.OpenWebAddress(refused)) << refused;
    EXPECT_FALSE(opener.OpenLocalFile(sandbox.Path("missing")));

    ASSERT_TRUE(opener.OpenWebAddress("HTTP://example.invalid/?a=%93%8C&b=京 c"));
    ASSERT_TRUE(WaitUntil([&] { return !sandbox.RecordedRuns("xdg-open").isEmpty(); }));
    EXPECT_EQ(sandbox.RecordedRuns("xdg-open"), QList<QStringList>{{"HTTP://example.invalid/?a=%93%8C&b=%8B%9E%20c"}});
}

TEST(SystemProxy, ComesFromTheEnvironment) {
    qputenv("http_proxy", "http://user:secret@proxy.invalid:3128/");
    const TSystemProxy proxy = ReadSystemProxy();
    qunsetenv("http_proxy");
    EXPECT_TRUE(proxy.ProxyEnable);
    EXPECT_EQ(proxy.ProxyServer, "proxy.invalid:3128");
}

TEST(TaskTrayIcon, CutsTextsAtWholeCharacters) {
    TTaskTrayIcon icon;
    const QString text(200, u'駅');
    icon.SetTip(text);
    icon.SetBalloonText(text);
    icon.SetBalloonTitle('a' + text);
    EXPECT_EQ(icon.Tip(), text.left(63));
    EXPECT_EQ(icon.BalloonText(), text.left(127));
    EXPECT_EQ(icon.BalloonTitle(), 'a' + text.left(31));
}

} // namespace norvel
