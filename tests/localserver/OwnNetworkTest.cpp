#include "localserver/FeedFolder.h"
#include "localserver/SampleClient.h"
#include "platform/Codec.h"
#include "platform/Process.h"
#include "server/requests/WebPush.h"
#include "stations/queries/LinkQueries.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>

#include <pwd.h>
#include <unistd.h>

namespace norvel {
namespace {

using testing::HasSubstr;
using testing::Not;

/// scripts/run --network, as a user without a suite or data folder of that network starts it, with a program in
/// place of the route finder that says where it was started and waits until the test is done with the server.
class OwnNetwork : public testing::Test {
protected:
    OwnNetwork() {
        // Like the route finder, it holds the lock of its single instance, and a second start hands over to it.
        const QString script = "#!/bin/sh\n"
                               "lock=\"$XDG_RUNTIME_DIR/norvel/norvel_Main_Mutex.lock\"\n"
                               "if [ -f \"$lock\" ] && kill -0 \"$(head -n 1 \"$lock\")\" 2>/dev/null; then\n"
                               "  echo \"$XDG_DATA_HOME\" >>'" +
                               sandbox_.Path("handed-over") +
                               "'; exit 0\n"
                               "fi\n"
                               "mkdir -p \"${lock%/*}\" && echo $$ >\"$lock\"\n"
                               "printf '%s' \"$XDG_DATA_HOME\" >'" +
                               sandbox_.Path("started.tmp") + "' && mv '" + sandbox_.Path("started.tmp") + "' '" +
                               sandbox_.Path("started") +
                               "'\n"
                               "for i in $(seq 1200); do [ -e '" +
                               sandbox_.Path("done") + "' ] && rm -f \"$lock\" && exit 0; sleep 0.1; done\nexit 1\n";
        EXPECT_TRUE(WriteFileBytes(program_, script.toUtf8()));
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    struct TRun {
        int ExitCode = -1;
        QString Output;
        QString Errors;
    };

    // Runs the command; `whileServed` runs while the route finder would be open, with the network's data folder.
    TRun Run(const QStringList& arguments, const std::function<void(const QString&)>& whileServed = {},
             const QString& suite = SuiteFolder()) {
        QFile::remove(sandbox_.Path("started"));
        QFile::remove(sandbox_.Path("done"));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NORVEL_SUITE", suite);
        environment.insert("NORVEL_RUN_PROGRAM", program_);
        run.setProcessEnvironment(environment);
        run.start(SourcePath("scripts/run"), arguments);
        EXPECT_TRUE(run.waitForStarted());
        while (whileServed && run.state() == QProcess::Running && !QFile::exists(sandbox_.Path("started")))
            run.waitForFinished(100);
        if (whileServed && QFile::exists(sandbox_.Path("started"))) {
            try {
                whileServed(QString::fromUtf8(*ReadFileBytes(sandbox_.Path("started"))));
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        }
        EXPECT_TRUE(WriteFileBytes(sandbox_.Path("done"), {}));
        EXPECT_TRUE(run.waitForFinished(120'000));
        // A run that was cut short leaves no server behind.
        for (const QFileInfo& network :
             QDir(sandbox_.Path("home/.local/share/norvel-networks")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            TerminateProcessesByPath(network.filePath() + "/suite/norvel-server", ::getpid());
        return {run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()),
                QString::fromUtf8(run.readAllStandardError())};
    }

    // Runs the command to its end beside the one that `Run` keeps open.
    TRun RunAgain(const QStringList& arguments, const QString& suite = SuiteFolder()) const {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NORVEL_SUITE", suite);
        environment.insert("NORVEL_RUN_PROGRAM", program_);
        run.setProcessEnvironment(environment);
        run.start(SourcePath("scripts/run"), arguments);
        EXPECT_TRUE(run.waitForFinished(120'000));
        return {run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()),
                QString::fromUtf8(run.readAllStandardError())};
    }

    // A built suite whose server.txt the user has changed to name `port`; its other files are those of the build.
    QString SuiteServedOn(int port) {
        const QString suite = sandbox_.Path("built");
        if (QProcess::execute("cp", {"-al", SuiteFolder(), suite}) != 0) {
            EXPECT_EQ(QProcess::execute("cp", {"-a", SuiteFolder(), suite}), 0);
        }
        QFile::remove(suite + "/server.txt"); // a link to the build's own
        QByteArray lines = *ReadFileBytes(SuiteFolder() + "/server.txt");
        lines.replace("127.0.0.1:8740", "127.0.0.1:" + QByteArray::number(port));
        EXPECT_TRUE(WriteFileBytes(suite + "/server.txt", lines));
        return suite;
    }

    TSandbox sandbox_;
    const QString program_ = sandbox_.Path("open-norvel");
};

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

bool Answers(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(5000);
}

// The user has moved the sample's server to another port in server.txt: the sample is served there, and a network of
// one's own is served where its own server.txt says, whatever the sample's names.
TEST_F(OwnNetwork, ServersAnswerWhereServerTxtSendsThePrograms) {
    const int port = FreePort();
    ASSERT_NE(port, 0);
    const QString suite = SuiteServedOn(port);
    bool sampleAnswered = false;
    const TRun sample = Run(
        {}, [&](const QString&) { sampleAnswered = Answers(port); }, suite);
    EXPECT_EQ(sample.ExitCode, 0) << sample.Errors.toStdString();
    EXPECT_TRUE(sampleAnswered);

    const localserver::TFeedFolder feed;
    QByteArray own;
    bool ownAnswered = false;
    const TRun network = Run(
        {"--network", feed.Path()},
        [&](const QString& folder) {
            own = *ReadFileBytes(QFileInfo(folder).dir().filePath("suite/server.txt"));
            const QByteArray origin =
                own.mid(own.indexOf("http://"), own.indexOf("/cgi-bin/") - own.indexOf("http://"));
            ownAnswered = Answers(origin.mid(origin.lastIndexOf(':') + 1).toInt());
            EXPECT_EQ(own.count(origin), own.count("\t")) << own.constData();
        },
        suite);
    EXPECT_EQ(network.ExitCode, 0) << network.Errors.toStdString();
    EXPECT_TRUE(ownAnswered) << own.constData();
    EXPECT_FALSE(own.contains(":" + QByteArray::number(port))) << own.constData();
}

// A route finder that keeps its lock outside XDG_RUNTIME_DIR, where the program falls back to without it, runs in a
// session of its own: this one neither waits for it nor hands over to it.
TEST_F(OwnNetwork, ARouteFinderOfAnotherSessionIsLeftToItself) {
    const QString elsewhere = sandbox_.Path("tmp");
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const QString lock = elsewhere + "/runtime-" + user->pw_name + "/norvel/norvel_Main_Mutex.lock";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock).path()));
    // A running process that is no route finder of this session: the test itself.
    ASSERT_TRUE(WriteFileBytes(lock, QByteArray::number(QCoreApplication::applicationPid()) + "\nnorvel\n"));
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", elsewhere.toUtf8());
    const auto restore = qScopeGuard([&] {
        if (temporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporary);
    });
    const int port = FreePort();
    ASSERT_NE(port, 0);
    bool started = false;
    const TRun sample = Run(
        {}, [&](const QString&) { started = true; }, SuiteServedOn(port));
    EXPECT_EQ(sample.ExitCode, 0) << sample.Errors.toStdString();
    EXPECT_TRUE(started);
    EXPECT_FALSE(QFile::exists(sandbox_.Path("handed-over")));
}

TEST_F(OwnNetwork, OneCommandExportsServesAndOpensAndTheSecondStartsAtOnce) {
    const localserver::TFeedFolder feed;
    feed.Write("calendar.txt",
               "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
               "all,1,1,1,1,1,1,1,20000101,20791231\n");
    // As operators publish feeds: a .zip, here with its files in a folder of their own.
    const QString zip = sandbox_.Path("umikaze.zip");
    ASSERT_EQ(QProcess::execute("python3", {"-m", "zipfile", "-c", zip, feed.Path()}), 0);

    const std::optional<QByteArray> sample = ReadFileBytes(SuiteFolder() + "/D2000000.DAT");
    QString data;
    QString arrival;
    const TRun first = Run({"--network", zip}, [&](const QString& folder) {
        data = folder;
        const TFolders folders{QFileInfo(folder).dir().filePath("suite"), folder + "/norvel"};
        TServerSession session(folders, TSettings());
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Tokyo")).date();
        session.SetCurrentDate(today.toString("yyyyMMdd"));
        const TDatabase shipped(folders.Program);
        const auto code = [&](const QString& name) {
            return shipped.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered(name)}).Text(0);
        };
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", code("西")},
                                                    {"ST", code("東")},
                                                    {"DT", today.toString("yyyyMMdd")},
                                                    {"TM", "0700"},
                                                    {"PN", "1"}})
            params.Put(key, value);
        TNorikae request(session, params);
        request.Execute();
        const TTrainDoc result = std::move(*request.GetResult());
        const TLine& leg = result.RouteList->First().LineList->First();
        arrival = leg.StationTo->StationName + ' ' + leg.StationTo->Time->Hour + ':' + leg.StationTo->Time->Minute;
    });
    EXPECT_EQ(first.ExitCode, 0) << first.Errors.toStdString();
    EXPECT_EQ(arrival, "東 8:20");
    for (const char* step : {"reading the feed", "stations", "readings", "lines and trips", "writing"})
        EXPECT_THAT(first.Output.toStdString(), HasSubstr(std::string("norvel-server: ") + step));
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(data.startsWith(sandbox_.Path("home/.local/share/norvel-networks/umikaze-")));
    const QString tables = QFileInfo(data).dir().filePath("suite/D2000000.DAT");
    const QDateTime exported = QFileInfo(tables).lastModified();
    EXPECT_EQ(ReadFileBytes(SuiteFolder() + "/D2000000.DAT"), sample) << "the sample's suite folder is left alone";

    const TRun second = Run({"--network", zip}, [](const QString&) {});
    EXPECT_EQ(second.ExitCode, 0) << second.Errors.toStdString();
    EXPECT_THAT(second.Output.toStdString(), Not(HasSubstr("Exporting")));
    EXPECT_EQ(QFileInfo(tables).lastModified(), exported);

    // A wrong argument is told as it was given.
    const TRun missing = Run({"--network", sandbox_.Path("no-such-feed")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Errors, sandbox_.Path("no-such-feed") + " does not exist.\n");
}

// The route link that the programs build, opened as a browser would; the page's text.
QString OpenLink(const QString& network, const QString& id) {
    const TFolders folders{QFileInfo(network).dir().filePath("suite"), network + "/norvel"};
    TServerSession session(folders, TSettings());
    TSender sender(session);
    const QString address = GetLinkUrl(TDatabase(folders.Program), session.Endpoints(), "NORIKAEDX") + "id=" + id;
    if (sender.Fetch(address) != 200)
        return "HTTP failure at " + address;
    return DecodeCp932(sender.ReplyBody());
}

QString PortIn(const QString& network) {
    const QByteArray lines = *ReadFileBytes(QFileInfo(network).dir().filePath("suite/server.txt"));
    const qsizetype at = lines.indexOf("127.0.0.1:") + 10;
    return QString::fromLatin1(lines.mid(at, lines.indexOf('/', at) - at));
}

// Run again while the route finder of the network is open, the command hands over to it and leaves its server be; for
// another network it says which runs. The next run after the end serves on the same port, and the links still open.
TEST_F(OwnNetwork, ASecondRunFindsTheRunningFinderAndTheNextKeepsPortAndLinks) {
    const localserver::TFeedFolder feed;
    feed.Write("calendar.txt",
               "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
               "all,1,1,1,1,1,1,1,20000101,20791231\n");
    QString port, id;
    const TRun first = Run({"--network", feed.Path()}, [&](const QString& network) {
        port = PortIn(network);
        const TFolders folders{QFileInfo(network).dir().filePath("suite"), network + "/norvel"};
        TServerSession session(folders, TSettings());
        const QString today =
            QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Tokyo")).date().toString("yyyyMMdd");
        session.SetCurrentDate(today);
        const TDatabase shipped(folders.Program);
        const auto code = [&](const QString& name) {
            return shipped.FirstRow("SELECT D20_COL1 FROM D2000000 WHERE D20_COL2 = ?", {SqlEnciphered(name)}).Text(0);
        };
        THashString params{{"history_off", "1"}};
        session.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", code("西")},
                                                    {"ST", code("東")},
                                                    {"DT", today},
                                                    {"TM", "0700"},
                                                    {"FM", "0"}})
            params.Put(key, value);
        TWebPushId push(session, params, 0);
        push.Execute();
        id = push.Id();
        EXPECT_THAT(OpenLink(network, id).toStdString(), HasSubstr("西"));

        const TRun again = RunAgain({"--network", feed.Path()});
        EXPECT_EQ(again.ExitCode, 0) << again.Errors.toStdString();
        EXPECT_THAT(again.Output.toStdString(), HasSubstr("Norvel is running on " + feed.Path().toStdString()));
        EXPECT_EQ(ReadFileBytes(sandbox_.Path("handed-over")), network.toUtf8() + '\n');
        EXPECT_EQ(PortIn(network), port);
        EXPECT_THAT(OpenLink(network, id).toStdString(), HasSubstr("西")) << "the server is left running";

        const TRun sample = RunAgain({});
        EXPECT_EQ(sample.ExitCode, 1);
        EXPECT_THAT(sample.Errors.toStdString(),
                    HasSubstr("Norvel is running on the network of " + feed.Path().toStdString()));
        EXPECT_THAT(sample.Errors.toStdString(),
                    HasSubstr("scripts/run --network " + feed.Path().toStdString() + " brings its window back"));
        EXPECT_EQ(ReadFileBytes(sandbox_.Path("handed-over"))->count('\n'), 1) << "no window of another network";
    });
    EXPECT_EQ(first.ExitCode, 0) << first.Errors.toStdString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_FALSE(Answers(port.toInt())) << "the server ends with the route finder";

    QString page;
    const TRun next = Run({"--network", feed.Path()}, [&](const QString& network) {
        EXPECT_EQ(PortIn(network), port);
        page = OpenLink(network, id);
    });
    EXPECT_EQ(next.ExitCode, 0) << next.Errors.toStdString();
    EXPECT_THAT(page.toStdString(), HasSubstr("西"));
    EXPECT_THAT(page.toStdString(), Not(HasSubstr("保存期間を過ぎました")));
}

} // namespace
} // namespace norvel
