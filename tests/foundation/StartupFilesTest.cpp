#include "foundation/startup/StartupFiles.h"
#include "foundation/settings/DataKinds.h"
#include "foundation/startup/CommandLine.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/FolderUpkeep.h"
#include "platform/Files.h"
#include "platform/WriteFailure.h"
#include "support/Testing.h"

#include <future>

namespace norvel {
namespace {

using testing::ElementsAre;

class StartupFilesTest : public testing::Test {
protected:
    static void Write(const QString& folder, const QStringList& names, const QByteArray& content = "x") {
        QDir().mkpath(folder);
        for (const QString& name : names)
            ASSERT_TRUE(WriteFileBytes(folder + "/" + name, content));
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
};

TEST_F(StartupFilesTest, TheFirstArgumentSaysWhatToStartWith) {
    EXPECT_FALSE(ParseCommandLine({}, "/home").HasStartRequest());
    EXPECT_TRUE(ParseCommandLine({"-b"}, "/home").BackgroundStart);
    EXPECT_EQ(ParseCommandLine({"Param=SF=1&param=ST=2"}, "/home").ParamText, "SF=1&ST=2");
    EXPECT_EQ(ParseCommandLine({"./sub/a.nto"}, "/home").LaunchFilePath, "/home/sub/a.nto");
    EXPECT_EQ(ParseCommandLine({"/b.nto"}, "/home").LaunchFilePath, "/b.nto");

    Write(sandbox.Path("start"), {"quit.nto"}, "[norvelTarvo Online]\r\nFunction=99\r\n");
    const TStartRequest search = ParseCommandLine({"search.nto"}, sandbox.Path("start"));
    EXPECT_TRUE(IsExitConditionFile(ParseCommandLine({"quit.nto"}, sandbox.Path("start")), true));
    EXPECT_FALSE(IsExitConditionFile(search, true));
    EXPECT_TRUE(IsExitConditionFile(search, false));
}

TEST_F(StartupFilesTest, TheKickFileRunsOnce) {
    Write(folders.Program, {"kick.txt"}, "");
    EXPECT_FALSE(RunKickFile(folders));
    sandbox.InstallRecorder(sandbox.CommandFolder() + "/updater");
    Write(folders.Program, {"kick.txt"}, "updater \"a b\" ;c\r\nignored\r\n");
    EXPECT_TRUE(RunKickFile(folders));
    EXPECT_FALSE(RunKickFile(folders));
    ASSERT_TRUE(WaitUntil([&] { return !sandbox.RecordedRuns("updater").isEmpty(); }));
    EXPECT_THAT(sandbox.RecordedRuns("updater")[0], ElementsAre("a b", ";c"));
}

TEST_F(StartupFilesTest, CompanionsAreToldToCloseEvenFromAFolderWithBlanks) {
    const TFolders spaced{sandbox.Path("my programs"), folders.UserData};
    QDir().mkpath(spaced.Program);
    sandbox.InstallRecorder(spaced.InProgram("datafetch"));
    TMessageListener ticker(kTickboardProgram.Channel);
    QList<quint32> received;
    QObject::connect(&ticker, &TMessageListener::Received,
                     [&](const TProgramMessage& message) { received << message.Number; });

    const auto closing = std::async(std::launch::async, [&] { CloseCompanions(spaced); });
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty() && !sandbox.RecordedRuns("datafetch").isEmpty(); }));
    EXPECT_THAT(received, ElementsAre(0x468));
    EXPECT_THAT(sandbox.RecordedRuns("datafetch")[0], ElementsAre("-KILL"));
}

TEST_F(StartupFilesTest, ShippedDataFillsOnlyWhatTheUserLacks) {
    Write(folders.Program, {"D2000000.DAT", "DR000000.TXT", "DP1000", "datafetch", "DX000000.DAT"}, "shipped");
    Write(folders.Program, {"data.ini"}, "[norvelTarvo]\r\n20=20090401,00\r\nXX=1\r\n");
    Write(folders.UserData, {"D2000000.DAT"}, "updated");
    EXPECT_TRUE(CopyAreaDataFiles(folders));
    ASSERT_TRUE(MigrateDataIni(folders));
    EXPECT_THAT(ListFiles(folders.UserData),
                testing::UnorderedElementsAre("D2000000.DAT", "DP1000", "DR000000.TXT", "data.ini"));
    EXPECT_EQ(ReadFileBytes(folders.InUserData("D2000000.DAT")), "updated");

    Write(folders.Program, {"data.ini"}, "[norvelTarvo]\r\n20=20100101,00\r\n");
    ASSERT_TRUE(MigrateDataIni(folders));
    EXPECT_EQ(ReadDataVersions(folders).Get("20"), "20090401,00");
    EXPECT_TRUE(IsFolderWritable(folders.Program));
    EXPECT_EQ(IsFolderWritable(sandbox.Path("missing")).Told("起動できません。"),
              "起動できません。\r\n\r\n" + sandbox.Path("missing") + "\r\n" + WriteFailureCause(ENOENT))
        << "the folder and the cause are told";
    EXPECT_EQ(QDir(folders.Program).entryList(QDir::Files | QDir::Hidden).filter("write-check"), QStringList())
        << "the check leaves nothing behind";
}

TEST_F(StartupFilesTest, ThePurgeKeepsMapDataAndNamedCopiesAndNeedsTheNames) {
    const QString offline = GetOfflineDir(folders);
    Write(offline, {"1", "2", "a.PNG", "b.gdm", "g000003.GIB"});
    EXPECT_FALSE(PurgeOfflineFolder(folders, std::nullopt));
    EXPECT_EQ(ListFiles(offline).size(), 5);
    EXPECT_TRUE(PurgeOfflineFolder(folders, QStringList{"2"}));
    EXPECT_THAT(ListFiles(offline), ElementsAre("2", "a.PNG", "b.gdm", "g000003.GIB"));

    Write(folders.UserData, {"norvel.ini"});
    DeleteOfflineFiles(folders, "../norvel.ini,,2");
    EXPECT_EQ(ListFiles(offline).size(), 3);
    EXPECT_THAT(ListFiles(folders.UserData), ElementsAre("norvel.ini"));
}

TEST_F(StartupFilesTest, ATimestampNameIsNeverOneThatIsTaken) {
    // The copies of the next few seconds exist already, as files.
    const QString offline = GetOfflineDir(folders);
    QStringList taken;
    for (QDateTime time = QDateTime::currentDateTime(), end = time.addSecs(2); time < end; time = time.addMSecs(1))
        taken << time.toString("yyyyMMddHHmmsszzz");
    Write(offline, taken);
    const QString name = MakeUniqueTimestampName(offline);
    EXPECT_EQ(name.size(), 17);
    EXPECT_FALSE(QFileInfo::exists(offline + "/" + name)) << name.toStdString();
}

TEST_F(StartupFilesTest, AnOutputFolderLosesOnlyItsOutputs) {
    const QString folder = sandbox.Path("out/map");
    ASSERT_TRUE(ClearOutputFolder(folder));
    ASSERT_TRUE(QDir(folder).exists());
    Write(folder, {"a.csv", "b.html", "c.txt", ".d.csv"});
    EXPECT_TRUE(ClearOutputFolder(folder));
    EXPECT_THAT(ListFiles(folder), ElementsAre(".d.csv", "c.txt"));
}

} // namespace
} // namespace norvel
