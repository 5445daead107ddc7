#include "platform/Process.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/FolderUpkeep.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QProcess>

#include <csignal>

namespace norvel {
namespace {

/// The built `norvel`, as a process.
class RouteFinderProcess : public testing::Test {
protected:
    RouteFinderProcess() { Sandbox.InstallSuite(); }

    int Run(const QStringList& arguments) const { return RunProcessAndWait(Sandbox.Path(""), Path(), arguments, -1); }
    QString Path() const { return Folders.InProgram("norvel"); }

    TSandbox Sandbox;
    const TFolders& Folders = Sandbox.Folders();
};

} // namespace

TEST_F(RouteFinderProcess, RunsOnceAndEndsOnALaunchFileFromASecondStart) {
    const TLocalServer server(Sandbox);
    ASSERT_TRUE(WriteSetting(Folders, "E_sleep", "0"));
    // The first start is under way once it has fetched the calendars, which a run in the suite folder may have left.
    for (const QString& calendar : ListFiles(Folders.Program, "norvelCalendar*.txt"))
        QFile::remove(Folders.InProgram(calendar));
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(Path(), {"-b"});
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Folders.InProgram("norvelCalendar_next.txt")); }));
    EXPECT_EQ(Run({}), 0);

    QDir().mkpath(Sandbox.Path("sub"));
    ASSERT_TRUE(WriteTextLines(Sandbox.Path("sub/exit.nto"), {"[norvelTarvo Online]", "Function=99"}));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Run({"sub/exit.nto"}), 0);
    ASSERT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(60'000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(ReadSetting(Folders, "Width"), "800");
}

TEST_F(RouteFinderProcess, EndsOnTheEndOfTheSessionAsOnAClose) {
    const TLocalServer server(Sandbox);
    const QString offline = GetOfflineDir(Folders);
    for (const bool resident : {false, true}) {
        SCOPED_TRACE(resident ? "resident" : "not resident");
        QFile::remove(GetSettingsPath(Folders));
        ASSERT_TRUE(WriteSettings(Folders, {{"E_sleep", "0"}, {"STE", resident ? "1" : "0"}}));
        ASSERT_TRUE(QDir().mkpath(offline) && QDir().mkpath(Folders.InUserData("Net")));
        // The clean-up at the end of the start removes a map data file that no index names.
        ASSERT_TRUE(WriteTextLines(offline + "/unlisted.gdn", {"/EOF"}));
        QProcess routeFinder;
        routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
        routeFinder.start(Path(), resident ? QStringList{"-b"} : QStringList());
        ASSERT_TRUE(WaitUntil([&] { return !QFile::exists(offline + "/unlisted.gdn"); }));

        ASSERT_TRUE(WriteTextLines(offline + "/stray.txt", {"left over"}));
        ASSERT_TRUE(WriteTextLines(Folders.InUserData("Net/reply.txt"), {"raw reply"}));
        ::kill(static_cast<pid_t>(routeFinder.processId()), SIGTERM);
        ASSERT_TRUE(routeFinder.waitForFinished(60'000));
        EXPECT_EQ(routeFinder.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(routeFinder.exitCode(), 0);
        EXPECT_EQ(ReadSetting(Folders, "Width"), "800");
        EXPECT_EQ(ReadSetting(Folders, "WindowState"), "0");
        EXPECT_FALSE(ReadSetting(Folders, "SpaLeft").isEmpty());
        EXPECT_FALSE(QFile::exists(offline + "/stray.txt"));
        EXPECT_FALSE(QDir(Folders.InUserData("Net")).exists());
    }
}

TEST_F(RouteFinderProcess, RunsTheKickFileInsteadOfStarting) {
    Sandbox.InstallRecorder(Sandbox.Path("updater"));
    ASSERT_TRUE(WriteTextLines(Folders.InProgram("kick.txt"), {Sandbox.Path("updater") + " /quiet"}));
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(WaitUntil([&] { return Sandbox.RecordedRuns("updater") == QList<QStringList>{{"/quiet"}}; }));
    EXPECT_FALSE(QFile::exists(Folders.InProgram("kick.txt")));
}

} // namespace norvel
