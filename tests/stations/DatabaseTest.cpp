#include "stations/db/ExpenseLock.h"
#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/ExpenseEntries.h"
#include "stations/queries/HistoryQueries.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace norvel {
namespace {

constexpr int kPageSize = 4096;

/// What a child run of this test program does, on which folder, and where its writes stop.
constexpr char kChildWork[] = "NORVEL_DB_CHILD";
constexpr char kChildFolder[] = "NORVEL_DB_CHILD_FOLDER";
constexpr char kChildLimit[] = "NORVEL_DB_CHILD_LIMIT";
constexpr char kChildAtLimit[] = "NORVEL_DB_CHILD_AT_LIMIT";
enum class TLimit { Kill, Refuse };

/// The child's exit codes.
constexpr int kChildDone = 0;
constexpr int kChildNotAsTold = 3;

/// Every third of the expense memo's 600 entries.
QStringList EveryThirdExpense() {
    QStringList keys;
    for (int number = 1; number <= 600; number += 3)
        keys << QString("20260101%1").arg(100000 + number);
    return keys;
}

/// The child: its writes beyond the limit kill it, or fail as on a full disk, and it does its work.
TEST(DatabaseChild, Run) {
    const QString work = qEnvironmentVariable(kChildWork);
    if (work.isEmpty())
        GTEST_SKIP() << "run by the tests that need a process of their own";
    const TDatabase database(qEnvironmentVariable(kChildFolder));
    const rlim_t limit = qEnvironmentVariable(kChildLimit).toULongLong();
    const rlimit size{limit, limit};
    if (qEnvironmentVariable(kChildAtLimit) == "kill")
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    else
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails as on a full disk
    setrlimit(RLIMIT_FSIZE, &size);
    int result = kChildDone;
    if (work == "delete expenses") {
        DeleteExpenseSearches(database, EveryThirdExpense());
    } else if (work == "guard stations") {
        TTableGuard guard(database, kRegisteredStationTable);
        const bool repaired = guard.VerifyAndBackup();
        // Where the damaged file cannot be kept, the table stays as it is and nothing is called repaired.
        if (!repaired && !(guard.Damage() && guard.Damage()->KeptFile.isEmpty()))
            result = kChildNotAsTold;
        if (guard.Damage())
            std::printf("told %s\n", qPrintable(DamageMessage({*guard.Damage()}).replace("\r\n", "|")));
    } else if (work == "delete history") {
        const TWriteResult deleted = DeleteHistoryRecords(database, {{"20260101", "100099"}});
        if (!deleted)
            std::printf("failure %s\t%s\n", qPrintable(deleted.Failure()->Path),
                        qPrintable(deleted.Failure()->Cause()));
    } else if (work == "hold expense lock") {
        const TExpenseLock editing(database);
        std::printf("lock %s\n", editing.IsHeld() ? "held" : "refused");
        std::fflush(stdout);
        std::getchar(); // until the test closes the pipe or kills the holder
    }
    std::fflush(nullptr);
    _exit(result);
}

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

    bool Guard() const {
        TTableGuard guard(database_, kRegisteredStationTable);
        return guard.VerifyAndBackup();
    }

    /// Runs `work` (see DatabaseChild) in a new run of this test program on the fixture's folder, whose writes beyond
    /// `limit` bytes of any file the system refuses: by killing it, or as a full disk does. Its exit code, or -1 when
    /// it was killed.
    int RunChild(const QString& work, rlim_t limit, TLimit atLimit = TLimit::Kill, QString* output = nullptr) const {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildWork, work);
        environment.insert(kChildFolder, database_.Folder());
        environment.insert(kChildLimit, QString::number(limit));
        environment.insert(kChildAtLimit, atLimit == TLimit::Kill ? "kill" : "refuse");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DatabaseChild.Run"});
        EXPECT_TRUE(child.waitForFinished(60'000));
        if (output != nullptr)
            *output = QString::fromLocal8Bit(child.readAllStandardOutput());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }
    bool IsKilledWhileWriting(rlim_t limit, const QString& work) const { return RunChild(work, limit) == -1; }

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

// The list of a transaction across tables that a refused commit left is removed at the next start, once no journal of
// its tables needs it; one that a journal still needs to be rolled back stays.
TEST_F(DatabaseTest, WhatUnfinishedWritesLeftGoesAtTheNextStart) {
    ASSERT_TRUE(RunUserTableBackups(database_).Succeeded);
    const QString list = database_.TablePath(kHistoryTable) + "-mjD1380998E";
    const QString journal = database_.TablePath(kHistoryExtraTable) + "-journal";
    const QByteArray journals =
        QFile::encodeName(database_.TablePath(kHistoryTable) + "-journal") + '\0' + QFile::encodeName(journal) + '\0';
    ASSERT_TRUE(WriteFileBytes(list, journals));
    ASSERT_TRUE(WriteFileBytes(journal, QByteArray(512, '\0')));
    database_.RemoveStaleSuperJournals();
    EXPECT_TRUE(QFile::exists(list)) << "needed while a journal of its tables is there";
    ASSERT_TRUE(QFile::remove(journal));
    EXPECT_TRUE(RunUserTableBackups(database_).Succeeded);
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_EQ(ListFiles(database_.Folder()).size(), 11);

    // So do the drafts of a table that a writer killed before it was done left, but not those of one that still runs.
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const QString left = database_.Folder() + QString("_L5000000-%1.tmp").arg(endedId);
    const QString running = database_.Folder() + QString("_L5000000-%1.tmp").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(WriteFileBytes(left, "draft") && WriteFileBytes(running, "draft"));
    EXPECT_TRUE(RunUserTableBackups(database_).Succeeded);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(running));
}

TEST_F(DatabaseTest, FirstStartCreatesTheUserTablesAndTheSecondSavesThem) {
    EXPECT_TRUE(RunUserTableBackups(database_).Succeeded);
    EXPECT_EQ(ListFiles(database_.Folder()).size(), 11);
    EXPECT_EQ(ListFiles(saved_.Folder()), QStringList());
    const TUserTableCheck second = RunUserTableBackups(database_);
    EXPECT_TRUE(second.Succeeded);
    EXPECT_TRUE(second.Damaged.empty());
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
    int second = 0;
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFileBytes(path_, bytes));
        TTableGuard guard(database_, kRegisteredStationTable, QDateTime({2026, 1, 2}, {3, 4, second++}));
        EXPECT_TRUE(guard.VerifyAndBackup());
        EXPECT_EQ(CheckTable(database_, kRegisteredStationTable), TTableHealth::Readable);
        EXPECT_EQ(Count(database_), 3000);
        ASSERT_TRUE(guard.Damage());
        EXPECT_EQ(guard.Damage()->KeptRows, 3000);
        EXPECT_EQ(ReadFileBytes(guard.Damage()->KeptFile), bytes) << "the damaged file is kept as it was";
    }
    EXPECT_EQ(ListFiles(database_.Folder(), "L5000000-damaged-20260102-0304*").size(), damages.size());

    for (const QString& name : ListFiles(database_.Folder(), "*-damaged-*"))
        QFile::remove(database_.Folder() + name);
    QFile::remove(path_);
    ASSERT_TRUE(WriteFileBytes(path_ + "-journal", "stale"));
    EXPECT_TRUE(Guard());
    EXPECT_EQ(ListFiles(database_.Folder()), QStringList{"L5000000.DAT"}) << "a missing table is no damage";
    EXPECT_EQ(Count(database_), 3000);

    ASSERT_TRUE(WriteFileBytes(path_, damages.at("junk")));
    ASSERT_TRUE(WriteFileBytes(saved_.TablePath(kRegisteredStationTable), damages.at("one page")));
    EXPECT_TRUE(Guard());
    EXPECT_GT(Count(database_), 2900) << "with the copy damaged too, what the copy still holds is kept";
    EXPECT_LT(Count(database_), 3000);

    // A table with an index: page 2 is the root of the rows, and their leaves lie among the index's pages.
    ASSERT_TRUE(WriteFileBytes(path_, damages.at("junk")));
    ASSERT_TRUE(WriteFileBytes(saved_.TablePath(kRegisteredStationTable),
                               QByteArray(sound).replace(kPageSize, kPageSize, QByteArray(kPageSize, '\x5A'))));
    EXPECT_TRUE(Guard());
    EXPECT_EQ(Count(database_), 3000) << "a copy with a damaged root still holds every row";
}

// Whatever its keys are made of, each user table is mended from its save copy, together with what the damaged file
// still holds, and the repair is told.
TEST_F(DatabaseTest, EveryUserTableIsMendedFromItsCopy) {
    const auto rowOf = [](const TTableSchema& schema, int number) {
        TSqlValues row;
        for (const TColumnSchema& column : schema.Columns)
            row.push_back(column.Type == TColumnType::Integer    ? TSqlValue(qint64{number})
                          : column.Type == TColumnType::Currency ? TSqlValue(number + 0.5)
                                                                 : TSqlValue(QString::number(number)));
        return row;
    };
    for (const TTableSchema& schema : UserTableSchemas()) {
        SCOPED_TRACE(schema.Name.toStdString());
        QTemporaryDir root;
        const TDatabase database(root.path());
        const QString path = database.TablePath(schema.Name);
        // A large table, so that the damage leaves rows that only the damaged file holds.
        TTableRows rows;
        for (int number = 1; number <= 400; ++number)
            rows.push_back(rowOf(schema, number));
        WriteTable(database, schema.Name, rows);
        ASSERT_TRUE(TTableGuard(database, schema.Name).VerifyAndBackup());
        rows.push_back(rowOf(schema, 401));
        WriteTable(database, schema.Name, rows);
        QByteArray bytes = *ReadFileBytes(path);
        for (int offset = 0; offset < kPageSize; ++offset)
            bytes[kPageSize + offset] = static_cast<char>((offset * 7919 + 13) % 251);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ASSERT_EQ(CheckTable(database, schema.Name), TTableHealth::Damaged);

        const TUserTableCheck check = RunUserTableBackups(database, QDateTime({2026, 1, 2}, {3, 4, 5}));
        EXPECT_TRUE(check.Succeeded);
        ASSERT_EQ(check.Damaged.size(), 1);
        EXPECT_TRUE(check.Damaged.front().FromCopy);
        EXPECT_EQ(ReadFileBytes(check.Damaged.front().KeptFile), bytes);
        EXPECT_EQ(CheckTable(database, schema.Name), TTableHealth::Readable);
        EXPECT_GE(Count(database, schema.Name), 400) << "the copy's rows are all back";
        EXPECT_THAT(DamageMessage(check.Damaged).toStdString(), testing::HasSubstr("前回の起動時の控え"));
        EXPECT_EQ(ListFiles(database.Folder(), "*-damaged-*").size(), 1);
        EXPECT_TRUE(RunUserTableBackups(database).Damaged.empty()) << "mended once, and then sound";
    }
}

/// An expense memo of many pages, with a few entries on each, as the route finder records them.
class LargeMemo : public DatabaseTest {
protected:
    LargeMemo() { WriteTable(database_, kExpenseTable, {}); }

    /// Entries `first` to `last`, each of `sections` rows.
    void AddEntries(int first, int last, int sections = 1) const {
        std::vector<TSqlValues> rows;
        for (int number = first; number <= last; ++number)
            for (int section = 1; section <= sections; ++section) {
                const QString route =
                    "東京-品川-川崎-横浜-戸塚-大船-藤沢-辻堂-茅ケ崎-平塚-大磯-二宮-国府津-鴨宮-小田原-早川-根府川-真鶴-湯河原-熱海-" +
                    QString::number(number);
                rows.push_back({QString("20260101%1").arg(100000 + number),
                                "20260101",
                                section,
                                "0800",
                                "0900",
                                SqlEnciphered(route),
                                1000 + number,
                                1000,
                                0,
                                SqlEnciphered("本社での打ち合わせ、帰りは横浜支店に立ち寄り"),
                                "10",
                                "1",
                                "0",
                                "2",
                                "0",
                                "0",
                                "0",
                                0,
                                "28.8",
                                0,
                                0,
                                SqlEnciphered(""),
                                0,
                                SqlEnciphered(""),
                                "0"});
            }
        database_.Transaction({kExpenseTable}, [&](TConnection& connection) {
            connection.RunSqlForEach("INSERT INTO L2000001 VALUES (" + SqlPlaceholders(25) + ")", rows);
        });
    }

    /// Turns one page of the table file into noise; the file is as the damage left it.
    QByteArray DamagePage(int page) const {
        QByteArray bytes = *ReadFileBytes(path_);
        for (int offset = 0; offset < kPageSize; ++offset)
            bytes[(page - 1) * kPageSize + offset] = static_cast<char>((offset * 7919 + 13) % 251);
        EXPECT_TRUE(WriteFileBytes(path_, bytes));
        return bytes;
    }

    int Pages() const { return static_cast<int>(ReadFileBytes(path_)->size() / kPageSize); }

    QStringList Keys(const QString& select = "SELECT L20_COL1 FROM L2000001 ORDER BY rowid") const {
        QStringList keys;
        for (const TRow& row : database_.RunSql(select))
            keys << row.Text(0);
        return keys;
    }

    const QDateTime now_{QDate(2026, 2, 3), QTime(4, 5, 6)};
    const QString path_ = database_.TablePath(kExpenseTable);
};

TEST_F(LargeMemo, WithoutACopyEveryReadableEntryIsKeptAndTheUserIsTold) {
    AddEntries(1, 600);
    ASSERT_GT(Pages(), 60) << "a page holds only a few entries";
    const QByteArray damaged = DamagePage(Pages() / 2);

    const TUserTableCheck check = RunUserTableBackups(database_, now_);
    EXPECT_TRUE(check.Succeeded);
    EXPECT_EQ(CheckTable(database_, kExpenseTable), TTableHealth::Readable);
    const int kept = Count(database_, kExpenseTable);
    EXPECT_GE(kept, 590);
    EXPECT_LT(kept, 600);
    const QStringList keys = Keys();
    EXPECT_EQ(keys.first(), "20260101100001");
    EXPECT_EQ(keys.last(), "20260101100600") << "the entries after the damage are read too, in their order";
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    ASSERT_EQ(check.Damaged.size(), 1);
    const TDamageReport& report = check.Damaged.front();
    EXPECT_EQ(report.KeptFile, database_.Folder() + "L2000001-damaged-20260203-040506.DAT");
    EXPECT_EQ(ReadFileBytes(report.KeptFile), damaged);
    EXPECT_EQ(report.KeptRows, kept);
    EXPECT_FALSE(report.FromCopy);
    const QString message = DamageMessage(check.Damaged);
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("交通費メモ"));
    EXPECT_THAT(message.toStdString(), testing::HasSubstr(QString::number(kept).toStdString()));
    EXPECT_THAT(message.toStdString(), testing::HasSubstr(report.KeptFile.toStdString()));

    const TUserTableCheck next = RunUserTableBackups(database_, now_.addDays(1));
    EXPECT_TRUE(next.Damaged.empty()) << "the user is told once";
    EXPECT_EQ(Count(saved_, kExpenseTable), kept);
}

TEST_F(LargeMemo, TheLeafPagesGiveBackWhatTheTreeAboveThemNoLongerReaches) {
    // Page 2 is the root of the table, written at every commit: a torn write may leave noise there, or the root as an
    // earlier commit wrote it, which still reads without a fault but no longer reaches the newer pages. A file cut
    // short loses its tail.
    struct TCase {
        const char* Name;
        std::function<void(const QByteArray& earlier)> Damage;
        int AtLeast;
        int AtMost;
    };
    const std::vector<TCase> cases = {
        {"root page", [&](const QByteArray&) { DamagePage(2); }, 600, 600},
        {"root page of an earlier commit",
         [&](const QByteArray& earlier) {
             ASSERT_TRUE(WriteFileBytes(
                 path_, ReadFileBytes(path_)->replace(kPageSize, kPageSize, earlier.mid(kPageSize, kPageSize))));
         },
         600, 600},
        {"cut at 100,000 bytes",
         [&](const QByteArray&) { ASSERT_TRUE(WriteFileBytes(path_, ReadFileBytes(path_)->left(100000))); }, 60, 599},
    };
    for (const TCase& damage : cases) {
        SCOPED_TRACE(damage.Name);
        QDir(database_.Folder()).removeRecursively();
        QDir().mkpath(database_.Folder());
        WriteTable(database_, kExpenseTable, {});
        AddEntries(1, 450, 3);
        const QByteArray earlier = *ReadFileBytes(path_);
        AddEntries(451, 600, 3);
        damage.Damage(earlier);

        const TUserTableCheck check = RunUserTableBackups(database_, now_);
        ASSERT_EQ(check.Damaged.size(), 1);
        const TDamageReport& report = check.Damaged.front();
        const QStringList entries = Keys("SELECT DISTINCT L20_COL1 FROM L2000001 ORDER BY rowid");
        EXPECT_GE(entries.size(), damage.AtLeast);
        EXPECT_LE(entries.size(), damage.AtMost);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
        EXPECT_EQ(report.KeptEntries, entries.size()) << "the user's entries are counted, not the rows";
        EXPECT_EQ(report.KeptRows, Count(database_, kExpenseTable));
        EXPECT_GE(report.KeptRows, 3 * entries.size() - 2) << "only the entry at the cut may lose sections";
        EXPECT_THAT(DamageMessage(check.Damaged).toStdString(),
                    testing::HasSubstr(QString("読み出せた %1 件").arg(entries.size()).toStdString()));
    }
}

TEST_F(LargeMemo, AnOlderCopyJoinsTheEntriesThatADamagedRootStillHolds) {
    AddEntries(1, 500, 3);
    ASSERT_TRUE(RunUserTableBackups(database_, now_).Succeeded);
    AddEntries(501, 600, 3);
    DamagePage(2);

    const TUserTableCheck check = RunUserTableBackups(database_, now_);
    ASSERT_EQ(check.Damaged.size(), 1);
    EXPECT_TRUE(check.Damaged.front().FromCopy);
    EXPECT_EQ(check.Damaged.front().KeptEntries, 600);
    EXPECT_EQ(Count(database_, kExpenseTable), 1800);
    EXPECT_EQ(Keys("SELECT DISTINCT L20_COL1 FROM L2000001 ORDER BY rowid").last(), "20260101100600");
    EXPECT_THAT(DamageMessage(check.Damaged).toStdString(), testing::HasSubstr("から 600 件を残しました"));
}

TEST_F(LargeMemo, DamageAtEitherEndKeepsTheRestInItsOrder) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "last page" : "first leaf");
        QFile::remove(path_);
        WriteTable(database_, kExpenseTable, {});
        AddEntries(1, 600);
        // Page 1 holds the schema and page 2 the root of the table, so page 3 is a leaf.
        DamagePage(last ? Pages() : 3);
        ASSERT_EQ(RunUserTableBackups(database_, now_.addSecs(last)).Damaged.size(), 1);
        EXPECT_GE(Count(database_, kExpenseTable), 590);
        const QStringList keys = Keys();
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(keys.contains("20260101100001"), last);
        EXPECT_EQ(keys.contains("20260101100600"), !last);
    }
}

TEST_F(LargeMemo, AnOlderCopyAndTheNewerReadableEntriesAreBothKept) {
    AddEntries(1, 500);
    ASSERT_TRUE(RunUserTableBackups(database_, now_).Succeeded);
    AddEntries(501, 600);
    database_.RunSql("UPDATE L2000001 SET L20_COL7 = 5 WHERE L20_COL1 = '20260101100002'");
    DamagePage(Pages() / 3);

    const TUserTableCheck check = RunUserTableBackups(database_, now_);
    ASSERT_EQ(check.Damaged.size(), 1);
    EXPECT_TRUE(check.Damaged.front().FromCopy);
    EXPECT_EQ(check.Damaged.front().KeptRows, 600);
    QStringList expected;
    for (int number = 1; number <= 600; ++number)
        expected << QString("20260101%1").arg(100000 + number);
    EXPECT_EQ(Keys(), expected) << "the copy fills the damaged page, and the newer entries follow";
    EXPECT_EQ(database_.FirstRow("SELECT L20_COL7 FROM L2000001 WHERE L20_COL1 = '20260101100002'").Int(0), 5)
        << "an entry changed since the copy keeps its change";
    EXPECT_THAT(DamageMessage(check.Damaged).toStdString(), testing::HasSubstr("600"));
}

TEST_F(LargeMemo, ADeleteOfManyEntriesIsWholeOrNoneAfterAKillAtAnyWrite) {
    const QStringList keys = EveryThirdExpense();
    int kills = 0;
    for (rlim_t limit = kPageSize;; limit += 4 * kPageSize) {
        SCOPED_TRACE(limit);
        QFile::remove(path_);
        WriteTable(database_, kExpenseTable, {});
        AddEntries(1, 600);
        if (!IsKilledWhileWriting(limit, "delete expenses"))
            break;
        ++kills;
        ASSERT_TRUE(RunUserTableBackups(database_).Damaged.empty());
        EXPECT_EQ(Count(database_, kExpenseTable), 600);
    }
    EXPECT_GT(kills, 10) << "killed in the journal and in the table";
    EXPECT_EQ(Count(database_, kExpenseTable), 400);
    EXPECT_THROW(DeleteExpenseSearches(database_, {keys.front(), "20260101100002"}), TError);
    EXPECT_EQ(Count(database_, kExpenseTable), 400) << "a key without rows deletes nothing";
}

// A damaged table whose copy the limit on a file's size refuses is told as not repaired, with the file and the cause.
TEST_F(DatabaseTest, ADamagedTableThatCannotBeKeptIsLeftAsItIs) {
    const QByteArray junk(9000, 'x');
    ASSERT_TRUE(WriteFileBytes(path_, junk));
    QString output;
    EXPECT_EQ(RunChild("guard stations", kPageSize, TLimit::Refuse, &output), kChildDone) << "told as not repaired";
    EXPECT_THAT(
        output.toStdString(),
        testing::ContainsRegex("told 登録駅のデータが壊れていました。\\|修復できなかったため、そのままにしてあります。"
                               "\\|\\|.*/L5000000-damaged-[-0-9]+\\.DAT\\|ファイルの大きさが上限を超えます\n"));
    EXPECT_EQ(ReadFileBytes(path_), junk);
    EXPECT_EQ(ListFiles(database_.Folder()), QStringList{"L5000000.DAT"});
}

// A repaired table, the damaged file kept beside it, its save copy and a table restored from that copy have the
// permissions that the user gave the table: a private one stays private, and one that its owner made read-only stays
// so, which the message tells.
TEST_F(DatabaseTest, ARepairKeepsThePermissionsOfTheTable) {
    const auto permissionsOf = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    const auto setPermissions = [](const QString& path, mode_t permissions) {
        return ::chmod(QFile::encodeName(path).constData(), permissions) == 0;
    };
    for (const mode_t permissions : {0600, 0640, 0444}) {
        SCOPED_TRACE(QString::number(permissions, 8).toStdString());
        WriteStations(300);
        ASSERT_TRUE(setPermissions(path_, permissions));
        ASSERT_TRUE(Guard());
        EXPECT_EQ(permissionsOf(saved_.TablePath(kRegisteredStationTable)), permissions);

        QByteArray bytes = *ReadFileBytes(path_);
        bytes.replace(2 * kPageSize, kPageSize, QByteArray(kPageSize, '\x5A'));
        ASSERT_TRUE(setPermissions(path_, 0644) && WriteFileBytes(path_, bytes) && setPermissions(path_, permissions));
        const std::optional<TDamageReport> report =
            RepairDamagedTable(database_, kRegisteredStationTable, QDateTime({2026, 1, 2}, {3, 4, 5}));
        ASSERT_TRUE(report && !report->KeptFile.isEmpty());
        EXPECT_EQ(Count(database_), 300);
        EXPECT_EQ(permissionsOf(path_), permissions);
        EXPECT_EQ(permissionsOf(report->KeptFile), permissions);
        EXPECT_EQ(DamageMessage({*report}).contains("修復したファイルも読み取り専用にしてあります"),
                  permissions == 0444);
        ASSERT_TRUE(QFile::remove(report->KeptFile));

        ASSERT_TRUE(QFile::remove(path_));
        ASSERT_TRUE(Guard());
        EXPECT_EQ(permissionsOf(path_), permissions) << "restored from the copy";
        ASSERT_TRUE(setPermissions(path_, 0644));
    }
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
    EXPECT_FALSE(RunUserTableBackups(database_).Succeeded);
    EXPECT_EQ(ListFiles(database_.Folder(), "*.DAT"), QStringList());
}

TEST_F(DatabaseTest, AKillDuringTheBackupKeepsTheOldCopy) {
    WriteStations(5);
    ASSERT_TRUE(Guard());
    WriteStations(3000);
    ASSERT_TRUE(IsKilledWhileWriting(6 * kPageSize, "guard stations"));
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
    ASSERT_TRUE(IsKilledWhileWriting(20 * kPageSize, "delete history"));
    ASSERT_NE(ReadFileBytes(database_.TablePath(kHistoryTable)), before);

    EXPECT_TRUE(RunUserTableBackups(database_).Succeeded);
    EXPECT_EQ(Count(database_, kHistoryTable), 100);
    EXPECT_EQ(Count(database_, kHistoryExtraTable), 100);
}

// A write that runs into the limit on the size of a file is told with that cause and the table whose file it is, also
// where the engine has made further calls since and where the table is the second of a transaction.
TEST_F(DatabaseTest, AWritePastTheFileSizeLimitNamesItsTableAndTheCause) {
    TTableRows records;
    TTableRows extras;
    for (int time = 100000; time < 100100; ++time) {
        records.push_back({"20260101", time, 0});
        extras.push_back({"20260101", time, 0, QString(2000, 'x')});
    }
    WriteTable(database_, kHistoryTable, records);
    WriteTable(database_, kHistoryExtraTable, extras);
    QString output;
    ASSERT_EQ(RunChild("delete history", 20 * kPageSize, TLimit::Refuse, &output), kChildDone);
    const QString told = output.split('\n').filter(QRegularExpression("^failure ")).value(0);
    EXPECT_EQ(told, "failure " + database_.TablePath(kHistoryExtraTable) + "\tファイルの大きさが上限を超えます");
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
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildWork, "hold expense lock");
    environment.insert(kChildFolder, database_.Folder());
    environment.insert(kChildLimit, QString::number(RLIM_INFINITY));
    environment.insert(kChildAtLimit, "kill");
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DatabaseChild.Run"});
    // Its first lines are the test program's own.
    QByteArray line;
    while (!line.startsWith("lock ") && (holder.canReadLine() || holder.waitForReadyRead(30'000)))
        line = holder.readLine();
    EXPECT_EQ(line, "lock held\n");
    EXPECT_FALSE(TExpenseLock(database_).IsHeld());
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30'000));
    EXPECT_TRUE(TExpenseLock(database_).IsHeld());
}

} // namespace
} // namespace norvel
