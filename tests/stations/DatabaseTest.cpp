#include "stations/db/ExpenseLock.h"
#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/HistoryQueries.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvel {
namespace {

constexpr int kPageSize = 4096;

class DatabaseTest : public testing::Test {
protected:
    DatabaseTest() { QDir().mkpath(database_.Folder()); }

    /// A table of many pages.
    void WriteStations(int count) const {
        TTableRows rows;
        for (int code = 1; code <= count; ++code)
            rows.push_back({code, "会社の最寄り駅", "0", "202601010000", 0});
        WriteTable(database_, kRegisteredStationTable, rows);
    }

    static int Count(const TDatabase& database, const QString& table = kRegisteredStationTable) {
        return database.RunSql("SELECT COUNT(*) FROM " + table).front().Int(0);
    }

    bool Guard() const { return TTableGuard(database_, kRegisteredStationTable).VerifyAndBackup(); }

    /// Runs `work` in a process that the system kills on its first write beyond `limit` bytes of any file.
    static bool IsKilledWhileWriting(rlim_t limit, const std::function<void()>& work) {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
            work();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    QTemporaryDir root_;
    TDatabase database_{root_.filePath("it's 100% a #データ?")};
    TDatabase saved_{database_.Folder() + kSaveFolderName};
    QString path_ = database_.TablePath(kRegisteredStationTable);
};

TEST_F(DatabaseTest, ValuesAreOnlyDataAndMissingTablesAreNotCreated) {
    const QString nasty = "'); DROP TABLE D7000000; -- \"0012\" L5000000";
    WriteTable(database_, kLinkTable, {{nasty, nasty}, {"0012", "12E4"}});
    const TRow row = database_.FirstRow("SELECT D70_COL1, D70_COL2 FROM D7000000 WHERE D70_COL1 = ?", {nasty});
    EXPECT_EQ(row.Text(0), nasty);
    EXPECT_NE(row.Text(1), nasty);
    EXPECT_EQ(row.Deciphered(1), nasty);
    EXPECT_EQ(database_.FirstRow("SELECT D70_COL1 FROM D7000000 WHERE rowid = 2").Text(0), "0012");

    EXPECT_THROW(database_.RunSql("SELECT 1 FROM D7000000 WHERE rowid = ?", {SqlCode("1 OR 1")}), TDatabaseError);
    EXPECT_FALSE(database_.TryRunSql("DELETE FROM D7000000")) << "shipped tables are read-only";
    EXPECT_FALSE(database_.TryRunSql("SELECT * FROM D7000000, D2000000"));
    EXPECT_FALSE(database_.TryRunSql("SELECT * FROM L5000000"));
    EXPECT_THROW(WriteTable(database_, kLinkTable, {{"key", QString(5000, 'x')}}), TError);
    EXPECT_EQ(Count(database_, kLinkTable), 2);
    EXPECT_EQ(ListFiles(database_.Folder()), QStringList{"D7000000.DAT"});
}

// A write that the disk refuses names the table's file and the cause, in the message and for the caller's own.
TEST_F(DatabaseTest, ARefusedWriteNamesTheTableAndItsCause) {
    const std::pair<TRefusingDisk::TRefusal, const char*> cases[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"}};
    for (const auto& [refusal, cause] : cases) {
        WriteStations(300);
        TRefusingDisk disk(database_.Folder(), refusal);
        SKIP_UNLESS_REFUSING(disk);
        try {
            database_.Transaction({kRegisteredStationTable},
                                  [](TConnection& connection) { connection.RunSql("DELETE FROM L5000000"); });
            ADD_FAILURE() << "the write went through";
        } catch (const TDatabaseError& error) {
            ASSERT_TRUE(error.Failure());
            EXPECT_EQ(error.Failure()->Path, path_);
            EXPECT_EQ(error.Failure()->Cause(), cause);
            EXPECT_EQ(error.Message(), "データベースエラー\r\n\r\n" + path_ + "\r\n" + cause);
            EXPECT_EQ(error.Told("データの更新が出来ません。"),
                      "データの更新が出来ません。\r\n\r\n" + path_ + "\r\n" + cause);
        }
        const TWriteResult written = database_.TryWriteSql("DELETE FROM L5000000");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.Failure()->Cause(), cause);
        EXPECT_EQ(Count(database_), 300);
    }
}

TEST_F(DatabaseTest, FirstStartCreatesTheUserTablesAndTheSecondSavesThem) {
    EXPECT_TRUE(RunUserTableBackups(database_));
    EXPECT_EQ(ListFiles(database_.Folder()).size(), 11);
    EXPECT_EQ(ListFiles(saved_.Folder()), QStringList());
    EXPECT_TRUE(RunUserTableBackups(database_));
    EXPECT_EQ(ListFiles(saved_.Folder()), ListFiles(database_.Folder()));
}

TEST_F(DatabaseTest, ADamagedTableIsRestoredFromItsCopy) {
    WriteStations(3000);
    ASSERT_TRUE(Guard());
    const QByteArray sound = *ReadFileBytes(path_);
    const std::map<std::string, QByteArray> damages = {
        {"junk", QByteArray(9000, 'x')},
        {"empty", {}},
        {"truncated", sound.left(sound.size() / 2)},
        {"one page", QByteArray(sound).replace(5 * kPageSize, kPageSize, QByteArray(kPageSize, '\0'))},
    };
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFileBytes(path_, bytes));
        EXPECT_TRUE(Guard());
        EXPECT_EQ(CheckTable(database_, kRegisteredStationTable), TTableHealth::Readable);
        EXPECT_EQ(Count(database_), 3000);
    }
    QFile::remove(path_);
    ASSERT_TRUE(WriteFileBytes(path_ + "-journal", "stale"));
    EXPECT_TRUE(Guard());
    EXPECT_EQ(ListFiles(database_.Folder()), QStringList{"L5000000.DAT"});
    EXPECT_EQ(Count(database_), 3000);

    ASSERT_TRUE(WriteFileBytes(path_, damages.at("junk")));
    ASSERT_TRUE(WriteFileBytes(saved_.TablePath(kRegisteredStationTable), damages.at("one page")));
    EXPECT_TRUE(Guard());
    EXPECT_EQ(Count(database_), 0) << "with the copy damaged too, an empty table takes its place";
}

TEST_F(DatabaseTest, ABusyTableAndItsCopyAreLeftAlone) {
    WriteStations(5);
    ASSERT_TRUE(Guard());
    WriteStations(8);
    {
        TConnection other = database_.Open({kRegisteredStationTable});
        other.RunSql("BEGIN EXCLUSIVE");
        EXPECT_FALSE(Guard());
    }
    EXPECT_EQ(Count(database_), 8);
    EXPECT_EQ(Count(saved_), 5);
}

TEST_F(DatabaseTest, NothingIsTouchedWithoutASaveFolder) {
    ASSERT_TRUE(WriteFileBytes(database_.Folder() + kSaveFolderName, "a file"));
    EXPECT_FALSE(RunUserTableBackups(database_));
    EXPECT_EQ(ListFiles(database_.Folder(), "*.DAT"), QStringList());
}

TEST_F(DatabaseTest, AKillDuringTheBackupKeepsTheOldCopy) {
    WriteStations(5);
    ASSERT_TRUE(Guard());
    WriteStations(3000);
    ASSERT_TRUE(IsKilledWhileWriting(6 * kPageSize, [&] { Guard(); }));
    EXPECT_EQ(Count(saved_), 5);
    EXPECT_TRUE(Guard());
    EXPECT_EQ(Count(saved_), 3000);
    EXPECT_EQ(ListFiles(saved_.Folder()), QStringList{"L5000000.DAT"});
}

TEST_F(DatabaseTest, AKillBetweenTheTwoHistoryTablesChangesNeither) {
    // Only the second file reaches beyond the limit, so the first is already written when the process dies.
    TTableRows records;
    TTableRows extras;
    for (int time = 100000; time < 100100; ++time) {
        records.push_back({"20260101", time, 0});
        extras.push_back({"20260101", time, 0, QString(2000, 'x')});
    }
    WriteTable(database_, kHistoryTable, records);
    WriteTable(database_, kHistoryExtraTable, extras);
    const auto before = ReadFileBytes(database_.TablePath(kHistoryTable));
    ASSERT_TRUE(IsKilledWhileWriting(20 * kPageSize, [&] {
        DeleteHistoryRecords(database_, {{"20260101", "100099"}});
    }));
    ASSERT_NE(ReadFileBytes(database_.TablePath(kHistoryTable)), before);

    EXPECT_TRUE(RunUserTableBackups(database_));
    EXPECT_EQ(Count(database_, kHistoryTable), 100);
    EXPECT_EQ(Count(database_, kHistoryExtraTable), 100);
}

TEST_F(DatabaseTest, TheExpenseLockSurvivesARestoreOfItsTable) {
    {
        const TExpenseLock editing(database_);
        EXPECT_TRUE(editing.IsHeld());
        EXPECT_TRUE(TTableGuard(database_, kExpenseTable).VerifyAndBackup());
        EXPECT_FALSE(TExpenseLock(database_).IsHeld());
    }
    EXPECT_TRUE(TExpenseLock(database_).IsHeld());
}

TEST_F(DatabaseTest, TheExpenseLockHoldsAgainstOtherProcessesUntilItsHolderIsKilled) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const TExpenseLock editing(database_);
        const char held = editing.IsHeld() ? '1' : '0';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    EXPECT_FALSE(TExpenseLock(database_).IsHeld());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(TExpenseLock(database_).IsHeld());
    close(ready[0]);
    close(ready[1]);
}

} // namespace
} // namespace norvel
