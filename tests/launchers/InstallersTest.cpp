#include "foundation/settings/SettingsFile.h"
#include "launchers/LaunchersTest.h"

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

} // namespace norvel
