#include "localserver/export/Export.h"
#include "foundation/settings/DataKinds.h"
#include "localserver/FeedFolder.h"
#include "localserver/export/LabelLayout.h"
#include "platform/ExportMoves.h"
#include "support/FileSizeLimit.h"
#include "support/writefault/WriteFault.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>

#include <cerrno>
#include <numeric>
#include <sys/mount.h>

namespace norvel::localserver {
namespace {

using testing::HasSubstr;
using testing::Not;

struct TExportRun {
    int ExitCode = -1;
    QString Errors;
};

/// `fileLimit`: the largest file, in bytes, that the system lets the export write.
TExportRun RunExport(const QString& network, const QString& out, const QProcessEnvironment& environment = {},
                     std::optional<qint64> fileLimit = {}) {
    QProcess server;
    if (!environment.isEmpty())
        server.setProcessEnvironment(environment);
    if (fileLimit)
        LimitFileSize(server, *fileLimit);
    server.start(SuiteFolder() + "/norvel-server", {"export", "--network", network, "--out", out});
    if (!server.waitForFinished(120'000))
        return {};
    return {server.exitStatus() == QProcess::NormalExit ? server.exitCode() : -1,
            QString::fromUtf8(server.readAllStandardError())};
}

// Every file below the folder, hidden ones too, with a digest of its content.
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        contents[QDir(folder).relativeFilePath(path)] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
    }
    return contents;
}

QProcessEnvironment Faulty(const QString& folder, const QString& variable, const QString& value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", NORVEL_WRITE_FAULT_LIBRARY);
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    environment.insert(writefault::kFolderVariable, folder);
    environment.insert(variable, value);
    return environment;
}

// A disk that fills at any point of the export, or a folder that cannot be written, leaves the earlier export whole,
// and the message names the file and the cause.
TEST(Export, FailsAsAWholeAndSaysWhereAndWhy) {
    const TFeedFolder feed;
    const QTemporaryDir out;
    ASSERT_EQ(RunExport(feed.Path(), out.path()).ExitCode, 0);
    const std::map<QString, QByteArray> before = Contents(out.path());
    ASSERT_TRUE(before.contains("D2000000.DAT"));

    const struct {
        const char* Variable;
        const char* Value;
        const char* Cause;
    } cases[] = {
        {writefault::kRoomVariable, "0", "ディスクの空きが足りません"},
        {writefault::kRoomVariable, "20000", "ディスクの空きが足りません"},
        {writefault::kRoomVariable, "150000", "ディスクの空きが足りません"},
        {writefault::kRoomVariable, "400000", "ディスクの空きが足りません"},
        {writefault::kReadOnlyVariable, "1", "書き込みが禁止されています"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.Variable) + '=' + each.Value);
        const TExportRun run =
            RunExport(SourcePath("sample"), out.path(), Faulty(out.path(), each.Variable, each.Value));
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Errors.toStdString(), HasSubstr(QString("（%1）").arg(each.Cause).toStdString()));
        EXPECT_THAT(run.Errors.toStdString(), HasSubstr(out.path().toStdString()));
        EXPECT_EQ(Contents(out.path()), before);
    }
    // Under a limit on the size of a file, the table that outgrows it fails as on a full disk.
    for (const qint64 limit : {0, 4096, 24576}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const TExportRun run = RunExport(SourcePath("sample"), out.path(), {}, limit);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Errors.toStdString(), HasSubstr("（ファイルの大きさが上限を超えます）"));
        EXPECT_THAT(run.Errors.toStdString(), HasSubstr(out.path().toStdString()));
        EXPECT_EQ(Contents(out.path()), before);
    }
    // A sound disk then takes the new export whole.
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    EXPECT_NE(Contents(out.path()).at("D2000000.DAT"), before.at("D2000000.DAT"));
}

// An export killed while it puts its files in place is undone by the next one, even by one that then fails itself.
TEST(Export, OneKilledHalfwayIsPutBackByTheNext) {
    const TFeedFolder feed;
    const QTemporaryDir out;
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    const std::map<QString, QByteArray> before = Contents(out.path());
    for (const char* renames : {"1", "2", "30", "60", "90"}) {
        SCOPED_TRACE(renames);
        EXPECT_NE(
            RunExport(feed.Path(), out.path(), Faulty(out.path(), writefault::kKillAtRenameVariable, renames)).ExitCode,
            0);
        EXPECT_EQ(RunExport(feed.Path(), out.path(), Faulty(out.path(), writefault::kRoomVariable, "0")).ExitCode, 1);
        EXPECT_EQ(Contents(out.path()), before);
    }
}

// An export killed at any rename while it puts its files in place leaves a folder that whatever reads it first settles
// into the earlier export or the new one, each whole: the programs as they start (SettleExportFolder), and scripts
// by the settle command.
TEST(Export, AnExportKilledAtAnyRenameIsSettledByItsFirstReader) {
    const TFeedFolder feed;
    const QTemporaryDir reference;
    ASSERT_EQ(RunExport(feed.Path(), reference.path()).ExitCode, 0);
    const std::map<QString, QByteArray> after = Contents(reference.path());
    ASSERT_TRUE(after.contains(kGuessedReadingsFile)) << "the feed has readings to guess, which are part of the export";
    const QTemporaryDir out;
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    const std::map<QString, QByteArray> before = Contents(out.path());
    ASSERT_NE(before, after);

    int rolledBack = 0;
    int completed = 0;
    bool afterTheLast = false;
    for (int rename = 1; !afterTheLast; ++rename) {
        SCOPED_TRACE(rename);
        const QString at = QString::number(rename);
        if (RunExport(feed.Path(), out.path(), Faulty(out.path(), writefault::kKillAtRenameVariable, at)).ExitCode ==
            0) {
            // The export has fewer renames: the last kill comes just after the last of them, with the list in place.
            afterTheLast = true;
            ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
            ASSERT_NE(RunExport(feed.Path(), out.path(),
                                Faulty(out.path(), writefault::kKillAfterRenameVariable, QString::number(rename - 1)))
                          .ExitCode,
                      0);
        }
        ASSERT_NE(Contents(out.path()), before) << "the kill left something to settle";
        if (rename % 2 == 0) {
            EXPECT_TRUE(SettleExportFolder(out.path()));
        } else {
            QProcess settle;
            settle.start(SuiteFolder() + "/norvel-server", {"settle", "--out", out.path()});
            ASSERT_TRUE(settle.waitForFinished(30'000));
            ASSERT_EQ(settle.exitCode(), 0) << settle.readAllStandardError().toStdString();
        }
        const std::map<QString, QByteArray> settled = Contents(out.path());
        if (settled == before)
            ++rolledBack;
        else if (settled == after)
            ++completed;
        else {
            QStringList differ;
            for (const auto& [name, digest] : settled)
                if (!after.contains(name) || after.at(name) != digest)
                    differ << name;
            ADD_FAILURE() << "a mix of two exports: " << differ.join(' ').toStdString() << " rolled back "
                          << rolledBack;
        }
        if (settled != before) {
            ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
        }
    }
    EXPECT_GT(rolledBack, 40) << "killed at each of its renames";
    EXPECT_GE(completed, 1) << "killed after its list was in place";
}

// A roll-back that cannot put a file back fails, names the file and the cause, and keeps what it needs: once the cause
// has gone, the next settle puts the earlier export back whole.
TEST(Export, ARollBackThatCannotFinishSaysWhyAndIsFinishedLater) {
    const TFeedFolder feed;
    const QTemporaryDir out;
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    const std::map<QString, QByteArray> before = Contents(out.path());
    // Killed once two files have been swapped for their new forms, the old ones kept aside.
    QString keptFolder;
    QStringList swapped;
    for (int rename = 1; swapped.size() < 2; ++rename) {
        ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
        ASSERT_NE(RunExport(feed.Path(), out.path(),
                            Faulty(out.path(), writefault::kKillAtRenameVariable, QString::number(rename)))
                      .ExitCode,
                  0);
        const QStringList kept =
            QDir(out.path()).entryList({"*" + QString(kExportKeptSuffix)}, QDir::Dirs | QDir::Hidden);
        keptFolder = kept.isEmpty() ? QString() : out.filePath(kept.front());
        swapped.clear();
        for (const QString& line : ReadTextLines(keptFolder + '/' + kExportPlanFile).value_or(QStringList()))
            if (QFile::exists(keptFolder + '/' + line.mid(2)) && QFile::exists(out.filePath(line.mid(2))))
                swapped << line.mid(2);
    }
    // The second of them to go back is held in place by a file mounted over it, which no rename can move.
    const QString held = out.filePath(swapped[1]);
    const QByteArray heldPath = QFile::encodeName(held);
    if (::mount(heldPath.constData(), heldPath.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a file mounted over another needs the right to mount";
    auto unmount = qScopeGuard([&] { ::umount2(heldPath.constData(), MNT_DETACH); });

    QProcess settle;
    settle.start(SuiteFolder() + "/norvel-server", {"settle", "--out", out.path()});
    ASSERT_TRUE(settle.waitForFinished(30'000));
    EXPECT_EQ(settle.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(settle.readAllStandardError()),
              "norvel-server: 途中で止まった書き出しを元に戻せませんでした: " + WriteFailureText(held, EBUSY) + '\n');
    EXPECT_TRUE(QFile::exists(keptFolder + '/' + kExportPlanFile));
    EXPECT_TRUE(QFile::exists(keptFolder + '/' + swapped[1])) << "the old file waits for the next settle";
    EXPECT_TRUE(Contents(out.path()).at(swapped[0]) == before.at(swapped[0]))
        << "the files that could go back are back";

    unmount.dismiss();
    ASSERT_EQ(::umount2(heldPath.constData(), MNT_DETACH), 0);
    // Then the settle finishes what it began, and the next finds nothing left to do.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess again;
        again.start(SuiteFolder() + "/norvel-server", {"settle", "--out", out.path()});
        ASSERT_TRUE(again.waitForFinished(30'000));
        EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
        EXPECT_EQ(Contents(out.path()), before);
    }
}

// An export whose disk goes bad while it swaps its files cannot put the earlier files back either: it says so, and
// leaves what a settle needs to finish that once the disk is sound.
TEST(Export, AnExportThatCannotPutBackTheEarlierFilesLeavesThemToTheSettle) {
    const TFeedFolder feed;
    const QTemporaryDir out;
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    const std::map<QString, QByteArray> before = Contents(out.path());
    for (int rename = 1;; ++rename) {
        SCOPED_TRACE(rename);
        const TExportRun run = RunExport(
            feed.Path(), out.path(), Faulty(out.path(), writefault::kFailRenamesFromVariable, QString::number(rename)));
        ASSERT_NE(run.ExitCode, 0) << "never told that the earlier files could not be put back";
        if (!run.Errors.contains("途中で止まった書き出しを元に戻せませんでした: ")) {
            ASSERT_EQ(Contents(out.path()), before);
            continue;
        }
        EXPECT_THAT(run.Errors.toStdString(), HasSubstr("（Input/output error）"));
        EXPECT_NE(Contents(out.path()), before);
        QProcess settle;
        settle.start(SuiteFolder() + "/norvel-server", {"settle", "--out", out.path()});
        ASSERT_TRUE(settle.waitForFinished(30'000));
        EXPECT_EQ(settle.exitCode(), 0) << settle.readAllStandardError().toStdString();
        EXPECT_EQ(Contents(out.path()), before);
        break;
    }
}

// An export removes what the earlier one wrote and it does not, such as the sample's other line-map areas, and never a
// file that no export wrote.
TEST(Export, RemovesOnlyWhatAnEarlierExportWrote) {
    const QTemporaryDir out;
    for (const char* name : {"L7000000.DAT", "DQ000009.MAP", "notes.txt"})
        ASSERT_TRUE(WriteFileBytes(out.filePath(name), name));
    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    ASSERT_TRUE(QFile::exists(out.filePath("DQ000005.MAP")));

    const TFeedFolder feed;
    ASSERT_EQ(RunExport(feed.Path(), out.path()).ExitCode, 0);
    QStringList names = QDir(out.path()).entryList({"DQ*", "L7*", "notes.txt"}, QDir::Files);
    EXPECT_EQ(names, QStringList({"DQ000000.DAT", "DQ000001.MAP", "DQ000001.txt", "DQ000009.MAP", "L7000000.DAT",
                                  "notes.txt"}));
    EXPECT_EQ(ReadFileBytes(out.filePath("DQ000009.MAP")), QByteArray("DQ000009.MAP"));
}

// The terms of use say what the data is: the publisher and edition that feed_info.txt gives, else the operators.
TEST(Export, SaysWhoPublishedTheData) {
    const QTemporaryDir out;
    const auto note = [&] { return ReadTextLines(out.filePath(kDataNoteFileName)).value_or(QStringList()).join('\n'); };
    const TFeedFolder feed;
    ASSERT_EQ(RunExport(feed.Path(), out.path()).ExitCode, 0);
    EXPECT_THAT(note().toStdString(), HasSubstr("データは、海風鉄道が公開した時刻表（"));

    feed.Write("feed_info.txt", "feed_publisher_name,feed_publisher_url,feed_lang,feed_version\n"
                                "Code for Umikaze,http://example.invalid/,ja,2024年春ダイヤ\n");
    ASSERT_EQ(RunExport(feed.Path(), out.path()).ExitCode, 0);
    EXPECT_THAT(note().toStdString(), HasSubstr("データは、Code for Umikazeが公開した時刻表（版 2024年春ダイヤ、"));
    EXPECT_THAT(note().toStdString(), Not(HasSubstr("サンプル")));

    ASSERT_EQ(RunExport(SourcePath("sample"), out.path()).ExitCode, 0);
    EXPECT_THAT(note().toStdString(), HasSubstr("動作確認用のサンプル"));
}

// The labels of the line map keep their gap however many crowd one place, and a label with room stays where its
// station is: one far from the crowd keeps its place beside its neighbour.
TEST(LineMapLabels, KeepApartInACrowdAndAtHomeWhereThereIsRoom) {
    std::vector<TMapLabel> labels;
    std::vector<std::pair<int, int>> edges;
    for (int label = 0; label < 1500; ++label) {
        labels.push_back(
            {{3.10 + 0.0001 * (label % 40), 101.60 + 0.0001 * (label / 40)}, QSize(60 + label % 90, 18), label % 7});
        if (label % 40 != 0)
            edges.emplace_back(label - 1, label);
    }
    labels.push_back({{2.50, 101.60}, QSize(80, 18), 0});
    labels.push_back({{2.50, 101.62}, QSize(80, 18), 0});
    edges.emplace_back(1500, 1501);
    const std::vector<QRect> boxes = LayOutLabels(labels, edges);
    ASSERT_EQ(boxes.size(), labels.size());
    std::vector<int> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](int box) { return boxes[box].left(); });
    for (size_t i = 0; i < order.size(); ++i) {
        const QRect wide = boxes[order[i]].adjusted(-9, -9, 9, 9);
        for (size_t j = i + 1; j < order.size() && boxes[order[j]].left() <= wide.right(); ++j)
            ASSERT_FALSE(wide.intersects(boxes[order[j]])) << order[i] << " and " << order[j];
    }
    EXPECT_EQ(boxes[1500].top(), boxes[1501].top());
    EXPECT_GT(boxes[1501].left(), boxes[1500].right());
}

} // namespace
} // namespace norvel::localserver
