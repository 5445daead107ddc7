#include "server/ui/DataUpForm.h"
#include "support/RefusingDisk.h"
#include "support/controls/Dialogs.h"
#include "support/stations/StationFixture.h"
#include "update/UpdateFixture.h"

#include <QPushButton>

namespace norvel {
namespace {

class UpdateRunTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }

    void Reset() {
        ClearFolder(folders.UserData);
        WriteFiles(folders.UserData, kOldData);
        ASSERT_TRUE(WriteFileBytes(GetDataVersionsPath(folders), kOldVersions.toLatin1()));
    }

    /// Runs the update; `during`, while it runs, once the server has had `requests` downloads asked of it.
    TUpdateOutcome Run(const std::function<void(TDataUpdateRun&)>& during = {}, qsizetype requests = 0) {
        TDataUpdateRun run(session, ops);
        run.Reload = [this] { return ++reloads, true; };
        QTimer poll;
        poll.callOnTimeout([&] {
            if (stub.Requests("download.cgi").size() >= requests) {
                poll.stop();
                during(run);
            }
        });
        if (during)
            poll.start(5);
        return run.Run(kList, kServerDates);
    }

    TFolderContents Data() const {
        TFolderContents data = Contents(folders.UserData);
        data.erase(kDataVersionsFileName);
        return data;
    }

    QStringList Entries() const {
        return {ReadInstalledVersion(folders, "20").Text(), ReadInstalledVersion(folders, "J0").Text(),
                ReadInstalledVersion(folders, "P1").Text()};
    }

    const THashString kList{{"20", "20240101\t"}, {"J0", "20240102\t"}};
    const THashString kServerDates{{"20", "20090601"}, {"J0", "20090601"}};
    const QStringList kOldEntries{"20240101,00", "20240102,00", "20230101,00"};
    const QStringList kNewEntries{"20090601,00", "20090601,00", "20230101,00"};

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    THttpStub stub;
    const std::unique_ptr<TServerSession> session_ = stub.MakeSession(folders);
    TServerSession& session = *session_;
    TFileOps ops;
    int reloads = 0;
};

TEST_F(UpdateRunTest, TheListedKindsAreInstalledReloadedAndRecorded) {
    stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
    EXPECT_EQ(Run(), TUpdateOutcome::Installed);
    TFolderContents expected = kOldData;
    expected.erase("D2000000.IDX");
    for (const auto& [name, bytes] : kNewStations)
        expected.insert_or_assign(name, bytes);
    expected.insert_or_assign("DJ000000.DAT", kNewCompanies.at("DJ000000.DAT"));
    EXPECT_EQ(Data(), expected);
    EXPECT_EQ(Entries(), kNewEntries);
    EXPECT_EQ(reloads, 1);
    const QList<TStubRequest> requests = stub.Requests("download.cgi");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].Param("id") + requests[0].Param("oldver"), "2020240101");
    EXPECT_EQ(requests[1].Param("id"), "J0");
}

TEST_F(UpdateRunTest, AFaultyDownloadLeavesTheOldDataAndVersions) {
    const QByteArray tar = TarFile(kNewStations);
    const QByteArray archive = GzipBytes(tar);
    const std::tuple<const char*, QList<TStubReply>, TUpdateOutcome> cases[] = {
        {"the second kind is refused",
         {ArchiveReply(kNewStations), TStubReply::Answer("1")},
         TUpdateOutcome::DownloadFailed},
        {"no connection",
         {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies).Dropped()},
         TUpdateOutcome::DownloadFailed},
        {"not gzip", {ArchiveReply(tar)}, TUpdateOutcome::UpdateFailed},
        {"tar cut short", {ArchiveReply(GzipBytes(tar.left(512 + 5)))}, TUpdateOutcome::UpdateFailed},
        {"no file in the tar", {ArchiveReply(GzipBytes(QByteArray(1024, '\0')))}, TUpdateOutcome::UpdateFailed},
        {"another CRC", {ArchiveReply(archive, "20090601", "1234")}, TUpdateOutcome::UpdateFailed},
        {"download cut",
         {ArchiveReply(archive, "20090601", std::nullopt, archive.size() + 1)},
         TUpdateOutcome::UpdateFailed},
        {"the settings in the archive",
         {ArchiveReply({{"norvel.ini", "x"}, {"D2000000.DAT", "x"}})},
         TUpdateOutcome::UpdateFailed},
        {"a user table in the archive", {ArchiveReply({{"L5000000.DAT", "x"}})}, TUpdateOutcome::UpdateFailed},
    };
    for (const auto& [name, replies, outcome] : cases) {
        Reset();
        stub.On("download.cgi", replies);
        EXPECT_EQ(Run(), outcome) << name;
        EXPECT_EQ(Data(), kOldData) << name;
        EXPECT_EQ(Entries(), kOldEntries) << name;
        EXPECT_EQ(reloads, 0);
    }
}

TEST_F(UpdateRunTest, ARunThatTheDiskRefusesNamesTheFileAndTheCause) {
    const std::pair<TRefusingDisk::TRefusal, const char*> cases[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"}};
    for (const auto& [refusal, cause] : cases) {
        TRefusingDisk disk(folders.UserData, refusal);
        SKIP_UNLESS_REFUSING(disk);
        stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
        TDataUpdateRun run(session, ops);
        EXPECT_EQ(run.Run(kList, kServerDates), TUpdateOutcome::UpdateFailed) << cause;
        ASSERT_TRUE(run.Written().Failure()) << cause;
        EXPECT_TRUE(run.Written().Failure()->Path.startsWith(folders.UserData));
        EXPECT_EQ(run.Written().Failure()->Cause(), cause);
    }
}

// The disk fills at any point of the run: after the archives, halfway through the backups, or while the versions are
// written. The run installs whole, or leaves the old data and versions and names the file and the cause.
TEST_F(UpdateRunTest, ADiskThatFillsDuringTheRunLosesNothing) {
    TFolderContents installed = kOldData;
    installed.erase("D2000000.IDX");
    for (const auto& [name, bytes] : kNewStations)
        installed.insert_or_assign(name, bytes);
    installed.insert_or_assign("DJ000000.DAT", kNewCompanies.at("DJ000000.DAT"));
    int failed = 0;
    for (int pages = 0; pages < 64; ++pages) {
        SCOPED_TRACE(pages);
        Reset();
        reloads = 0;
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
        SKIP_UNLESS_REFUSING(disk);
        // Room for so many pages of files.
        const QString filler = folders.UserData + "/.filler";
        ASSERT_TRUE(QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - pages * 4096)));
        stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
        TDataUpdateRun run(session, ops);
        run.Reload = [this] { return ++reloads, true; };
        const TUpdateOutcome outcome = run.Run(kList, kServerDates);
        TFolderContents data = Data();
        data.erase(".filler");
        if (outcome == TUpdateOutcome::Installed) {
            EXPECT_EQ(data, installed);
            EXPECT_EQ(Entries(), kNewEntries);
            break;
        }
        ++failed;
        EXPECT_EQ(outcome, TUpdateOutcome::UpdateFailed);
        EXPECT_FALSE(run.RestoreFailed());
        EXPECT_EQ(data, kOldData);
        EXPECT_EQ(Entries(), kOldEntries);
        ASSERT_TRUE(run.Written().Failure());
        EXPECT_TRUE(run.Written().Failure()->Path.startsWith(folders.UserData));
        EXPECT_EQ(run.Written().Failure()->Cause(), "ディスクの空きが足りません");
        EXPECT_EQ(reloads, 0);
    }
    EXPECT_GT(failed, 3) << "the disk filled at several points of the run";
}

TEST_F(UpdateRunTest, ADownloadAnswerWithoutALineInstallsWhollyOrFailsWithTheOldDataAndVersions) {
    const QByteArray archive = GzipBytes(TarFile(kNewStations));
    const QStringList lines = ArchiveReplyLines(archive);
    TFolderContents installed = kOldData;
    installed.erase("D2000000.IDX");
    for (const auto& [name, bytes] : kNewStations)
        installed.insert_or_assign(name, bytes);
    installed.insert_or_assign("DJ000000.DAT", kNewCompanies.at("DJ000000.DAT"));
    for (qsizetype removed = 0; removed < lines.size(); ++removed) {
        Reset();
        reloads = 0;
        QStringList without = lines;
        without.removeAt(removed);
        stub.On("download.cgi", {ArchiveReply(without, archive), ArchiveReply(kNewCompanies)});
        const std::string what = "without " + lines[removed].toStdString();
        // Success is only the new set with the versions that the answers name.
        if (Run() == TUpdateOutcome::Installed) {
            EXPECT_EQ(Data(), installed) << what;
            EXPECT_EQ(Entries(), kNewEntries) << what;
        } else {
            EXPECT_EQ(Data(), kOldData) << what;
            EXPECT_EQ(Entries(), kOldEntries) << what;
            EXPECT_EQ(reloads, 0) << what;
        }
    }
}

TEST_F(UpdateRunTest, AnAnswerWhoseVersionIsNoDateInstallsNothing) {
    for (const char* version : {"2009-6-1", "2009060"}) {
        Reset();
        stub.On("download.cgi", {ArchiveReply(kNewStations, version), ArchiveReply(kNewCompanies)});
        EXPECT_EQ(Run(), TUpdateOutcome::DownloadFailed) << version;
        EXPECT_EQ(Data(), kOldData) << version;
        EXPECT_EQ(Entries(), kOldEntries) << version;
    }
}

TEST_F(UpdateRunTest, ARunThatEndsAtAnyFileOperationIsWhollyOldOrNewAfterTheRecovery) {
    TFaultyOps counter;
    stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
    TDataUpdateRun(session, counter).Run(kList, kServerDates);
    Reset();
    for (int end = 0; end < counter.Count; ++end) {
        Reset();
        stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
        TFaultyOps ending;
        ending.EndAt = end;
        try {
            TDataUpdateRun(session, ending).Run(kList, kServerDates);
        } catch (const TProcessEnd&) {
        }
        if (HasUnfinishedUpdate(folders)) {
            TFileOps recovery;
            ASSERT_TRUE(RecoverDataBackup(folders, recovery)) << end;
        }
        const bool isNew = Data().at("DJ000000.DAT") == "new companies";
        EXPECT_EQ(Data().at("D2000000.DAT"), isNew ? "new stations" : "old stations") << end;
        EXPECT_EQ(Data().contains("D2000000.IDX"), !isNew) << end;
        EXPECT_EQ(Data().contains("D2000001.DAT"), isNew) << end;
        EXPECT_EQ(Entries(), isNew ? kNewEntries : kOldEntries) << end;
        EXPECT_EQ(Data().at("L5000000.DAT"), kOldData.at("L5000000.DAT"));
    }
}

TEST_F(UpdateRunTest, AnArchiveCanReplaceNoInstalledFileByItsName) {
    // Unpacked beside the tables, this archive would replace the index and then be deleted with it.
    stub.On("download.cgi",
            ArchiveReply(GzipBytes(TarFile(kNewCompanies)), "20090601", std::nullopt, std::nullopt, "D2000000.IDX.gz"));
    EXPECT_EQ(TDataUpdateRun(session, ops).Run({{"J0", "20240102\t"}}, kServerDates), TUpdateOutcome::Installed);
    TFolderContents expected = kOldData;
    expected.insert_or_assign("DJ000000.DAT", kNewCompanies.at("DJ000000.DAT"));
    EXPECT_EQ(Data(), expected);
}

TEST_F(UpdateRunTest, ACancelDuringTheDownloadRollsBack) {
    stub.On("download.cgi", {ArchiveReply(kNewStations), TStubReply::Stall()});
    // Cancelled while the second part is on its way.
    EXPECT_EQ(Run([](TDataUpdateRun& run) { run.Cancel(); }, 2), TUpdateOutcome::Cancelled);
    EXPECT_EQ(Data(), kOldData);
    EXPECT_EQ(Entries(), kOldEntries);
}

TEST_F(UpdateRunTest, EachRequestIsSignedWithTheDateThatItSends) {
    stub.On("download.cgi", {TStubReply::Answer("88"), ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
    stub.On("time.cgi", TStubReply::Time("20090502"));
    EXPECT_EQ(Run(), TUpdateOutcome::Installed);
    const QList<TStubRequest> requests = stub.Requests("download.cgi");
    ASSERT_EQ(requests.size(), 3);
    for (const TStubRequest& request : requests.mid(1)) {
        EXPECT_EQ(request.Param("date"), "20090502");
        EXPECT_EQ(request.Param("dcode"), session.Sign("20090502"));
    }
}

TEST_F(UpdateRunTest, TheFormShowsTheCancelAndOffersTheDownloadAgain) {
    WriteShippedFixture(TDatabase(folders.UserData));
    TStationData stations(folders.UserData);
    stub.On("download.cgi", TStubReply::Stall());
    TDataUpForm form(session, stations, TOpener(), false);
    form.DownloadList = kList;
    form.show();
    auto* button = form.findChild<QPushButton*>("UDDwonload");
    TMessageRecorder messages;
    QTimer::singleShot(300, [&] {
        EXPECT_EQ(button->text(), "中断");
        button->click();
    });
    button->click();
    EXPECT_THAT(messages.Texts(),
                testing::ElementsAre("ダウンロードを中断しました。データの更新は完了しませんでした。"));
    EXPECT_EQ(button->text(), "ダウンロード");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20240101,00");
}

TEST_F(UpdateRunTest, TheFormKeepsANewSetThatCannotBeLoadedForTheRecovery) {
    WriteShippedFixture(TDatabase(folders.UserData));
    TStationData stations(folders.UserData);
    stub.On("download.cgi", {ArchiveReply(kNewStations), ArchiveReply(kNewCompanies)});
    TDataUpForm form(session, stations, TOpener(), false);
    form.DownloadList = kList;
    form.ServerDates = kServerDates;
    form.show();
    auto* button = form.findChild<QPushButton*>("UDDwonload");
    TMessageRecorder messages;
    button->click();
    EXPECT_THAT(messages.Texts(), testing::ElementsAre("データベースの読み込みでエラーが発生しました。"));
    EXPECT_EQ(Data().at("D2000000.DAT"), "new stations");
    EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20240101,01");
    EXPECT_TRUE(HasUnfinishedUpdate(folders));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(button->text(), "ダウンロード");
    EXPECT_TRUE(button->isEnabled());

    // A recovery that the disk refuses names the file and the cause, and leaves the backup for the next.
    TDataUpForm recovery(session, stations, TOpener(), true);
    recovery.show();
    auto* ok = recovery.findChild<QPushButton*>("UDOK");
    {
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::ReadOnly);
        SKIP_UNLESS_REFUSING(disk);
        ok->click();
        ASSERT_EQ(messages.Texts().size(), 2);
        EXPECT_THAT(messages.Texts().last().toStdString(),
                    testing::StartsWith("データの復旧に失敗しました。\r\n\r\n" + folders.UserData.toStdString()));
        EXPECT_THAT(messages.Texts().last().toStdString(), testing::EndsWith("\r\n書き込みが禁止されています"));
    }
    EXPECT_TRUE(HasUnfinishedUpdate(folders));
    ok->click();
    EXPECT_EQ(messages.Texts().last(), "データの復旧は完了しました。");
    EXPECT_FALSE(HasUnfinishedUpdate(folders));
}

} // namespace
} // namespace norvel
