#include "foundation/settings/SettingsFile.h"
#include "server/ui/AutoDataUpForm.h"
#include "server/update/DataUpdate.h"
#include "stations/StationData.h"
#include "support/RefusingDisk.h"
#include "support/controls/Dialogs.h"
#include "update/UpdateFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace norvel {
namespace {

/// The downloader has fetched new sets of the kinds "20" and "J0".
class FetchedInstallTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }

    void Reset() {
        ClearFolder(folders.UserData);
        WriteFiles(folders.UserData, kOldData);
        ASSERT_TRUE(WriteFileBytes(GetDataVersionsPath(folders), kOldVersions.toLatin1()));
        WriteFiles(fetchFolder, kNewStations);
        WriteFiles(fetchFolder, kNewCompanies);
        SetFetched("20", "20250101,00");
        SetFetched("J0", "20250102,00");
    }

    void SetFetched(const QString& code, const QString& entry) const {
        ASSERT_TRUE(WriteIniSectionValue("Ver", folders.InUserData("datafetch.ini"), code, entry));
    }

    /// The files of the data folder whose names begin so.
    TFolderContents Files(const QString& prefix) const {
        TFolderContents files = Contents(folders.UserData);
        std::erase_if(files, [&](const auto& file) { return !file.first.startsWith(prefix); });
        return files;
    }

    /// Each kind is wholly old with its old entry, or wholly new with the fetched one; the rest is untouched.
    void ExpectEachKindWhole(const QString& context) const {
        const std::string where = context.toStdString();
        const TFolderContents oldStations = {{"D2000000.DAT", "old stations"}, {"D2000000.IDX", "old index"}};
        const bool stationsNew = Files("D20") == kNewStations;
        EXPECT_TRUE(stationsNew || Files("D20") == oldStations) << where;
        EXPECT_EQ(ReadInstalledVersion(folders, "20").Date, stationsNew ? "20250101" : "20240101") << where;
        const bool companiesNew = Files("DJ0") == kNewCompanies;
        const TFolderContents oldCompanies = {{"DJ000000.DAT", "old companies"}};
        EXPECT_TRUE(companiesNew || Files("DJ0") == oldCompanies) << where;
        EXPECT_EQ(ReadInstalledVersion(folders, "J0").Date, companiesNew ? "20250102" : "20240102") << where;
        EXPECT_EQ(Files("L"), (TFolderContents{{"L5000000.DAT", "registered stations"}})) << where;
        EXPECT_EQ(Files("norvel"), (TFolderContents{{"norvel.ini", kOldData.at("norvel.ini")}})) << where;
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    const QString fetchFolder = folders.InUserData("datafetch");
};

TEST_F(FetchedInstallTest, NewerCompleteSetsAreInstalledAndTheirFolderRemoved) {
    TFileOps ops;
    const TFetchedInstall install = InstallFetchedData(folders, ops);
    EXPECT_FALSE(install.Failed);
    EXPECT_EQ(install.Applied, (QStringList{"20", "J0"}));
    ExpectEachKindWhole("installed");
    EXPECT_EQ(Contents(folders.UserData).at("DJ000000.DAT"), "new companies");
    EXPECT_EQ(ReadInstalledVersion(folders, "20").Text(), "20250101,00");
    EXPECT_FALSE(QFileInfo::exists(fetchFolder));
    EXPECT_FALSE(QFileInfo::exists(folders.InUserData("Back")));
}

TEST_F(FetchedInstallTest, OnlyACompleteNewerSetIsTouched) {
    SetFetched("20", "20250101,01"); // its download did not complete
    SetFetched("J0", "20240102,00"); // not newer
    ASSERT_TRUE(WriteFileBytes(folders.InUserData("datafetch.ini"),
                               ReadFileBytes(folders.InUserData("datafetch.ini")).value() + "N0=20250101,00\r\n"));
    TFileOps ops;
    const TFetchedInstall install = InstallFetchedData(folders, ops);
    EXPECT_TRUE(install.Applied.isEmpty());
    TFolderContents data = Contents(folders.UserData);
    data.erase("data.ini");
    data.erase("datafetch.ini");
    EXPECT_EQ(data, kOldData);
    EXPECT_EQ(ReadInstalledVersion(folders, "N0").Text(), "00000000,00");
}

TEST_F(FetchedInstallTest, AKindThatFailsIsPutBackAndTheOthersGoOn) {
    TFaultyOps counter;
    InstallFetchedData(folders, counter);
    for (int failing = 0; failing < counter.Count; ++failing) {
        Reset();
        TFaultyOps ops;
        ops.FailAt = failing;
        const TFetchedInstall install = InstallFetchedData(folders, ops);
        const QString context = QString::number(failing);
        ExpectEachKindWhole(context);
        if (install.Failed) {
            EXPECT_EQ(install.Applied.size(), 1) << failing;
            EXPECT_EQ(Contents(fetchFolder).size(), 3u) << failing;
        }
        // What stays waiting is installed by the next run.
        TFileOps later;
        EXPECT_FALSE(InstallFetchedData(folders, later).Failed) << failing;
        EXPECT_EQ(Files("D20"), kNewStations) << failing;
        EXPECT_EQ(Files("DJ0"), kNewCompanies) << failing;
    }
}

TEST_F(FetchedInstallTest, AnInstallThatEndsAnywhereIsRecovered) {
    TFaultyOps counter;
    InstallFetchedData(folders, counter);
    for (int end = 0; end < counter.Count; ++end) {
        Reset();
        TFaultyOps ops;
        ops.EndAt = end;
        try {
            InstallFetchedData(folders, ops);
        } catch (const TProcessEnd&) {
        }
        if (HasUnfinishedUpdate(folders)) {
            TFileOps recovery;
            const TFetchedInstall refused = InstallFetchedData(folders, recovery);
            EXPECT_FALSE(refused.Applied.size()) << end;
            EXPECT_THAT(FetchedInstallFailureText(refused).toStdString(),
                        testing::HasSubstr("前回のデータの更新が終わっていない"))
                << end;
            EXPECT_TRUE(RecoverDataBackup(folders, recovery)) << end;
        }
        ExpectEachKindWhole(QString::number(end));
    }
}

// A record that cannot be read whole costs no fetched set: what it still names soundly is installed, the rest waits
// for the next download, the damaged bytes are kept beside and the user is told.
TEST_F(FetchedInstallTest, ADamagedRecordLosesNoFetchedFileAndIsTold) {
    const QString record = folders.InUserData("datafetch.ini");
    const QByteArray sound = ReadFileBytes(record).value();
    ASSERT_EQ(sound, "[Ver]\r\n20=20250101,00\r\nJ0=20250102,00\r\n");
    const struct {
        const char* Case;
        QByteArray Bytes;
        bool StationsInstalled;
    } damages[] = {
        {"cut in the second entry", sound.left(sound.size() - 6), true},
        {"cut in the first entry and ending in noise", sound.left(sound.size() / 2) + "\x01\xFF\x80noise", false},
        {"noise between sound entries", "[Ver]\r\n20=20250101,00\r\n\x01\xFF\x80\r\nJ0=20250102,00\r\n", true},
        {"zeros", QByteArray(sound.size(), '\0'), false},
        {"empty", "", false},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.Case);
        Reset();
        ASSERT_TRUE(WriteFileBytes(record, damage.Bytes));
        TFileOps ops;
        const TFetchedInstall install = InstallFetchedData(folders, ops);
        ExpectEachKindWhole(damage.Case);
        EXPECT_EQ(Files("D20") == kNewStations, damage.StationsInstalled);
        EXPECT_TRUE(install.Failed);
        const QString told = FetchedInstallFailureText(install);
        EXPECT_TRUE(told.contains("datafetch.ini")) << told.toStdString();
        // Every fetched file is installed or still waits.
        TFolderContents fetched = kNewStations;
        fetched.insert(kNewCompanies.begin(), kNewCompanies.end());
        const TFolderContents data = Contents(folders.UserData);
        const TFolderContents waiting = Contents(fetchFolder);
        for (const auto& [name, bytes] : fetched)
            EXPECT_TRUE((data.contains(name) && data.at(name) == bytes) || waiting.contains(name))
                << name.toStdString();
        // The damaged bytes are kept beside, and the record holds only what can be read.
        if (!damage.Bytes.isEmpty()) {
            EXPECT_TRUE(std::ranges::any_of(
                data, [&](const auto& file) { return file.first != "datafetch.ini" && file.second == damage.Bytes; }));
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folders.UserData))) << told.toStdString();
        }
        if (QFileInfo::exists(record)) {
            EXPECT_EQ(ReadFileBytes(record)->contains('\x01') || ReadFileBytes(record)->contains('\0'), false);
        }
    }
}

// On a full disk the damaged record cannot be kept beside: it stays as it was, and the user is told why.
TEST_F(FetchedInstallTest, ADamagedRecordThatCannotBeKeptBesideStaysAsItWas) {
    const QString record = folders.InUserData("datafetch.ini");
    const QByteArray damaged = "[Ver]\r\n20=20250101,00\r\nJ0=2025\x01\xFF";
    ASSERT_TRUE(WriteFileBytes(record, damaged));
    TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);
    TFileOps ops;
    const TFetchedInstall install = InstallFetchedData(folders, ops);
    EXPECT_TRUE(install.Failed);
    const QString told = FetchedInstallFailureText(install);
    EXPECT_TRUE(told.contains("datafetch.ini") && told.endsWith("ディスクの空きが足りません")) << told.toStdString();
    EXPECT_EQ(ReadFileBytes(record), damaged);
    EXPECT_EQ(Contents(fetchFolder).size(), 3u);
    ExpectEachKindWhole("full");
}

// A damaged record that its owner made read-only cannot be mended: it stays as it was without a copy beside it, and
// each install says so with its file and the cause, while what it names soundly is still installed.
TEST_F(FetchedInstallTest, ADamagedRecordThatCannotBeWrittenStaysAsItWasAndIsToldEachTime) {
    const QString record = folders.InUserData("datafetch.ini");
    const QByteArray damaged = "[Ver]\r\n20=20250101,00\r\nJ0=2025\x01\xFF";
    ASSERT_TRUE(WriteFileBytes(record, damaged));
    ASSERT_TRUE(QFile::setPermissions(record, QFile::ReadOwner | QFile::ReadUser));
    for (const int install : {1, 2}) {
        SCOPED_TRACE(install);
        TFileOps ops;
        const TFetchedInstall result = InstallFetchedData(folders, ops);
        EXPECT_TRUE(result.Failed);
        EXPECT_EQ(FetchedInstallFailureText(result),
                  "データの更新でエラーが発生しました。\r\n\r\n"
                  "ダウンロードしたデータの記録（datafetch.ini）が壊れていました。読み出せたデータだけを更新し、"
                  "残りは次回のダウンロードで取り直します。\r\n修復できなかったため、そのままにしてあります。\r\n\r\n" +
                      QDir::toNativeSeparators(record) + "\r\n書き込みが禁止されています");
        EXPECT_EQ(ReadFileBytes(record), damaged);
        EXPECT_EQ(QFile::permissions(record) & QFile::WriteOwner, 0);
        EXPECT_EQ(ListFiles(folders.UserData, "datafetch-damaged-*"), QStringList()) << "no copy beside it";
        EXPECT_EQ(Files("D20"), kNewStations);
        EXPECT_EQ(Contents(fetchFolder).size(), 3u) << "the fetched files wait";
        ExpectEachKindWhole("read-only");
    }
}

// A record that the system refuses to read is told with its cause and every fetched file stays.
TEST_F(FetchedInstallTest, ARecordThatCannotBeReadIsToldAndLosesNothing) {
    const QString record = folders.InUserData("datafetch.ini");
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QDir().mkpath(record));
    TFileOps ops;
    const TFetchedInstall install = InstallFetchedData(folders, ops);
    EXPECT_TRUE(install.Failed);
    EXPECT_TRUE(install.Applied.isEmpty());
    const QString told = FetchedInstallFailureText(install);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(record))) << told.toStdString();
    TFolderContents fetched = kNewStations;
    fetched.insert(kNewCompanies.begin(), kNewCompanies.end());
    EXPECT_EQ(Contents(fetchFolder), fetched);
    ExpectEachKindWhole("unreadable");
}

TEST_F(FetchedInstallTest, TheFormTellsOfAFailureAndClosesOnlyByItsButton) {
    TStationData stations(folders.UserData);
    TAutoDataUpForm form(folders, stations, "20250101");
    TFaultyOps ops;
    ops.FailFrom = 0;
    form.SetFileOps(ops);
    form.show();
    TMessageRecorder messages;
    auto* start = form.findChild<QPushButton*>("btnStart");
    start->click();
    EXPECT_THAT(messages.Texts(), testing::ElementsAre("データの更新でエラーが発生しました。"));
    EXPECT_EQ(start->text(), "閉じる");
    form.close();
    EXPECT_TRUE(form.isVisible());
    start->click();
    EXPECT_FALSE(form.isVisible());
    ExpectEachKindWhole("form");
}

// The lists of an installed kind that cannot be loaded close the form; what was not installed is still told first.
TEST_F(FetchedInstallTest, TheFormTellsOfAKindNotInstalledAlsoWhenTheListsCannotBeLoaded) {
    SetFetched("J0", "2025");
    TStationData stations(folders.UserData);
    TAutoDataUpForm form(folders, stations, "20250101");
    form.show();
    TMessageRecorder messages;
    form.findChild<QPushButton*>("btnStart")->click();
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[0].startsWith("データの更新でエラーが発生しました。"))
        << messages.Texts()[0].toStdString();
    EXPECT_EQ(messages.Texts()[1], stations.LoadFailureText());
    EXPECT_EQ(Files("D20"), kNewStations);
    EXPECT_EQ(Contents(fetchFolder).at("DJ000000.DAT"), "new companies");
}

// Esc does nothing before the run, which only the button starts, and after it closes the form as 閉じる does.
TEST_F(FetchedInstallTest, EscClosesTheFormOnceItsRunHasEnded) {
    TStationData stations(folders.UserData);
    TAutoDataUpForm form(folders, stations, "20250101");
    TFaultyOps ops;
    ops.FailFrom = 0;
    form.SetFileOps(ops);
    form.show();
    TMessageRecorder messages;
    auto* start = form.findChild<QPushButton*>("btnStart");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(start->text(), "開始");
    start->click();
    ASSERT_EQ(start->text(), "閉じる");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FetchedInstallTest, AFailureThatTheDiskCausedNamesTheFileAndTheCause) {
    const std::pair<TRefusingDisk::TRefusal, const char*> cases[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"}};
    for (const auto& [refusal, cause] : cases) {
        TRefusingDisk disk(folders.UserData, refusal);
        SKIP_UNLESS_REFUSING(disk);
        TStationData stations(folders.UserData);
        TAutoDataUpForm form(folders, stations, "20250101");
        form.show();
        TMessageRecorder messages;
        form.findChild<QPushButton*>("btnStart")->click();
        ASSERT_EQ(messages.Texts().size(), 1);
        const QString told = messages.Texts()[0];
        EXPECT_TRUE(told.startsWith("データの更新でエラーが発生しました。\r\n\r\n" + folders.UserData))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(cause)) << told.toStdString();
        form.findChild<QPushButton*>("btnStart")->click();
    }
}

// The disk fills at any point of the install: each kind is wholly old or wholly new, and a failure is named.
TEST_F(FetchedInstallTest, ADiskThatFillsDuringTheInstallLosesNothing) {
    int failed = 0;
    for (int pages = 0; pages < 64; ++pages) {
        SCOPED_TRACE(pages);
        Reset();
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
        SKIP_UNLESS_REFUSING(disk);
        const QString filler = folders.UserData + "/.filler";
        ASSERT_TRUE(QFile::resize(filler, std::max<qint64>(0, QFileInfo(filler).size() - pages * 4096)));
        TFileOps ops;
        const TFetchedInstall install = InstallFetchedData(folders, ops);
        QFile::remove(filler);
        ExpectEachKindWhole("room for " + QString::number(pages) + " pages");
        if (!install.Failed)
            break;
        ++failed;
        ASSERT_TRUE(install.Failure);
        EXPECT_TRUE(install.Failure->Path.startsWith(folders.UserData));
        EXPECT_EQ(install.Failure->Cause(), "ディスクの空きが足りません");
    }
    EXPECT_GT(failed, 1) << "the disk filled at several points of the install";
}

TEST_F(FetchedInstallTest, TheFormClaimsNoUpdateWhenNothingWasInstalled) {
    const struct {
        const char* Case;
        std::function<void()> Prepare;
    } nothing[] = {
        {"no fetched files", [&] { QDir(fetchFolder).removeRecursively(); }},
        {"sets no newer than the installed ones",
         [&] {
             SetFetched("20", "20240101,00");
             SetFetched("J0", "20240102,00");
         }},
    };
    for (const auto& each : nothing) {
        SCOPED_TRACE(each.Case);
        Reset();
        each.Prepare();
        TStationData stations(folders.UserData);
        TAutoDataUpForm form(folders, stations, "20250101");
        form.show();
        TMessageRecorder messages;
        form.findChild<QPushButton*>("btnStart")->click();
        EXPECT_EQ(form.findChild<QLabel*>("lblMsg1")->text(),
                  "更新するデータが見つかりませんでした。\nデータは更新されていません。");
        EXPECT_THAT(messages.Texts(), testing::IsEmpty());
        EXPECT_EQ(ReadInstalledVersion(folders, "20").Date, "20240101");
    }
}

} // namespace
} // namespace norvel
