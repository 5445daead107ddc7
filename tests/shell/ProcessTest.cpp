#include "platform/Process.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

#include <QProcess>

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

TEST_F(RouteFinderProcess, RunsTheKickFileInsteadOfStarting) {
    Sandbox.InstallRecorder(Sandbox.Path("updater"));
    ASSERT_TRUE(WriteTextLines(Folders.InProgram("kick.txt"), {Sandbox.Path("updater") + " /quiet"}));
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(WaitUntil([&] { return Sandbox.RecordedRuns("updater") == QList<QStringList>{{"/quiet"}}; }));
    EXPECT_FALSE(QFile::exists(Folders.InProgram("kick.txt")));
}

} // namespace norvel
