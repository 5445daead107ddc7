#include "foundation/settings/Settings.h"
#include "foundation/settings/SettingsFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/UntoldFailures.h"
#include "platform/WriteFailure.h"
#include "server/history/HistoryStore.h"
#include "server/net/ServerErrors.h"
#include "server/update/DataUpdate.h"
#include "server/update/DataVersions.h"
#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/ExpenseEntries.h"
#include "stations/queries/ExpenseWriter.h"
#include "stations/queries/HistoryQueries.h"
#include "stations/queries/HistoryWriter.h"
#include "support/Testing.h"
#include "tickboard/BoardStations.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvel {
namespace {

/// How a child process ended its save.
constexpr int kSaved = 0;
constexpr int kTold = 10;

/// One way in which a program keeps the user's data.
struct TSavePath {
    const char* Name;
    std::function<void(const TFolders&)> Prepare; ///< the data as it was before
    /// Saves as the program does, and gives the text that the program then shows in its message, or writes on
    /// standard error: empty when the save went through.
    std::function<QString(const TFolders&)> Save;
    std::function<QString(const TFolders&)> State; ///< what the user has, as one text
    /// Whether the text names the file that could not be written and why.
    bool NamesTheFile = true;
    /// The program whose line on standard error carries the text, where that is how the user is told.
    const char* TellsOnStandardError = nullptr;
};

TDatabase DatabaseOf(const TFolders& folders) {
    return TDatabase(folders.UserData);
}

/// The rows of a user table, or how it is broken.
QString TableState(const TFolders& folders, const QStringList& tables) {
    QString state;
    for (const QString& table : tables) {
        if (CheckTable(DatabaseOf(folders), table) != TTableHealth::Readable)
            return table + " is not whole";
        for (const TRow& row : DatabaseOf(folders).RunSql("SELECT * FROM " + table + " ORDER BY rowid")) {
            for (int column = 0; column < row.ColumnCount(); ++column)
                state += row.Text(column) + '|';
            state += '\n';
        }
    }
    return state;
}

void Require(bool done, const char* what) {
    if (!done)
        throw TError(what);
}

/// What a program shows when the save throws: `told` of the error, by default the error's own text, as a guarded
/// command shows it.
QString ToldOnError(
    const std::function<void()>& save,
    const std::function<QString(const TError&)>& told = [](const TError& error) { return error.Message(); }) {
    try {
        save();
    } catch (const TError& error) {
        return told(error);
    }
    return {};
}

TSqlValues ExpenseRow(int number) {
    return {QString("20260101%1").arg(100000 + number),
            "20260101",
            1,
            "0800",
            "0900",
            "東京-品川-川崎-横浜-" + QString::number(number),
            1000 + number,
            1000,
            0,
            "打ち合わせ",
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
            "",
            0,
            "",
            "0"};
}

void PrepareMemo(const TFolders& folders) {
    TTableRows rows;
    for (int number = 1; number <= 40; ++number)
        rows.push_back(ExpenseRow(number));
    WriteTable(DatabaseOf(folders), kExpenseTable, rows);
}

QString MemoState(const TFolders& folders) {
    return TableState(folders, {kExpenseTable});
}

void PrepareHistory(const TFolders& folders) {
    TTableRows records;
    TTableRows extras;
    for (int second = 0; second < 100; ++second) {
        const QString time = QString("1000%1").arg(second, 2, 10, QChar('0'));
        records.push_back({"20260101", time, 0, {}, "4100", "4200"});
        extras.push_back({"20260101", time, 0, "\"SI=1\""});
    }
    WriteTable(DatabaseOf(folders), kHistoryTable, records);
    WriteTable(DatabaseOf(folders), kHistoryExtraTable, extras);
}

QString HistoryState(const TFolders& folders) {
    return TableState(folders, {kHistoryTable, kHistoryExtraTable});
}

TSettings ChangedSettings() {
    TSettings settings;
    settings.Priority = 2;
    settings.Address = "proxy.example.jp";
    return settings;
}

constexpr char kNoteProgram[] = "tickboard";

/// The notes of the program in the data folder and in the runtime folder that each child is given beside it.
QString NoteState(const TFolders& folders) {
    QStringList texts = ReadUntoldFailures(folders, kNoteProgram);
    for (const QByteArray& text :
         ReadFileBytes(folders.UserData + "/run/norvel/" + kNoteProgram + "_unsaved.txt").value_or("").split('\x1E'))
        if (!text.isEmpty() && !text.startsWith('\0'))
            texts << QString::fromUtf8(text);
    texts.removeDuplicates();
    return texts.join('|');
}

void PrepareFetchedData(const TFolders& folders) {
    Require(WriteFileBytes(folders.InUserData("D2000000.DAT"), "old stations"), "old");
    Require(WriteInstalledVersions(folders, {{"20", "20240101,00"}}), "versions");
    QDir().mkpath(folders.InUserData(kFetchFolderName));
    Require(WriteFileBytes(folders.InUserData(kFetchFolderName) + "/D2000000.DAT", QByteArray(20000, 'n')), "new");
    Require(
        WriteIniSectionValue(kFetchVersionsSection, folders.InUserData(kFetchVersionsFileName), "20", "20250101,00"),
        "fetched");
}

/// The stations and their version as the next start finds them, after the recovery that it runs.
QString FetchedDataState(const TFolders& folders) {
    if (HasUnfinishedUpdate(folders)) {
        TFileOps ops;
        (void)RecoverDataBackup(folders, ops); // what the recovery leaves is compared below
    }
    return QString::fromLatin1(ReadFileBytes(folders.InUserData("D2000000.DAT")).value_or("missing").left(12)) + ' ' +
           ReadInstalledVersion(folders, "20").Text();
}

const std::vector<TSavePath>& SavePaths() {
    static const std::vector<TSavePath> paths = {
        {"memo delete", PrepareMemo,
         [](const TFolders& folders) {
             QStringList keys;
             for (int number = 1; number <= 40; number += 3)
                 keys << QString("20260101%1").arg(100000 + number);
             // As the memo's delete command tells it.
             try {
                 DeleteExpenseSearches(DatabaseOf(folders), keys);
             } catch (const TError& error) {
                 return DeleteFailureText(error);
             }
             return QString();
         },
         MemoState},
        {"memo edit", PrepareMemo,
         [](const TFolders& folders) {
             // The entry is read as the edit dialog opens, and a table that cannot be read is told as a command tells
             // its errors.
             std::vector<TExpenseEntry> entries;
             if (const QString told =
                     ToldOnError([&] { entries = ReadExpenseCandidates(DatabaseOf(folders), "20260101100007"); });
                 !told.isEmpty())
                 return told;
             TExpenseEntry entry = entries.at(0);
             entry.Route = "新宿-立川";
             entry.Fares[1] = {480, "帰り"};
             // As the edit dialog tells it.
             return ToldOnError([&] { StoreExpenseEntry(DatabaseOf(folders), entry); }, EditFailureText);
         },
         MemoState},
        {"memo copy", PrepareMemo,
         [](const TFolders& folders) {
             return ToldOnError([&] { CopyExpenseSearch(DatabaseOf(folders), "20260101100005"); }, CopyFailureText);
         },
         MemoState},
        {"expense record", PrepareMemo,
         [](const TFolders& folders) {
             TExpenseRecord record{.Key = "20260102093000", .Date = "20260102"};
             for (int route = 0; route < 3; ++route)
                 record.Routes.push_back({"0930", "1012", "東京-横浜", "4100", "4200", "28.8", 480 + route});
             record.Chosen = 1;
             // The route finder's command shows the error as it stands.
             return ToldOnError([&] { WriteExpenseRecord(DatabaseOf(folders), record); });
         },
         MemoState},
        {"startup repair",
         [](const TFolders& folders) {
             PrepareMemo(folders);
             Require(RunUserTableBackups(DatabaseOf(folders)).Succeeded, "backup");
             PrepareMemo(folders);
             DatabaseOf(folders).RunSql("DELETE FROM L2000001 WHERE L20_COL1 > '20260101100030'");
             // The last page turns to noise.
             const QString path = DatabaseOf(folders).TablePath(kExpenseTable);
             QByteArray bytes = *ReadFileBytes(path);
             bytes.replace(bytes.size() - 4096, 4096, QByteArray(4096, 'x'));
             Require(WriteFileBytes(path, bytes), "damage");
         },
         [](const TFolders& folders) {
             TTableGuard guard(DatabaseOf(folders), kExpenseTable);
             const bool repaired = guard.VerifyAndBackup();
             Require(!repaired || (guard.Damage() && QFile::exists(guard.Damage()->KeptFile)),
                     "the damaged file is kept");
             // The start-up tells the damage that the guard reports.
             return repaired
                        ? QString()
                        : DamageMessage(guard.Damage() ? std::vector{*guard.Damage()} : std::vector<TDamageReport>());
         },
         MemoState},
        {"history record", PrepareHistory,
         [](const TFolders& folders) {
             TSearchHistoryRows rows{{"20260102", "120000", 0, {}, "4100", "4300"},
                                     {"20260102", "120000", 0, "\"SI=2\""}};
             rows.Main.resize(38);
             const TWriteResult written =
                 WriteSearchHistoryRows(DatabaseOf(folders), rows, [](TConnection& connection) {
                     if (CountHistoryRecords(connection, THistoryGroup::Route) >= 100)
                         DeleteOldestHistoryRecord(connection, THistoryGroup::Route);
                 });
             // As the history tells it.
             return written ? QString() : HistoryRecordFailureText(written);
         },
         HistoryState},
        {"history delete", PrepareHistory,
         [](const TFolders& folders) {
             const TWriteResult deleted = DeleteHistoryRecords(
                 DatabaseOf(folders), {{"20260101", "100003"}, {"20260101", "100050"}, {"20260101", "100099"}});
             // As the history window tells it.
             return deleted ? QString() : HistoryDeleteFailureText(deleted);
         },
         HistoryState},
        {"board entry",
         [](const TFolders& folders) {
             WriteTable(DatabaseOf(folders), kBoardEntryTable, {{"149-0", "1", "東京駅・山手線 品川方面", "1", 1}});
         },
         [](const TFolders& folders) {
             // The board-station form shows the error as it stands.
             return ToldOnError([&] {
                 AddBoardEntry(DatabaseOf(folders), {"1475-0", "0", "新宿駅・中央線 立川方面"});
             });
         },
         [](const TFolders& folders) { return TableState(folders, {kBoardEntryTable}); }},
        {"settings",
         [](const TFolders& folders) { Require(SaveSettings(folders, TSettings(), TSaveScope::Options), "ini"); },
         [](const TFolders& folders) {
             // As the options dialog tells it.
             const TWriteResult saved = SaveSettings(folders, ChangedSettings(), TSaveScope::Options);
             return saved ? QString() : SettingsSaveFailureText(saved);
         },
         [](const TFolders& folders) {
             return QString::fromLatin1(ReadFileBytes(folders.InUserData("norvel.ini")).value_or("missing").toHex());
         }},
        {"untold note",
         [](const TFolders& folders) {
             ReserveUntoldNotes(folders, kNoteProgram);
             Require(KeepUntoldFailure(folders, kNoteProgram, "前の失敗"), "note");
         },
         [](const TFolders& folders) {
             // A note that cannot be kept anywhere leaves the failure on standard error alone, which is what the
             // user is then told; the note's own file is not named.
             const QString failure = "後の失敗";
             return KeepUntoldFailure(folders, kNoteProgram, failure) ? QString() : failure;
         },
         NoteState, false, kNoteProgram},
        {"fetched install", PrepareFetchedData,
         [](const TFolders& folders) {
             TFileOps ops;
             // The update window's message.
             return FetchedInstallFailureText(InstallFetchedData(folders, ops));
         },
         FetchedDataState},
        {"board file",
         [](const TFolders& folders) { Require(WriteTextLines(folders.InUserData("tickr3.txt"), {"old"}), "old"); },
         [](const TFolders& folders) {
             QStringList lines;
             for (int line = 0; line < 300; ++line)
                 lines << QString("%1\t東京\t山手線").arg(line);
             // The ticker's request fails with the writer's text, which the ticker shows as it stands.
             const QString path = folders.InUserData("tickr3.txt");
             return ToldOnError(
                 [&] { RequireWritten(WriteTextLines(path, lines), FileCreationError(path).Message()); });
         },
         [](const TFolders& folders) {
             return QString::fromLatin1(ReadFileBytes(folders.InUserData("tickr3.txt")).value_or("missing").toHex());
         }},
    };
    return paths;
}

void PrintTo(const TSavePath& path, std::ostream* out) {
    *out << path.Name;
}

/// How a write fails in the child.
struct TFailure {
    const char* Name;
    int Errno = ENOSPC;
    bool Once = false;
    bool Kill = false;
};

/// A fault of the system's own, which the child meets with its writes as they are.
struct TRealFault {
    const char* Name;
    int Errno; ///< what the system gives for it
    /// Applied to the prepared folder before the child runs, and taken back after it.
    std::function<void(const QString& folder, bool on)> Apply;
    /// The largest file, in bytes, that the child may write; as on a full disk, a write past it fails.
    std::optional<qint64> FileLimit;
};

class TChild {
public:
    TChild(const TSavePath& path, const TFailure& failure, int at) {
        path.Prepare(folders_);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", NORVEL_FAILWRITE);
        Run(path, environment, failure, at);
    }

    /// Saves with no write of its own failing, once `fault` is applied to the prepared folder.
    TChild(const TSavePath& path, const TRealFault& fault) {
        path.Prepare(folders_);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (fault.FileLimit)
            environment.insert("NORVEL_SAVE_FILE_LIMIT", QString::number(*fault.FileLimit));
        // A permission binds root only by the owner's bits, which the system does not ask: root's child runs as
        // nobody, who owns the folder meanwhile.
        const bool asNobody = ::geteuid() == 0 && fault.Apply;
        EXPECT_TRUE(MakePrivateFolder(root_.filePath("run")));
        if (asNobody) {
            environment.insert("NORVEL_SAVE_USER", QString::number(kNobody));
            Own(root_.path(), kNobody);
            Own(told_.path(), kNobody);
        }
        if (fault.Apply)
            fault.Apply(folders_.UserData, true);
        const std::map<QString, mode_t> before = Permissions();
        Run(path, environment, {fault.Name}, 0);
        for (const auto& [file, permissions] : Permissions())
            if (before.contains(file) && before.at(file) != permissions)
                changedPermissions_ << file;
        if (fault.Apply)
            fault.Apply(folders_.UserData, false);
        if (asNobody) {
            Own(root_.path(), 0);
            Own(told_.path(), 0);
        }
    }

    bool Reached() const { return QFile::exists(root_.filePath("reached")); }
    /// What the program told the user.
    QString Told() const { return QString::fromUtf8(ReadFileBytes(told_.filePath("told")).value_or(QByteArray())); }
    bool Killed() const { return process_.exitStatus() == QProcess::CrashExit; }
    int Exit() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    QString Output() { return QString::fromUtf8(process_.readAll()); }
    QString Errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }
    const TFolders& Folders() const { return folders_; }
    /// The files that were there before the save and have other permissions after it.
    const QStringList& ChangedPermissions() const { return changedPermissions_; }

private:
    static constexpr uid_t kNobody = 65534;

    /// Gives the folder and all in it to the user.
    static void Own(const QString& folder, uid_t user) {
        EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), user, user), 0) << folder.toStdString();
        for (const QFileInfo& each :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (each.isDir() && !each.isSymLink())
                Own(each.absoluteFilePath(), user);
            else
                EXPECT_EQ(::lchown(QFile::encodeName(each.absoluteFilePath()).constData(), user, user), 0);
        }
    }

    /// The permission bits of every file in the data folder and its subfolders.
    std::map<QString, mode_t> Permissions() const {
        std::map<QString, mode_t> permissions;
        QDirIterator each(folders_.UserData, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (each.hasNext()) {
            const QString file = each.next();
            struct stat status {};
            if (::lstat(QFile::encodeName(file).constData(), &status) == 0)
                permissions[file] = status.st_mode & 07777;
        }
        return permissions;
    }

    void Run(const TSavePath& path, QProcessEnvironment environment, const TFailure& failure, int at) {
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
        environment.insert("NORVEL_SAVE_PATH", path.Name);
        environment.insert("NORVEL_SAVE_FOLDER", folders_.UserData);
        environment.insert("NORVEL_SAVE_FAIL_AT", QString::number(at));
        environment.insert("NORVEL_FAIL_ERRNO", QString::number(failure.Errno));
        environment.insert("NORVEL_FAIL_ONCE", failure.Once ? "1" : "0");
        environment.insert("NORVEL_FAIL_KILL", failure.Kill ? "1" : "0");
        environment.insert("NORVEL_FAIL_REPORT", root_.filePath("reached"));
        environment.insert("NORVEL_SAVE_TOLD", told_.filePath("told"));
        // A runtime folder of its own, which the notes fall back to.
        environment.insert("NORVEL_SAVE_RUNTIME", root_.filePath("run"));
        MakePrivateFolder(root_.filePath("run"));
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SavePathChild.Run"});
        EXPECT_TRUE(process_.waitForFinished(60'000));
    }

    QTemporaryDir root_;
    QTemporaryDir told_;
    TFolders folders_{root_.path(), root_.path()};
    QProcess process_;
    QStringList changedPermissions_;
};

/// The child: runs one save path with its writes failing from the given call on.
TEST(SavePathChild, Run) {
    const QString name = qEnvironmentVariable("NORVEL_SAVE_PATH");
    if (name.isEmpty())
        GTEST_SKIP() << "run by the failing-write loop";
    const TFolders folders{qEnvironmentVariable("NORVEL_SAVE_FOLDER"), qEnvironmentVariable("NORVEL_SAVE_FOLDER")};
    for (const TSavePath& path : SavePaths()) {
        if (name != path.Name)
            continue;
        if (qEnvironmentVariableIsSet("NORVEL_SAVE_FILE_LIMIT")) {
            // A write past the limit fails, as on a full disk, instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t limit = qEnvironmentVariable("NORVEL_SAVE_FILE_LIMIT").toULongLong();
            const rlimit size{limit, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                _exit(2);
        }
        if (qEnvironmentVariableIsSet("NORVEL_SAVE_USER")) {
            const auto user = uid_t(qEnvironmentVariable("NORVEL_SAVE_USER").toUInt());
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                _exit(2);
        }
        // In place of the runtime folder of this program's own home.
        qputenv("XDG_RUNTIME_DIR", qgetenv("NORVEL_SAVE_RUNTIME"));
        qputenv("NORVEL_FAIL_AT", qgetenv("NORVEL_SAVE_FAIL_AT"));
        const QString told = path.Save(folders);
        if (told.isEmpty())
            _exit(kSaved);
        // Written once the writes no longer fail, and read by the loop.
        qunsetenv("NORVEL_FAIL_AT");
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        QFile report(qEnvironmentVariable("NORVEL_SAVE_TOLD"));
        if (!report.open(QIODevice::WriteOnly) || report.write(told.toUtf8()) < 0 || !report.flush())
            _exit(1);
        _exit(kTold);
    }
    FAIL() << "no save path " << name.toStdString();
}

class FailingWrites : public testing::TestWithParam<TSavePath> {
protected:
    QTemporaryDir root_;
};

TEST_P(FailingWrites, LeaveTheFileWholeAndAreTold) {
    const TSavePath& path = GetParam();
    const TFolders folders{root_.path(), root_.path()};
    path.Prepare(folders);
    const QString before = path.State(folders);
    // The files of the data folder, but for the note of what was not saved, which a failure may leave.
    const auto filesOf = [](const TFolders& folders) {
        QStringList files = ListFiles(folders.UserData);
        files.removeAll("reached");
        files.removeAll(QString(kNoteProgram) + "_unsaved.txt");
        return files;
    };
    const QStringList filesBefore = filesOf(folders);
    ASSERT_EQ(path.Save(folders), "");
    const QString after = path.State(folders);
    const QStringList filesAfter = filesOf(folders);
    ASSERT_NE(before, after);

    const TFailure failures[] = {
        {"full disk"}, {"read-only", EROFS}, {"input/output error", EIO, true}, {"kill", 0, false, true}};
    for (const TFailure& failure : failures) {
        int at = 1;
        for (;; ++at) {
            SCOPED_TRACE(std::string(failure.Name) + " at call " + std::to_string(at));
            TChild child(path, failure, at);
            const QString state = path.State(child.Folders());
            if (!child.Reached()) {
                EXPECT_EQ(child.Exit(), kSaved) << child.Output().toStdString();
                EXPECT_EQ(state, after);
                break;
            }
            EXPECT_TRUE(state == before || state == after) << "whole, the old or the new: " << state.toStdString();
            if (failure.Kill) {
                EXPECT_TRUE(child.Killed());
                continue;
            }
            const QStringList files = filesOf(child.Folders());
            EXPECT_TRUE(files == filesBefore || files == filesAfter)
                << "no file of the write outlives it: " << files.join(' ').toStdString();
            EXPECT_TRUE(child.Exit() == kTold || (child.Exit() == kSaved && state == after))
                << "a failed save is told, never taken for success; exit " << child.Exit() << " "
                << child.Output().toStdString();
            if (child.Exit() == kTold && path.NamesTheFile) {
                // The user reads which file and why.
                const QString told = child.Told();
                EXPECT_TRUE(told.contains(QDir::toNativeSeparators(child.Folders().UserData) + '/') &&
                            told.endsWith(WriteFailureCause(failure.Errno)))
                    << told.toStdString();
            }
            if (child.Exit() == kTold && path.TellsOnStandardError) {
                const QString errors = child.Errors();
                EXPECT_TRUE(errors.contains(QString(path.TellsOnStandardError) + ": " + child.Told() + '\n'))
                    << "standard error: " << errors.toStdString();
            }
        }
        EXPECT_GT(at, 1) << failure.Name << ": the save writes something";
    }
}

/// Sets or clears the write permission of the folder, or of every file in it and its subfolders.
void SetWritable(const QString& folder, bool writable, bool files) {
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    const auto set = [&](const QString& path) {
        QFile::setPermissions(path, writable ? QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser
                                             : QFile::permissions(path) & ~write);
    };
    if (!files) {
        set(folder);
        return;
    }
    QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (each.hasNext())
        set(each.next());
}

// Faults as the system gives them: read-only files, a read-only folder, and a limit on the size of a file that a
// write runs into as it would into a full disk.
TEST_P(FailingWrites, RealFaultsLeaveTheDataWholeAndAreTold) {
    const TSavePath& path = GetParam();
    const TFolders folders{root_.path(), root_.path()};
    path.Prepare(folders);
    const QString before = path.State(folders);
    ASSERT_EQ(path.Save(folders), "");
    const QString after = path.State(folders);

    const TRealFault faults[] = {
        {"read-only files", EACCES, [](const QString& folder, bool on) { SetWritable(folder, !on, true); }},
        {"read-only folder", EACCES, [](const QString& folder, bool on) { SetWritable(folder, !on, false); }},
        {"no room for a byte", EFBIG, {}, 0},
        {"room for a few pages", EFBIG, {}, 10'000},
    };
    for (const TRealFault& fault : faults) {
        SCOPED_TRACE(fault.Name);
        TChild child(path, fault);
        const QString state = path.State(child.Folders());
        EXPECT_TRUE(state == before || state == after) << "whole, the old or the new: " << state.toStdString();
        EXPECT_TRUE(child.Exit() == kTold || (child.Exit() == kSaved && state == after))
            << "a failed save is told, never taken for success; exit " << child.Exit() << " "
            << child.Output().toStdString();
        EXPECT_EQ(child.ChangedPermissions(), QStringList()) << "a save keeps the permissions of what is there";
        if (child.Exit() == kTold && path.NamesTheFile) {
            const QString told = child.Told();
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(child.Folders().UserData) + '/') &&
                        told.endsWith(WriteFailureCause(fault.Errno)))
                << told.toStdString();
        }
    }
}

/// Cuts the user's tables and settings in the data folder to half and ends them in noise, as a disk that failed in the
/// middle of a write leaves them; the damaged bytes of each.
std::map<QString, QByteArray> DamageUserFiles(const QString& folder) {
    std::map<QString, QByteArray> damaged;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"L*.DAT", "norvel.ini"}, QDir::Files)) {
        QByteArray bytes = ReadFileBytes(file.absoluteFilePath()).value_or(QByteArray());
        bytes.truncate(bytes.size() / 2);
        bytes += "\x01\xFF\x80noise";
        QFile damage(file.absoluteFilePath());
        if (damage.open(QIODevice::WriteOnly | QIODevice::Truncate) && damage.write(bytes) == bytes.size())
            damaged[file.absoluteFilePath()] = bytes;
    }
    return damaged;
}

/// Whether what the damaged file held is still in its folder: the file as it was, a copy of it kept beside, or, for
/// settings written around what cannot be read, each of its lines, with the value that the save gave its key.
bool StillHeld(const QString& path, const QByteArray& damaged) {
    for (const QFileInfo& file : QFileInfo(path).dir().entryInfoList(QDir::Files | QDir::Hidden))
        if (ReadFileBytes(file.absoluteFilePath()) == damaged)
            return true;
    if (!path.endsWith(".ini"))
        return false;
    const QByteArrayList lines = SplitLines(ReadFileBytes(path).value_or(QByteArray()));
    return std::ranges::all_of(SplitLines(damaged), [&](const QByteArray& line) {
        const qsizetype equals = line.indexOf('=');
        return line.isEmpty() || lines.contains(line) ||
               (equals > 0 && std::ranges::any_of(
                                  lines, [&](const QByteArray& now) { return now.startsWith(line.left(equals + 1)); }));
    });
}

// A save onto data that a failing disk damaged keeps what the data held: the file is left as it was and the failure
// told, or the damaged file is kept beside the mended one, or the settings are written around what cannot be read.
TEST_P(FailingWrites, ASaveOntoDamagedDataKeepsWhatItHeld) {
    std::map<QString, QByteArray> damaged;
    TChild child(GetParam(), TRealFault{"damaged", 0, [&damaged](const QString& folder, bool on) {
                                            if (on)
                                                damaged = DamageUserFiles(folder);
                                        }});
    if (damaged.empty())
        GTEST_SKIP() << "the save keeps no table or settings of the user's";
    for (const auto& [path, bytes] : damaged)
        EXPECT_TRUE(StillHeld(path, bytes)) << path.toStdString();
    EXPECT_TRUE(child.Exit() == kTold || child.Exit() == kSaved) << child.Exit() << " " << child.Output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SavePaths, FailingWrites, testing::ValuesIn(SavePaths()),
                         [](const testing::TestParamInfo<TSavePath>& info) {
                             QString name = info.param.Name;
                             return name.replace(' ', '_').toStdString();
                         });

} // namespace
} // namespace norvel
