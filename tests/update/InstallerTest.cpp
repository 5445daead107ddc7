#include "server/update/DataInstaller.h"
#include "server/update/DataUpdate.h"
#include "update/UpdateFixture.h"

namespace norvel {
namespace {

class InstallerTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }

    void Reset() {
        ClearFolder(folders.UserData);
        ClearFolder(source);
        WriteFiles(folders.UserData, kOldData);
        WriteFiles(source, kNewStations);
        ASSERT_TRUE(WriteFileBytes(GetDataVersionsPath(folders), kOldVersions.toLatin1()));
    }

    /// The data folder without the version file, which is checked by its entries.
    TFolderContents Data() const {
        TFolderContents data = Contents(folders.UserData);
        data.erase(kDataVersionsFileName);
        return data;
    }

    TFolderContents NewData() const {
        TFolderContents data = kOldData;
        data.erase("D2000000.IDX");
        data.insert_or_assign("D2000000.DAT", kNewStations.at("D2000000.DAT"));
        data.insert_or_assign("D2000001.DAT", kNewStations.at("D2000001.DAT"));
        return data;
    }

    bool Install(TFileOps& ops) {
        TDataInstaller installer(folders, ops);
        return installer.BeginRun() &&
               installer.InstallSet(source, {"D2000000.DAT", "D2000001.DAT"}, {"D2000000.IDX"}, false);
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    const QString source = sandbox.Path("Temp");
};

TEST_F(InstallerTest, AnInstallReplacesTheSetAndCommitLeavesNoBackup) {
    TFileOps ops;
    ASSERT_TRUE(Install(ops));
    TDataInstaller(folders, ops).Commit();
    EXPECT_EQ(Data(), NewData());
    EXPECT_FALSE(QFileInfo::exists(folders.InUserData("Back")));
}

TEST_F(InstallerTest, EveryFailingOperationIsUndoneByTheRollBack) {
    TFaultyOps counter;
    ASSERT_TRUE(Install(counter));
    for (int failing = 0; failing < counter.Count; ++failing) {
        Reset();
        TFaultyOps ops;
        ops.FailAt = failing;
        EXPECT_FALSE(Install(ops)) << failing;
        EXPECT_TRUE(TDataInstaller(folders, ops).RollBack()) << failing;
        EXPECT_EQ(Data(), kOldData) << failing;
        EXPECT_FALSE(QFileInfo::exists(folders.InUserData("Back"))) << failing;
    }
}

TEST_F(InstallerTest, TheRecoveryRestoresAnInstallThatEndedAtAnyOperation) {
    TFaultyOps counter;
    ASSERT_TRUE(Install(counter));
    for (int end = 0; end <= counter.Count; ++end) {
        Reset();
        TFaultyOps ops;
        ops.EndAt = end;
        try {
            Install(ops);
        } catch (const TProcessEnd&) {
        }
        TFileOps recovery;
        EXPECT_TRUE(RecoverDataBackup(folders, recovery)) << end;
        EXPECT_EQ(Data(), kOldData) << end;
        EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20240101,00");
        EXPECT_EQ(ReadInstalledVersion(folders, "P1").Text(), "20230101,00");
    }
}

TEST_F(InstallerTest, ARollBackThatCannotRestoreKeepsTheBackupUntilTheRecovery) {
    TFileOps ops;
    ASSERT_TRUE(Install(ops));
    TFaultyOps failing;
    failing.FailAt = 0;
    EXPECT_FALSE(TDataInstaller(folders, failing).RollBack());
    EXPECT_TRUE(TDataInstaller(folders, ops).HasBackup());

    TFaultyOps stillFailing;
    stillFailing.FailAt = 0;
    EXPECT_FALSE(RecoverDataBackup(folders, stillFailing));
    EXPECT_EQ(ReadInstalledVersion(folders, "J0").Text(), "20240102,99");
    EXPECT_EQ(ReadInstalledVersion(folders, "P1").Text(), "20230101,00");

    EXPECT_TRUE(RecoverDataBackup(folders, ops));
    EXPECT_EQ(Data(), kOldData);
    EXPECT_EQ(ReadInstalledVersion(folders, "J0").Text(), "20240102,00");
}

TEST_F(InstallerTest, ASecondSetOfOneRunKeepsTheFirstBackupOfAName) {
    TFileOps ops;
    TDataInstaller installer(folders, ops);
    ASSERT_TRUE(installer.BeginRun());
    ASSERT_TRUE(installer.InstallSet(source, {"D2000000.DAT", "D2000001.DAT"}, {"D2000000.IDX"}, true));
    WriteFiles(source, {{"D2000000.DAT", "newer stations"}, {"D2000001.DAT", "newer table"}});
    ASSERT_TRUE(installer.InstallSet(source, {"D2000000.DAT", "D2000001.DAT"}, {}, true));
    EXPECT_EQ(Contents(source).size(), 2u); // copied, not moved
    EXPECT_TRUE(installer.RollBack());
    EXPECT_EQ(Data(), kOldData);
}

TEST_F(InstallerTest, OnlyTheNamesOfShippedTablesAreInstalled) {
    WriteFiles(source, {{"norvel.ini", "x"}, {"L5000000.DAT", "x"}});
    TFileOps ops;
    TDataInstaller installer(folders, ops);
    for (const char* name : {"norvel.ini", "L5000000.DAT"}) {
        EXPECT_FALSE(installer.InstallSet(source, {name}, {}, false));
        EXPECT_FALSE(installer.InstallSet(source, {"D2000000.DAT"}, {name}, false));
    }
    EXPECT_EQ(Data(), kOldData);
}

} // namespace
} // namespace norvel
