#include "datafetch/DataFetch.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Xango.h"
#include "support/FileSizeLimit.h"
#include "update/UpdateFixture.h"

#include <QDateTime>
#include <QProcess>

namespace norvel {
namespace {

using testing::ElementsAre;

/// The installed data has the kinds "20" (two files) and "J0"; the server has newer ones.
class DataFetchTest : public testing::Test {
protected:
    void SetUp() override {
        stub.Install(folders);
        WriteFiles(folders.UserData, kOldData);
        ASSERT_TRUE(WriteFileBytes(GetDataVersionsPath(folders),
                                   "[norvelTarvo]\r\n20=20090101,00\r\nJ0=20090101,00\r\nN0=20090101,00\r\n"));
        ServerHas("20090601,\r\nJ0\t20090601,\r\nN0\t20090601,");
    }

    /// The version list: the value of "20" and any further lines.
    void ServerHas(const QString& versions) {
        versionList = TStubReply::Answer("0", "/DATA\r\n20\t" + versions + "\r\n/EOD\r\n");
    }

    /// Runs the downloader with these archive replies, in the order of the kinds.
    void Fetch(QList<TStubReply> archives = {}) {
        stub.Handle("download.cgi", [this, archives, next = 0](const TStubRequest& request) mutable {
            if (request.Param("FC") == "10")
                return versionList;
            return archives.value(next++, TStubReply::Answer("1"));
        });
        TDataFetch fetch(folders, THttpStub::kDate);
        fetch.Notify = [this] { ++notified; };
        fetch.FetchDataMain();
    }

    QString Waiting(const QString& code) const {
        return ReadIniSectionValue("Ver", folders.InUserData("datafetch.ini"), code);
    }

    void SetWaiting(const QString& code, const QString& entry) const {
        ASSERT_TRUE(WriteIniSectionValue("Ver", folders.InUserData("datafetch.ini"), code, entry));
    }

    /// The kinds asked for, each with its old version.
    QStringList ArchiveRequests() const {
        QStringList kinds;
        for (const TStubRequest& request : stub.Requests("download.cgi")) {
            if (request.Param("FC") == "20")
                kinds << request.Param("id") + ":" + request.Param("oldver");
        }
        return kinds;
    }

    /// The installed data stays as it was, whatever happens.
    void ExpectInstalledDataUntouched() const {
        TFolderContents data = Contents(folders.UserData);
        std::erase_if(data, [](const auto& file) { return file.first.endsWith(".ini") && file.first != "norvel.ini"; });
        data.erase("server.txt");
        EXPECT_EQ(data, kOldData);
        EXPECT_FALSE(QFileInfo::exists(folders.InUserData("TempB")));
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    const QString work = folders.InUserData("datafetch");
    THttpStub stub;
    TStubReply versionList;
    int notified = 0;
};

TEST_F(DataFetchTest, AFirstRunSeedsItsRecordAndFetchesTheNewerKinds) {
    Fetch({ArchiveReply(kNewStations), ArchiveReply(kNewCompanies), ArchiveReply({{"DN000000.DAT", "n"}})});
    EXPECT_THAT(ArchiveRequests(), ElementsAre("20:20090101", "J0:20090101", "N0:20090101"));
    EXPECT_EQ(Waiting("20"), "20090601,00");
    EXPECT_EQ(Waiting("00"), "00000000,00");
    EXPECT_EQ(Waiting("Z0") + Waiting("P1"), "");
    TFolderContents waiting = kNewStations;
    waiting.insert(kNewCompanies.begin(), kNewCompanies.end());
    waiting["DN000000.DAT"] = "n";
    EXPECT_EQ(Contents(work), waiting);
    EXPECT_EQ(notified, 1);
    ExpectInstalledDataUntouched();
    const TStubRequest first = stub.Requests("download.cgi").first();
    EXPECT_EQ(first.Param("date") + first.Param("dcode"),
              THttpStub::kDate + TServerSession(folders, {}).Sign(THttpStub::kDate));
}

TEST_F(DataFetchTest, WhenTheSecondKindCannotBeUnpackedTheThirdWaitsForTheNextRun) {
    Fetch({ArchiveReply(kNewStations), ArchiveReply("not an archive"), ArchiveReply({{"DN000000.DAT", "n"}})});
    EXPECT_THAT(ArchiveRequests(), ElementsAre("20:20090101", "J0:20090101"));
    EXPECT_EQ(Waiting("20"), "20090601,00");
    EXPECT_EQ(Waiting("J0"), "20090101,01");
    EXPECT_EQ(Waiting("N0"), "20090101,00");
    EXPECT_EQ(Contents(work), kNewStations);
    EXPECT_EQ(notified, 1);
    ExpectInstalledDataUntouched();
}

TEST_F(DataFetchTest, AnArchiveThatNamesAnotherFileFailsItsKind) {
    const QList<TStubReply> replies[] = {
        {ArchiveReply(GzipBytes(TarFile(kNewStations)), "20090601", std::nullopt, {}, "../update.tar.gz")},
        {ArchiveReply(GzipBytes(TarFile(kNewStations)), "20090601", std::nullopt, {}, "norvel.ini.gz")},
        {ArchiveReply({{"norvel.ini", "x"}, {"D2000000.DAT", "x"}})},
        {ArchiveReply({{"L5000000.DAT", "x"}})},
    };
    for (const QList<TStubReply>& reply : replies) {
        Fetch(reply);
        EXPECT_EQ(Waiting("20"), "20090101,01");
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_FALSE(QFileInfo::exists(sandbox.Path("update.tar.gz")));
        ExpectInstalledDataUntouched();
    }
    EXPECT_EQ(notified, 0);
}

TEST_F(DataFetchTest, ADownloadAnswerWithoutALineWaitsWhollyOrIsMarkedAsFailed) {
    const QByteArray archive = GzipBytes(TarFile(kNewStations));
    const QStringList lines = ArchiveReplyLines(archive);
    for (qsizetype removed = 0; removed < lines.size(); ++removed) {
        QFile::remove(folders.InUserData("datafetch.ini"));
        QDir(work).removeRecursively();
        notified = 0;
        QStringList without = lines;
        without.removeAt(removed);
        Fetch({ArchiveReply(without, archive)});
        const std::string what = "without " + lines[removed].toStdString();
        // The route finder is told only of a whole set with the version that the answer names.
        if (Waiting("20") == "20090601,00") {
            EXPECT_EQ(Contents(work), kNewStations) << what;
            EXPECT_EQ(notified, 1) << what;
        } else {
            // A refusal leaves the record as it was, a failed kind has its failure mark.
            EXPECT_THAT(Waiting("20"), testing::AnyOf("20090101,00", "20090101,01")) << what;
            EXPECT_FALSE(QFileInfo::exists(work)) << what;
            EXPECT_EQ(notified, 0) << what;
        }
        ExpectInstalledDataUntouched();
    }
}

TEST_F(DataFetchTest, AnUnfinishedKindLosesItsFilesAndIsFetchedAgain) {
    SetWaiting("20", "20090301,01");
    WriteFiles(work, {{"D2000000.DAT", "half"}});
    Fetch({ArchiveReply(kNewStations)});
    EXPECT_THAT(ArchiveRequests(), testing::Contains("20:20090101"));
    EXPECT_EQ(Contents(work).at("D2000000.DAT"), "new stations");
    EXPECT_EQ(Waiting("20"), "20090601,00");
}

TEST_F(DataFetchTest, ACompleteWaitingSetIsNotFetchedAgainButAnnounced) {
    ServerHas("20090601,");
    SetWaiting("20", "20090601,00");
    WriteFiles(work, {{"D2000000.DAT", "new"}, {"D2000000.IDX", "new"}});
    Fetch();
    EXPECT_THAT(ArchiveRequests(), testing::IsEmpty());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Contents(work).size(), 2u);
}

TEST_F(DataFetchTest, AnIncompleteWaitingSetFallsBackToTheInstalledVersion) {
    ServerHas("20090601,");
    SetWaiting("20", "20090601,00");
    WriteFiles(work, {{"D2000000.DAT", "new"}});
    Fetch({TStubReply::Answer("1")});
    EXPECT_THAT(ArchiveRequests(), ElementsAre("20:20090101"));
    EXPECT_EQ(Waiting("20"), "20090101,01");
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(notified, 0);
}

TEST_F(DataFetchTest, AKindThatIsInstalledLosesItsWaitingFiles) {
    ASSERT_TRUE(WriteIniValue(GetDataVersionsPath(folders), "20", "20090601,00"));
    ServerHas("20090601,");
    SetWaiting("20", "20090601,00");
    WriteFiles(work, {{"D2000000.DAT", "new"}, {"D2000000.IDX", "new"}});
    Fetch();
    EXPECT_EQ(Waiting("20"), "20090601,00");
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(notified, 0);
}

// Answers that are not the archive asked for: none of them is taken for a waiting set.
TEST_F(DataFetchTest, AnAnswerThatIsNotTheArchiveAskedForLeavesNothingWaiting) {
    const QByteArray archive = GzipBytes(TarFile(kNewStations));
    const TStubReply page = TStubReply::Text("<html><body>Service Unavailable</body></html>");
    const struct {
        const char* Case;
        TStubReply Reply;
    } answers[] = {
        {"an error page with 200", page},
        {"cut short", ArchiveReply(archive).Dropped()},
        {"a length beyond the archive", ArchiveReply(archive, "20090601", std::nullopt, archive.size() + 10)},
        {"another CRC", ArchiveReply(archive, "20090601", "0000")},
        {"a version that is no date", ArchiveReply(archive, "2009-6-1")},
        {"a version cut short", ArchiveReply(archive, "2009060")},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.Case);
        QFile::remove(folders.InUserData("datafetch.ini"));
        QDir(work).removeRecursively();
        notified = 0;
        Fetch({answer.Reply});
        // A refused exchange leaves the record as it was, a failed kind has its failure mark.
        EXPECT_THAT(Waiting("20"), testing::AnyOf("20090101,00", "20090101,01"));
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_EQ(notified, 0);
        ExpectInstalledDataUntouched();
    }
}

/// The downloader as its own program, against the stub, whose writes fail or which is killed at one of its writes and
/// renames.
class DataFetchProgramTest : public testing::Test {
protected:
    struct TFault {
        const char* Name;
        bool Kill = false; ///< else the write fails as on a full disk, and every later one too
    };

    void SetUp() override {
        sandbox.InstallSuite();
        stub.Install(folders);
        stub.Handle("download.cgi", [](const TStubRequest& request) {
            if (request.Param("FC") == "10")
                return TStubReply::Answer("0", "/DATA\r\n20\t20090601,\r\nJ0\t20090601,\r\n/EOD\r\n");
            return ArchiveReply(request.Param("id") == "20" ? kNewStations : kNewCompanies);
        });
    }

    void Reset() {
        ClearFolder(folders.UserData);
        WriteFiles(folders.UserData, kOldData);
        ASSERT_TRUE(
            WriteFileBytes(GetDataVersionsPath(folders), "[norvelTarvo]\r\n20=20090101,00\r\nJ0=20090101,00\r\n"));
    }

    /// Whether the fault was reached.
    bool Run(const TFault& fault, int at) {
        const QString reached = sandbox.Path("reached");
        QFile::remove(reached);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", NORVEL_FAILWRITE);
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
        environment.insert("NORVEL_FAIL_AT", QString::number(at));
        environment.insert("NORVEL_FAIL_KILL", fault.Kill ? "1" : "0");
        environment.insert("NORVEL_FAIL_REPORT", reached);
        QProcess fetch;
        fetch.setProcessEnvironment(environment);
        fetch.start(folders.InProgram("datafetch"), {Txango::Encipher(THttpStub::kDate)});
        EXPECT_TRUE(fetch.waitForFinished(60'000));
        return QFile::exists(reached);
    }

    /// The next run comes long after the last: what the killed run left in the runtime folder is old by then.
    static void LetTimePass() {
        for (const QFileInfo& each : QDir(RuntimeFolder()).entryInfoList(QDir::Files)) {
            QFile file(each.absoluteFilePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
    }

    /// Each kind waits whole with the new version, or is not recorded as waiting; the installed data is as it was.
    void ExpectEachKindWaitingWholeOrNotAtAll(bool bothWaiting) const {
        const QString record = folders.InUserData("datafetch.ini");
        const TFolderContents work = Contents(folders.InUserData("datafetch"));
        for (const auto& [code, set] : {std::pair{"20", kNewStations}, std::pair{"J0", kNewCompanies}}) {
            const QString entry = ReadIniSectionValue("Ver", record, code);
            TFolderContents files = work;
            std::erase_if(files, [&](const auto& file) { return !file.first.startsWith(QString('D') + code); });
            if (entry == "20090601,00") {
                EXPECT_EQ(files, set) << code;
            } else {
                EXPECT_FALSE(bothWaiting) << code;
                EXPECT_THAT(entry, testing::AnyOf("", "20090101,00", "20090101,01")) << code;
            }
        }
        // Besides the records, a write that the end of the process cut off may leave its hidden part.
        TFolderContents data = Contents(folders.UserData);
        std::erase_if(data, [](const auto& file) {
            return (file.first.endsWith(".ini") && file.first != "norvel.ini") || file.first.startsWith('.');
        });
        EXPECT_EQ(data, kOldData);
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    THttpStub stub;
};

// A full disk, or the end of the process, at any write or rename of the run: each kind waits whole or
// not at all, and the next run completes what is missing.
TEST_F(DataFetchProgramTest, AFaultAtAnyWriteLeavesEachKindWaitingWholeOrNotAtAll) {
    const TFault faults[] = {{"full disk"}, {"kill", true}};
    for (const TFault& fault : faults) {
        int at = 1;
        for (;; ++at) {
            SCOPED_TRACE(std::string(fault.Name) + " at call " + std::to_string(at));
            Reset();
            if (!Run(fault, at)) {
                ExpectEachKindWaitingWholeOrNotAtAll(true);
                break;
            }
            ExpectEachKindWaitingWholeOrNotAtAll(false);
            if (fault.Kill)
                LetTimePass();
            ASSERT_FALSE(Run(fault, 0));
            ExpectEachKindWaitingWholeOrNotAtAll(true);
        }
        EXPECT_GT(at, 5) << fault.Name;
    }
}

// Under a limit on the size of a file, a write past it fails the run as a full disk does, instead of ending the
// program halfway through a write: what waits is whole, and the next run fetches the rest.
TEST_F(DataFetchProgramTest, ALimitOnTheSizeOfAFileFailsTheRunAndEndsNothingHalfway) {
    // Nothing at all, then the record but no archive.
    for (const qint64 limit : {0, 64}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        Reset();
        QProcess fetch;
        LimitFileSize(fetch, limit);
        fetch.start(folders.InProgram("datafetch"), {Txango::Encipher(THttpStub::kDate)});
        ASSERT_TRUE(fetch.waitForFinished(60'000));
        EXPECT_EQ(fetch.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(fetch.exitCode(), 0);
        ExpectEachKindWaitingWholeOrNotAtAll(false);
        ASSERT_FALSE(Run({"none"}, 0));
        ExpectEachKindWaitingWholeOrNotAtAll(true);
    }
}

// A version that a damaged "data.ini" garbled counts as none: it is neither copied into the record nor sent.
TEST_F(DataFetchTest, AGarbledInstalledVersionCountsAsNone) {
    ASSERT_TRUE(WriteFileBytes(GetDataVersionsPath(folders),
                               "[norvelTarvo]\r\n20=20090101,00\r\nJ0=2009\x01\xFF\x80noise\r\nN0=20090101,00\r\n"));
    Fetch({ArchiveReply(kNewStations), TStubReply::Answer("1")});
    EXPECT_THAT(ArchiveRequests(), ElementsAre("20:20090101", "J0:"));
    EXPECT_EQ(Waiting("J0"), "00000000,00");
    EXPECT_EQ(Waiting("20"), "20090601,00");
}

// A server version that is no date is passed over: nothing is fetched for it and nothing recorded.
TEST_F(DataFetchTest, AServerVersionThatIsNoDateIsPassedOver) {
    ServerHas("2009-6-1,\r\nJ0\t20090601,");
    Fetch({ArchiveReply(kNewCompanies)});
    EXPECT_THAT(ArchiveRequests(), ElementsAre("J0:20090101"));
    EXPECT_EQ(Waiting("20"), "20090101,00");
    EXPECT_EQ(Contents(work), kNewCompanies);
}

TEST_F(DataFetchTest, TheCommandLineDecidesWhatRuns) {
    const QString date = Txango::Encipher("20090501");
    const std::pair<QStringList, TFetchCommand> cases[] = {
        {{"-kill"}, TFetchCommand::Kill},
        {{date}, TFetchCommand::Fetch},
        {{date, "x"}, TFetchCommand::Fetch},
        {{"x"}, TFetchCommand::Quit},
        {{}, TFetchCommand::Quit},
        {{date, "x", "y"}, TFetchCommand::Quit},
        {{Txango::Encipher("2009050")}, TFetchCommand::Quit},
        {{"-KILL", "x"}, TFetchCommand::Quit},
    };
    for (const auto& [arguments, command] : cases) {
        QString parsed;
        EXPECT_EQ(ParseFetchArguments(arguments, parsed), command) << arguments.join(' ').toStdString();
        if (command == TFetchCommand::Fetch) {
            EXPECT_EQ(parsed, "20090501");
        }
    }
}

} // namespace
} // namespace norvel
