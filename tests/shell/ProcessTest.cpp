#include "platform/Process.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/FolderUpkeep.h"
#include "platform/ExportMoves.h"
#include "platform/UntoldFailures.h"
#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"
#include "support/FileSizeLimit.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"
#include "support/xdisplay/XDisplay.h"

#include <QProcess>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <sys/mount.h>

namespace norvel {
namespace {

/// Asks a route finder that still runs to end as a desktop's logout does. One that has ended already has no process
/// to ask: a signal to its id of 0 would go to the whole process group, the test runner's too.
void EndGently(QProcess& routeFinder) {
    if (routeFinder.state() != QProcess::NotRunning && routeFinder.processId() > 0)
        ::kill(static_cast<pid_t>(routeFinder.processId()), SIGTERM);
}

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
        EndGently(routeFinder);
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

// Resident, the close button hides the window where a tray holds the program, and a second start brings it back;
// where the desktop has no tray, nothing could, and the route finder ends.
TEST_F(RouteFinderProcess, AResidentCloseHidesOnlyWhereATrayHoldsTheProgram) {
    const TLocalServer server(Sandbox);
    ASSERT_TRUE(WriteSettings(Folders, {{"E_sleep", "0"}, {"STE", "1"}}));
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "with a tray" : "without a tray");
        TXDisplay display;
        if (tray)
            display.StartTray();
        for (const QString& calendar : ListFiles(Folders.Program, "norvelCalendar*.txt"))
            QFile::remove(Folders.InProgram(calendar));
        QProcess routeFinder;
        routeFinder.setProcessEnvironment(display.Environment());
        routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
        routeFinder.start(Path(), {});
        // The main window's title names the version, the start's window only the program.
        ASSERT_TRUE(WaitUntil([&] { return display.IsShown("Version"); }));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Folders.InProgram("norvelCalendar_next.txt")); }));
        EXPECT_EQ(display.CloseWindows("Version"), 1);
        if (!tray) {
            ASSERT_TRUE(routeFinder.waitForFinished(60'000));
            EXPECT_EQ(routeFinder.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(routeFinder.exitCode(), 0);
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return !display.IsShown("Version"); })) << "the window hides";
        EXPECT_EQ(routeFinder.state(), QProcess::Running);
        QProcess second;
        second.setProcessEnvironment(display.Environment());
        second.start(Path(), {});
        ASSERT_TRUE(second.waitForFinished(60'000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(WaitUntil([&] { return display.IsShown("Version"); })) << "the window comes back";
        EXPECT_EQ(routeFinder.state(), QProcess::Running);
        EndGently(routeFinder);
        ASSERT_TRUE(routeFinder.waitForFinished(60'000));
    }
}

// Once its data folder has filled up, the program still opens its window, and says over it what it could not save.
TEST_F(RouteFinderProcess, OpensItsWindowOnAFullDisk) {
    TXDisplay display;
    const auto start = [&](QProcess& routeFinder) {
        routeFinder.setProcessEnvironment(display.Environment());
        routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
        routeFinder.start(Path(), {});
        EXPECT_TRUE(WaitUntil([&] { return display.IsShown("Version"); }));
    };
    const auto end = [](QProcess& routeFinder) {
        EndGently(routeFinder);
        ASSERT_TRUE(routeFinder.waitForFinished(60'000));
    };
    {
        QProcess first;
        start(first);
        end(first);
    }
    // A start that finds no station list files makes them anew.
    ASSERT_TRUE(QFile::remove(Folders.InUserData("_A.LST")));
    TRefusingDisk disk(Folders.UserData, TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);
    QProcess routeFinder;
    start(routeFinder);
    EXPECT_TRUE(WaitUntil([&] { return display.IsShown("エラー"); }));
    EXPECT_EQ(routeFinder.state(), QProcess::Running);
    end(routeFinder);
}

// Under a limit on the size of a file, the first start's copies of the shipped tables that outgrow it are refused as on
// a full disk: the program says so instead of being ended halfway through a copy, and no table is left cut short.
TEST_F(RouteFinderProcess, TellsAFileSizeLimitInsteadOfEndingByIt) {
    TXDisplay display;
    QProcess routeFinder;
    routeFinder.setProcessEnvironment(display.Environment());
    routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
    // Below the size of the station table.
    LimitFileSize(routeFinder, 16384);
    routeFinder.start(Path(), {});
    ASSERT_TRUE(WaitUntil([&] { return display.IsShown("エラー") || routeFinder.state() == QProcess::NotRunning; }));
    EXPECT_EQ(routeFinder.state(), QProcess::Running) << "told, not ended";
    EXPECT_TRUE(display.IsShown("エラー"));
    int copied = 0;
    for (const QString& name : ListFiles(Folders.Program, "D*")) {
        if (!QFileInfo::exists(Folders.InUserData(name)))
            continue;
        ++copied;
        EXPECT_EQ(ReadFileBytes(Folders.InUserData(name)), ReadFileBytes(Folders.InProgram(name)))
            << name.toStdString();
    }
    EXPECT_GT(copied, 0) << "the tables within the limit are copied";
    EXPECT_FALSE(QFileInfo::exists(Folders.InUserData("D2000000.DAT")));
    display.CloseWindows("エラー");
    EndGently(routeFinder);
    ASSERT_TRUE(routeFinder.waitForFinished(60'000));
    EXPECT_EQ(routeFinder.exitStatus(), QProcess::NormalExit);
}

// A user table that was damaged since the last start is mended there from its save copy and told; the next start
// finds it sound and says nothing.
TEST_F(RouteFinderProcess, MendsADamagedTableFromItsSaveCopy) {
    TXDisplay display;
    const auto start = [&](QProcess& routeFinder) {
        routeFinder.setProcessEnvironment(display.Environment());
        routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
        routeFinder.start(Path(), {});
        EXPECT_TRUE(WaitUntil([&] { return display.IsShown("Version"); }));
    };
    const auto end = [](QProcess& routeFinder) {
        EndGently(routeFinder);
        ASSERT_TRUE(routeFinder.waitForFinished(60'000));
    };
    {
        QProcess first;
        start(first);
        end(first);
    }
    // The set that a search from Yokohama to Sakuragicho records, in the copy that the last start kept.
    const TDatabase database(Folders.UserData);
    WriteTable(database, kStationSetTable, {{1130229, 1130230, {}, {}, {}, {}, "0", "20260610090000", 1}});
    const QString path = database.TablePath(kStationSetTable);
    const QString copy = Folders.InUserData(QString(kSaveFolderName) + '/' + kStationSetTable + kTableFileExtension);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    QByteArray bytes = *ReadFileBytes(path);
    constexpr int kPage = 4096;
    for (int offset = 0; offset < kPage; ++offset)
        bytes[kPage + offset] = static_cast<char>((offset * 7919 + 13) % 251);
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    QProcess routeFinder;
    routeFinder.setProcessEnvironment(display.Environment());
    routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
    routeFinder.start(Path(), {});
    ASSERT_TRUE(WaitUntil([&] { return display.IsShown("警告") || display.IsShown("エラー"); }));
    EXPECT_FALSE(display.IsShown("エラー")) << "the sets are read from the mended table";
    ASSERT_TRUE(display.IsShown("警告"));
    const QString note = ReadUntoldFailures(Folders, kRouteFinderProgram.FileName, TNoteKind::Repair).join('\n');
    EXPECT_THAT(note.toStdString(),
                testing::HasSubstr("駅セットのデータが壊れていました。\r\n"
                                   "前回の起動時の控えと、読み出せたデータから 1 件を残しました。"));
    const QStringList kept = ListFiles(Folders.UserData, "L4000000-damaged-*.DAT");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadFileBytes(Folders.InUserData(kept.front())), bytes);
    const TRows sets = database.RunSql("SELECT L40_COL1, L40_COL2 FROM L4000000");
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.front().Int(0), 1130229);
    EXPECT_EQ(sets.front().Int(1), 1130230);
    EXPECT_EQ(display.CloseWindows("警告"), 1);
    end(routeFinder);

    QProcess next;
    start(next);
    EXPECT_EQ(ListFiles(Folders.UserData, "*-damaged-*").size(), 1);
    EXPECT_TRUE(ReadUntoldFailures(Folders, kRouteFinderProgram.FileName, TNoteKind::Repair).isEmpty());
    EXPECT_FALSE(display.IsShown("エラー"));
    end(next);
}

// An export into the data folder that died while it swapped its files, and whose roll-back cannot put a file back, is
// told at the start with the file and the cause; the next start finishes the roll-back.
TEST_F(RouteFinderProcess, TellsAnExportThatCannotBeRolledBack) {
    // Two files that the export had swapped for new ones, the old ones kept aside by its plan.
    const QString kept = Folders.InUserData(QString(kExportDraftPrefix) + "4242" + kExportKeptSuffix);
    const QString draft = Folders.InUserData(QString(kExportDraftPrefix) + "4242");
    ASSERT_TRUE(QDir().mkpath(kept) && QDir().mkpath(draft));
    ASSERT_TRUE(WriteTextLines(kept + '/' + kExportPlanFile,
                               {QString(kExportNewPlan) + "first.txt", QString(kExportNewPlan) + "second.txt",
                                QString(kExportNewPlan) + kExportListFile}));
    ASSERT_TRUE(WriteTextLines(draft + '/' + kExportListFile, {"first.txt", "second.txt"}));
    for (const QString name : {"first.txt", "second.txt"}) {
        ASSERT_TRUE(WriteTextLines(kept + '/' + name, {"old"}));
        ASSERT_TRUE(WriteTextLines(Folders.InUserData(name), {"new"}));
    }
    // A file mounted over the second holds it in place.
    const QByteArray held = QFile::encodeName(Folders.InUserData("second.txt"));
    if (::mount(held.constData(), held.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a file mounted over another needs the right to mount";
    auto unmount = qScopeGuard([&] { ::umount2(held.constData(), MNT_DETACH); });

    TXDisplay display;
    QProcess routeFinder;
    routeFinder.setProcessEnvironment(display.Environment());
    routeFinder.setProcessChannelMode(QProcess::ForwardedChannels);
    routeFinder.start(Path(), {});
    ASSERT_TRUE(WaitUntil([&] { return display.IsShown("警告"); }));
    EXPECT_EQ(ReadUntoldFailures(Folders, kRouteFinderProgram.FileName, TNoteKind::Repair),
              QStringList{"途中で止まった書き出しを元に戻せませんでした。\r\n\r\n" + Folders.InUserData("second.txt") +
                          "\r\n" + WriteFailureCause(EBUSY)});
    EXPECT_EQ(ReadTextLines(Folders.InUserData("first.txt")), QStringList{"old"});
    EXPECT_TRUE(QFile::exists(kept + "/second.txt")) << "what the roll-back still needs is kept";
    EXPECT_EQ(display.CloseWindows("警告"), 1);
    EndGently(routeFinder);
    ASSERT_TRUE(routeFinder.waitForFinished(60'000));

    unmount.dismiss();
    ASSERT_EQ(::umount2(held.constData(), MNT_DETACH), 0);
    QProcess next;
    next.setProcessEnvironment(display.Environment());
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(Path(), {});
    ASSERT_TRUE(WaitUntil([&] { return display.IsShown("Version"); }));
    EXPECT_EQ(ReadTextLines(Folders.InUserData("second.txt")), QStringList{"old"});
    EXPECT_FALSE(QDir(kept).exists());
    EXPECT_FALSE(QDir(draft).exists());
    EXPECT_TRUE(ReadUntoldFailures(Folders, kRouteFinderProgram.FileName, TNoteKind::Repair).isEmpty());
    EndGently(next);
    ASSERT_TRUE(next.waitForFinished(60'000));
}

TEST_F(RouteFinderProcess, RunsTheKickFileInsteadOfStarting) {
    Sandbox.InstallRecorder(Sandbox.Path("updater"));
    ASSERT_TRUE(WriteTextLines(Folders.InProgram("kick.txt"), {Sandbox.Path("updater") + " /quiet"}));
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(WaitUntil([&] { return Sandbox.RecordedRuns("updater") == QList<QStringList>{{"/quiet"}}; }));
    EXPECT_FALSE(QFile::exists(Folders.InProgram("kick.txt")));
}

} // namespace norvel
