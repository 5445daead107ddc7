#include "foundation/settings/SettingsFile.h"
#include "launchers/LaunchersTest.h"

#include <QProcess>

#include <sys/stat.h>

namespace norvel {

TEST_F(Launchers, QuickStartStartsWhatTheSettingsSay) {
    for (const char* program : {"norvel", "linestatus", "tickboard"})
        Sandbox.InstallRecorder(Folders.Program + '/' + program);
    ASSERT_TRUE(WriteSettings(Folders, {{"STD", "1"}, {"STT", "1"}, {"STWE", "1"}, {"U_sleep", "soon"}}));
    EXPECT_EQ(Run("norvel0"), 0);

    ASSERT_TRUE(WriteSetting(Folders, "U_sleep", "600000"));
    Touch(Folders.InProgram("_riyo.dat"));
    EXPECT_EQ(Run("norvel0", {"x", "1"}), 0);
    EXPECT_EQ(AwaitRuns("norvel", 1), QList<QStringList>{QStringList()});

    QFile::remove(Folders.InProgram("_riyo.dat"));
    ASSERT_TRUE(WriteSetting(Folders, "STE", "1"));
    EXPECT_EQ(Run("norvel0", {"1", "1"}), 0);
    EXPECT_EQ(AwaitRuns("norvel", 2).last(), QStringList{"-b"});
    EXPECT_EQ(AwaitRuns("linestatus", 1), QList<QStringList>{{"-b"}});
    EXPECT_EQ(AwaitRuns("tickboard", 1), QList<QStringList>{{"-b"}});
}

TEST_F(Launchers, InstallRegistersAndExterminateRemovesOnlyTheSuite) {
    const QString settings = Folders.InProgram("norvel.ini");
    QFile::setPermissions(settings, QFile::ReadOwner);
    EXPECT_EQ(Run("nt_inst0_40"), 0);
    EXPECT_EQ(Registry.ClassServer("ButtonXControl1.norvel90C971B8"), Folders.InProgram("norvel90C971B8.ocx"));
    EXPECT_EQ(QFile::permissions(settings) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::WriteOwner);

    const QStringList removed{Touch(XdgDataHome() + "/applications/VESTRAHOLM/norvelTarvo Online/a.desktop"),
                              Touch(XdgDataHome() + "/applications/nto.file.desktop"),
                              Touch(XdgConfigHome() + "/autostart/Norvelタルヴォ 高速起動.desktop"),
                              Touch(DesktopFolder() + "/norvel Tarvo.desktop"),
                              Folders.InProgram("bmp"),
                              Folders.InProgram("norvel0"),
                              settings};
    const QStringList kept{Touch(XdgDataHome() + "/applications/VESTRAHOLM/other.desktop"),
                           Touch(Folders.InUserData("L2000001.DAT")), Touch(Sandbox.Path("outside/file.txt")),
                           Touch(Folders.InProgram("notes.odt"))};
    QFile::link(Sandbox.Path("outside"), Folders.InProgram("Net"));
    EXPECT_EQ(Run("nt_inst0_40", {"exterminate"}), 0);
    EXPECT_EQ(Run("nt_inst0_40", {"exterminate"}), 0);
    for (const QString& path : removed + kept)
        EXPECT_EQ(QFile::exists(path), kept.contains(path)) << path.toStdString();
    EXPECT_FALSE(Registry.KeyExists("HKEY_CLASSES_ROOT"));
}

TEST_F(Launchers, GadgetInstallerMovesTheFolderAndNeverLosesIt) {
    const QString source = Folders.Program + "/norvelLinestatus.gadget";
    const QString installed = Folders.UserData + "/gadgets/norvelLinestatus.gadget";
    QDir().mkpath(Folders.UserData + "/gadgets");
    Touch(source + "/js/main.js", "script");

    // A pipe cannot be copied.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + "/pipe"), S_IRWXU), 0);
    EXPECT_EQ(Run("sidebarinst"), 0);
    EXPECT_TRUE(QFile::exists(source + "/js/main.js"));
    EXPECT_FALSE(QFile::exists(installed));

    QFile::remove(source + "/pipe");
    Run("sidebarinst", {"-notdelete"});
    EXPECT_TRUE(QFile::exists(source));
    Run("sidebarinst");
    EXPECT_FALSE(QFile::exists(source));
    Run("sidebarinst", {installed + '/'});
    EXPECT_EQ(ReadFileBytes(installed + "/js/main.js"), "script");
}

TEST_F(Launchers, GadgetInstallerDeletesTheSourceOnlyAfterACompleteCheckedCopy) {
    const QString source = Folders.Program + "/norvelLinestatus.gadget";
    const QString gadgets = Folders.UserData + "/gadgets";
    const QString installed = gadgets + "/norvelLinestatus.gadget";
    const auto makeSource = [&] {
        Touch(source + "/js/main.js", "script");
        Touch(source + "/gadget.xml", "<gadget/>");
    };
    const auto logOfRun = [&] {
        QProcess run;
        run.start(Folders.InProgram("sidebarinst"), {"-LOGOUT"});
        EXPECT_TRUE(run.waitForFinished());
        return QString::fromUtf8(run.readAllStandardError());
    };

    // The folder of gadgets is made when it is missing.
    makeSource();
    ASSERT_FALSE(QFileInfo::exists(gadgets));
    EXPECT_EQ(Run("sidebarinst"), 0);
    EXPECT_EQ(ReadFileBytes(installed + "/js/main.js"), "script");
    EXPECT_EQ(ReadFileBytes(installed + "/gadget.xml"), "<gadget/>");
    EXPECT_FALSE(QFileInfo::exists(source));

    // A folder that cannot be made, or a gadget there that is not this one, keeps the source, and the log says so.
    const struct {
        const char* Case;
        std::function<void()> Prepare;
        const char* Logged;
    } kept[] = {
        {"a file in the way", [&] { Touch(gadgets); }, "コピー先フォルダが無いので作成できません"},
        {"another version", [&] { Touch(installed + "/js/main.js", "old"); }, "コピー元は削除しない"},
        {"an incomplete one", [&] { Touch(installed + "/js/main.js", "script"); }, "コピー元は削除しない"},
    };
    for (const auto& each : kept) {
        SCOPED_TRACE(each.Case);
        QDir(gadgets).removeRecursively();
        QFile::remove(gadgets);
        makeSource();
        each.Prepare();
        EXPECT_THAT(logOfRun().toStdString(), testing::HasSubstr(each.Logged));
        EXPECT_EQ(ReadFileBytes(source + "/js/main.js"), "script");
        EXPECT_EQ(ReadFileBytes(source + "/gadget.xml"), "<gadget/>");
    }

    // What an interrupted copy left is no installed gadget; the same gadget already there lets the source go.
    QDir(gadgets).removeRecursively();
    Touch(installed + ".part/js/main.js", "scr");
    EXPECT_EQ(Run("sidebarinst", {"-notdelete"}), 0);
    EXPECT_EQ(ReadFileBytes(installed + "/js/main.js"), "script");
    EXPECT_FALSE(QFileInfo::exists(installed + ".part"));
    EXPECT_EQ(Run("sidebarinst"), 0);
    EXPECT_FALSE(QFileInfo::exists(source));
}

} // namespace norvel
