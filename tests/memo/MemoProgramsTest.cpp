#include "memo/MemoFixture.h"

#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"
#include "history/ui/MemoStart.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Spreadsheet.h"
#include "platform/UntoldFailures.h"
#include "stations/db/TableGuard.h"
#include "support/RefusingDisk.h"
#include "support/controls/Dialogs.h"

#include <QProcess>

#include <cstdlib>

namespace norvel {
namespace {

class MemoPrograms : public TMemoFixture {
protected:
    MemoPrograms() { sandbox.InstallSuite(); }

    /// The first sheet's cells as they are shown, read by another run of the office.
    QStringList ReadWorkbook(const QString& path) const {
        QFile::copy(path, sandbox.Path("book.xls"));
        QProcess::execute("soffice", {"--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):124,34,76",
                                      "--outdir", sandbox.Path("read"), sandbox.Path("book.xls")});
        return QString::fromUtf8(ReadFileBytes(sandbox.Path("read/book.csv")).value_or("")).split('\n');
    }

    /// An expense table of `entries` long entries whose middle page has turned to noise; its bytes.
    QByteArray WriteDamagedTable(int entries) const {
        std::vector<TSqlValues> rows;
        for (int number = 1; number <= entries; ++number) {
            TSqlValues row = Row("20250611090000", "20250612", 1, "0800", "", 1000, "10");
            row[0] = QString("20250612%1").arg(100000 + number);
            row[5] =
                QString("東京-品川-川崎-横浜-戸塚-大船-藤沢-辻堂-茅ケ崎-平塚-大磯-二宮-%1").arg(number).repeated(3);
            rows.push_back(row);
        }
        database.Transaction({kExpenseTable}, [&](TConnection& connection) {
            connection.RunSqlForEach("INSERT INTO L2000001 VALUES (" + SqlPlaceholders(25) + ")", rows);
        });
        const QString path = database.TablePath(kExpenseTable);
        QByteArray bytes = *ReadFileBytes(path);
        constexpr int kPage = 4096;
        const qsizetype middle = bytes.size() / kPage / 2 * kPage;
        for (int offset = 0; offset < kPage; ++offset)
            bytes[middle + offset] = static_cast<char>((offset * 7919 + 13) % 251);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_EQ(CheckTable(database, kExpenseTable), TTableHealth::Damaged);
        return bytes;
    }
};

TEST_F(MemoPrograms, HistoryRunsOnceAndSavesItsPlaceWhenAskedToClose) {
    ASSERT_TRUE(WriteSettings(folders, {{"Ht_Width", "720"}, {"Ht_Height", "tall"}}));
    QProcess program;
    program.start(folders.InProgram("History"), {"1"});
    ASSERT_TRUE(WaitUntil([] { return IsRunning(kHistoryProgram); }));
    EXPECT_EQ(QProcess::execute(program.program()), 0);
    EXPECT_TRUE(SendTo(kHistoryProgram, WM_NORVEL_RELOADHISTORY, -1));
    EXPECT_TRUE(SendTo(kHistoryProgram, WM_NORVEL_CLOSEHISTORY));
    ASSERT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ReadSetting(folders, "Ht_Width") + 'x' + ReadSetting(folders, "Ht_Height"), "720x600");
}

// At the end of the session no message can be answered: a failed save goes to standard error, and the next start
// tells it once.
TEST_F(MemoPrograms, SettingsLostAtTheEndOfTheSessionAreToldAtTheNextStart) {
    QProcess program;
    {
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::ReadOnly);
        SKIP_UNLESS_REFUSING(disk);
        program.start(folders.InProgram("History"));
        ASSERT_TRUE(WaitUntil([] { return IsRunning(kHistoryProgram); }));
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(60'000));
        EXPECT_EQ(program.exitCode(), 0);
    }
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(told.contains(folders.InUserData("norvel.ini") + " 書き込みが禁止されています")) << told.toStdString();

    const QStringList kept = TakeUntoldFailures(folders, kHistoryProgram.FileName);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith("設定ファイルの書き込みでエラーが発生しました。\r\n\r\n"));
    EXPECT_TRUE(TakeUntoldFailures(folders, kHistoryProgram.FileName).isEmpty());

    TMessageRecorder messages;
    KeepUntoldFailure(folders, kHistoryProgram.FileName, kept[0]);
    TellUntoldFailures(folders, kHistoryProgram.FileName);
    TellUntoldFailures(folders, kHistoryProgram.FileName);
    EXPECT_EQ(messages.Texts(), QStringList{"前回の終了時に保存できなかったものがあります。\r\n\r\n" + kept[0]});
}

// The note is forgotten only once its message is answered, so a start that is ended before tells it again; a failure
// kept while the message is up stays for the start after.
TEST_F(MemoPrograms, UntoldFailuresAreForgottenOnlyOnceAnswered) {
    const QString program = kHistoryProgram.FileName;
    KeepUntoldFailure(folders, program, "前の失敗");
    {
        // Closed unanswered, as by the end of the session.
        TDialogDriver unanswered([](TNorvelMsgForm& form) { form.done(int(TModalResult::None)); });
        TellUntoldFailures(folders, program);
        EXPECT_EQ(unanswered.Count, 1);
        EXPECT_EQ(ReadUntoldFailures(folders, program), QStringList{"前の失敗"});
    }
    QByteArray whileShown;
    TDialogDriver answer([&](TNorvelMsgForm& form) {
        whileShown = ReadFileBytes(folders.InUserData(program + "_unsaved.txt")).value_or("");
        KeepUntoldFailure(folders, program, "後の失敗");
        form.Button(TModalResult::OK)->click();
    });
    TellUntoldFailures(folders, program);
    EXPECT_EQ(answer.Count, 1);
    EXPECT_TRUE(whileShown.contains("前の失敗"));
    EXPECT_EQ(TakeUntoldFailures(folders, program), QStringList{"後の失敗"});
}

// A note lies with the user's data, also on a disk that has filled up since the start set its room aside, and never
// in the runtime folder, which a logout empties.
TEST_F(MemoPrograms, NotesAreKeptWithTheDataOnAFullDisk) {
    const QString program = kHistoryProgram.FileName;
    ReserveUntoldNotes(folders, program);
    TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);
    ASSERT_FALSE(WriteFileBytes(folders.InUserData("probe.txt"), "x")) << "the disk is full";
    for (const auto& [kind, name] :
         {std::pair(TNoteKind::Unsaved, "_unsaved.txt"), {TNoteKind::Repair, "_repaired.txt"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KeepUntoldFailure(folders, program, "一つ目", kind));
        ASSERT_TRUE(KeepUntoldFailure(folders, program, "二つ目", kind));
        EXPECT_TRUE(ReadFileBytes(folders.InUserData(program + name))->startsWith("一つ目\x1E二つ目\x1E"));
        ForgetUntoldFailures(folders, program, {"一つ目"}, kind);
        EXPECT_EQ(ReadUntoldFailures(folders, program, kind), QStringList{"二つ目"});
        EXPECT_FALSE(QFile::exists(RuntimeFolder() + '/' + program + name));
    }
    EXPECT_EQ(ReadUntoldFailures(folders, program), QStringList{"二つ目"}) << "the kinds are apart";
}

// The memo may start before the route finder has looked at the table: it keeps what can be read and tells it itself.
TEST_F(MemoPrograms, ADamagedTableIsRepairedAndToldByTheMemoItself) {
    const QByteArray bytes = WriteDamagedTable(600);
    ASSERT_GT(bytes.size(), 40 * 4096);

    TMessageRecorder messages;
    const QDateTime now(QDate(2025, 6, 20), QTime(8, 9, 10));
    EXPECT_EQ(OpenExpenseTable(folders, now), QDate(2025, 6, 12));
    const QString kept = database.Folder() + "L2000001-damaged-20250620-080910.DAT";
    EXPECT_EQ(ReadFileBytes(kept), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(CheckTable(database, kExpenseTable), TTableHealth::Readable);
    // The user's entries: the candidates of one search are one entry.
    const int left = static_cast<int>(Stored("DISTINCT L20_COL1").size());
    EXPECT_GE(left, 590);
    EXPECT_LT(left, 605);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("交通費メモのデータが壊れていました。"))
        << messages.Texts()[0].toStdString();
    EXPECT_TRUE(messages.Texts()[0].contains(QString::number(left)));
    EXPECT_TRUE(messages.Texts()[0].contains(kept));

    OpenExpenseTable(folders, now.addSecs(60));
    EXPECT_EQ(messages.Texts().size(), 1) << "a sound table is told nothing, and an answered repair is forgotten";
}

// The kept file is named by the time in Japan, as the route finder's guard names it, whatever the computer's zone.
TEST_F(MemoPrograms, TheMemoNamesTheDamagedFileByTheTimeInJapan) {
    WriteDamagedTable(100);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    program.setProcessEnvironment(environment);
    // The name's time, in Japan, lies between the start and the moment the file is seen, however long that took.
    const QString started = JapanNow().toString("yyyyMMdd-HHmmss");
    program.start(folders.InProgram("History"));
    const auto kept = [&] { return ListFiles(database.Folder(), "L2000001-damaged-*.DAT"); };
    ASSERT_TRUE(WaitUntil([&] { return !kept().isEmpty(); }));
    const QString seen = JapanNow().toString("yyyyMMdd-HHmmss");
    const QString stamp = kept()[0].mid(17, 15);
    EXPECT_TRUE(started <= stamp && stamp <= seen) << started.toStdString() << " " << kept()[0].toStdString();

    // Ended while its message is up, as at a logout: the next start tells the repair until it is answered.
    ASSERT_TRUE(
        WaitUntil([&] { return !ReadUntoldFailures(folders, kHistoryProgram.FileName, TNoteKind::Repair).isEmpty(); }));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30'000));
    ASSERT_EQ(CheckTable(database, kExpenseTable), TTableHealth::Readable);
    TMessageRecorder messages;
    OpenExpenseTable(folders, JapanNow());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("交通費メモのデータが壊れていました。"));
    EXPECT_TRUE(messages.Texts()[0].contains(QDir::toNativeSeparators(database.Folder() + kept()[0])));
    OpenExpenseTable(folders, JapanNow());
    EXPECT_EQ(messages.Texts().size(), 1) << "told until answered, then forgotten";
}

TEST_F(MemoPrograms, HistoryxlsFillsACopyOfTheWorkbook) {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const QString program = folders.InProgram("historyxls");
    const QString workbook = ResolvePath(folders.InProgram(kWorkbookFolder), kWorkbookFile);
    const auto untouched = ReadFileBytes(workbook);
    const QString stem = sandbox.Path("六月 #1 %41.分");
    EXPECT_EQ(QProcess::execute(program, {stem + ".csv", workbook}), 0);
    EXPECT_FALSE(QFile::exists(stem + ".xls"));

    ASSERT_TRUE(WriteTextLines(stem + ".csv",
                               {R"(2025/06/03,24:05,00:30,"髙田-""A"",B","1,480","=1+1","28.8","往復","30","","0","")",
                                R"(2025/06/12,,,"渋谷～浅草","260","","","片道","0","①","1,200","タクシー")"}));
    EXPECT_EQ(QProcess::execute(program, {stem + ".csv", workbook}), 0);
    const QStringList cells = ReadWorkbook(stem + ".xls");
    ASSERT_TRUE(cells.value(3).startsWith("請求金額|2,970円|"));
    EXPECT_THAT(
        cells.mid(6, 3),
        testing::ElementsAre(R"(2025/06/03|24:05|00:30|"髙田-""A"",B"|28.8|往復|1,480円|=1+1|30円||0円||1,510円)",
                             "2025/06/12|||渋谷～浅草||片道|260円||0円|①|1,200円|タクシー|1,460円",
                             "合計||||||1,740円||30円||1,200円||2,970円"));
    EXPECT_EQ(ReadFileBytes(workbook), untouched);
    ASSERT_TRUE(WaitUntil([&] { return !sandbox.RecordedRuns("xdg-open").isEmpty(); }));
    EXPECT_EQ(sandbox.RecordedRuns("xdg-open").first(), QStringList{stem + ".xls"});
}

} // namespace
} // namespace norvel
