#include "linestatus/ui/StatusMonitor.h"

#include "controls/html/HtmlView.h"
#include "foundation/startup/Companions.h"
#include "platform/Files.h"
#include "platform/UntoldFailures.h"
#include "support/RefusingDisk.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/xdisplay/XDisplay.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

namespace norvel {
namespace {

constexpr char kScript[] = "linestatus.cgi";

class StatusMonitor : public testing::Test {
protected:
    StatusMonitor() { InstallSampleData(sandbox); }

    void Start() {
        monitor.emplace(folders, opener, TSendTiming{.RetryPause = {}}, [this] { return trayHere; });
    }
    TTrayState Poll() {
        monitor->Poll();
        return monitor->Tray().State();
    }
    template <class TWidget>
    TWidget* Find(const char* name) {
        return monitor->Window().findChild<TWidget*>(name);
    }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    QString Page() { return Find<THtmlView>("wbrLinestatus")->ShownText(); }

    /// Flags the first area, and answers the request for its reports with `reports`.
    void Script(THttpStub& stub, const TStubReply& reports) {
        stub.Install(folders);
        stub.On("time.cgi", TStubReply::Time("20250611"));
        stub.Handle(kScript, [reports](const TStubRequest& request) {
            return request.Param("FC") == "11" ? TStubReply::Answer("0", "/DATA\nSYUTOKEN\t1\n/EOD\n") : reports;
        });
    }
    static TStubReply Report() {
        return TStubReply::Answer("0", "/DATA\n/EOD\n/AREA\nAREA\t1\n/EOA\n/INFO\n/TEXT\n遅れ\n/EOT\n/EOI\n");
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    TRecordingOpener opener;
    bool trayHere = true; ///< the offscreen desktop has none; most tests stand in for a desktop that has
    std::optional<TStatusMonitor> monitor;
};

TEST_F(StatusMonitor, AnnouncesReportsUntilTheyAreSeenAndShowsADeadServer) {
    TLocalServer server(sandbox);
    Start();
    QSignalSpy balloons(&monitor->Tray().Icon(), &TTaskTrayIcon::BalloonShown);
    ASSERT_TRUE(WaitUntil([&] { return monitor->Tray().State() == TTrayState::NewReports; }));
    EXPECT_EQ(monitor->Tray().Icon().Tip(), "事故有り");
    EXPECT_TRUE(Page().contains("2025/06/11 07:10 横浜線")) << Page().toStdString();
    EXPECT_TRUE(Page().contains("銀座線"));

    emit monitor->Tray().Icon().BalloonClicked();
    EXPECT_TRUE(monitor->Window().isVisible());
    EXPECT_EQ(Poll(), TTrayState::NewReports);
    Click("OkButton");
    EXPECT_FALSE(monitor->Window().isVisible());
    EXPECT_EQ(monitor->Tray().State(), TTrayState::Reports);
    EXPECT_EQ(Poll(), TTrayState::Reports);
    EXPECT_EQ(balloons.count(), 1);

    server.Stop();
    EXPECT_EQ(Poll(), TTrayState::Error);
    EXPECT_EQ(monitor->Tray().Icon().Tip(), "エラー発生");
    EXPECT_TRUE(Page().contains("横浜線"));
}

TEST_F(StatusMonitor, SendsBothRequestsSigned) {
    THttpStub stub;
    Script(stub, Report());
    Start();
    Poll();
    const QList<TStubRequest> requests = stub.Requests(kScript);
    ASSERT_EQ(requests.size(), 2);
    const TServerSession session(folders, {});
    const QByteArray signature = "date=20250611&dcode=" + session.Sign("20250611").toLatin1();
    const QByteArray rest = "&oem=none&media=none&appver=40&appdate=" + session.ProgramDate().toLatin1();
    EXPECT_EQ(requests[0].Body, "FC=11&area=1+2+3+4+5+6&" + signature + rest);
    EXPECT_EQ(requests[1].Body, "FC=50&" + signature + "&area=1" + rest);
}

TEST_F(StatusMonitor, ARefusalNeverLooksLikeAQuietDay) {
    THttpStub stub;
    Script(stub, Report());
    Start();
    EXPECT_EQ(Poll(), TTrayState::NewReports);
    for (const TStubReply& bad : {TStubReply::Answer("90", "/DATA\n/EOD\n"), TStubReply::Text("garbage")}) {
        Script(stub, bad);
        EXPECT_EQ(Poll(), TTrayState::Error);
        EXPECT_TRUE(Page().contains("遅れ"));
    }
    Script(stub, TStubReply::Answer("2"));
    EXPECT_EQ(Poll(), TTrayState::OverAccess);
    EXPECT_TRUE(Page().contains("同時アクセス制限数を超えています"));
    for (const auto& [reply, state] : {std::pair(TStubReply::Answer("90"), TTrayState::Communicating),
                                       {Report().Dropped(), TTrayState::Communicating},
                                       {TStubReply::Answer("2"), TTrayState::OverAccess}}) {
        stub.On(kScript, reply);
        EXPECT_EQ(Poll(), state);
    }

    // Hiding the over-access page marks nothing as seen; hiding a later status page does.
    Click("OkButton");
    Script(stub, Report());
    EXPECT_EQ(Poll(), TTrayState::NewReports);
    Click("OkButton");
    EXPECT_EQ(Poll(), TTrayState::Reports);
}

TEST_F(StatusMonitor, EachMissingLineOfAReplyIsShownOrTold) {
    const QString flags = "/HEAD\nSC\t0\n/EOH\n/DATA\nSYUTOKEN\t1\n/EOD\n";
    const QString reports = "/HEAD\nSC\t0\n/EOH\n/DATA\n/EOD\n/AREA\nAREA\t1\n/EOA\n/INFO\nLINE\t横浜線\n"
                            "DATE\t20250611\nTIME\t0710\n/TEXT\n信号点検\n/EOT\n/EOI\n";
    THttpStub stub;
    stub.Install(folders);
    stub.On("time.cgi", TStubReply::Time("20250611"));
    const auto answer = [&](const QString& first, const QString& second) {
        stub.Handle(kScript, [=](const TStubRequest& request) {
            return TStubReply::Text(request.Param("FC") == "11" ? first : second);
        });
    };
    answer(flags, QString(reports).replace("信号点検", "前回の運転見合わせ"));
    Start();
    ASSERT_EQ(Poll(), TTrayState::NewReports);

    for (const bool first : {true, false}) {
        const QStringList lines = (first ? flags : reports).split('\n', Qt::SkipEmptyParts);
        for (qsizetype line = 0; line < lines.size(); ++line) {
            QStringList without = lines;
            without.removeAt(line);
            const QString reply = without.join('\n') + '\n';
            first ? answer(reply, reports) : answer(flags, reply);
            const std::string what = std::string(first ? "areas" : "reports") + " without " + lines[line].toStdString();
            const TTrayState state = Poll();
            // A page of this reply, or the error with the page before it.
            EXPECT_THAT(state, testing::AnyOf(TTrayState::NewReports, TTrayState::Reports, TTrayState::Quiet,
                                              TTrayState::Error))
                << what;
            EXPECT_EQ(Page().contains("前回の運転見合わせ"), state == TTrayState::Error) << what;
            answer(flags, QString(reports).replace("信号点検", "前回の運転見合わせ"));
            ASSERT_NE(Poll(), TTrayState::Error) << what;
        }
    }
}

TEST_F(StatusMonitor, ChangedSettingsPollAtOnceAndAreSavedAtTheEnd) {
    THttpStub stub;
    Script(stub, Report());
    ASSERT_TRUE(WriteSettings(folders, {{"InterVal", "99"}, {"UnkouLeft", "40"}, {"UnkouWidth", "500"}}));
    Start();
    QSignalSpy ended(&*monitor, &TStatusMonitor::Ended);
    Poll();
    monitor->Tray().Menu().actions()[1]->trigger();
    EXPECT_EQ(Find<QTabWidget>("InfoPageControl")->currentIndex(), 1);
    Find<QListWidget>("InfoCheckListBox")->item(0)->setCheckState(Qt::Unchecked);
    Click("chkDIBalloon");
    Click("btnSupportLink");
    EXPECT_EQ(opener.Opened, QStringList{stub.Origin() + "/tarvo/cgi-bin/linestatus_support.cgi?oem=none&media=none"});
    // No Sidebar here to install the gadget into.
    EXPECT_FALSE(Find<QPushButton>("btnGadget")->isVisible() || Find<QPushButton>("btnGadget")->isEnabled());

    monitor->Window().close();
    ASSERT_TRUE(WaitUntil([&] { return monitor->Tray().State() == TTrayState::Quiet; }));
    EXPECT_EQ(stub.Requests(kScript).last().Param("area"), "2+3+4+5+6");
    monitor->Window().Open();
    monitor->Window().showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return monitor->Window().isHidden(); }));
    EXPECT_EQ(ended.count(), 0);

    monitor->Window().Open();
    Click("chkCAsMin");
    monitor->Window().close();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(monitor->Tray().Icon().IsAdded());
    for (const auto& [key, value] : {std::pair("SYUTOKEN", "0"),
                                     {"EIDAN", "1"},
                                     {"InterVal", "60"},
                                     {"DIBalloon", "0"},
                                     {"DICAsMin", "0"},
                                     {"UnkouWidth", "500"},
                                     {"UnkouWS", "0"}})
        EXPECT_EQ(ReadSetting(folders, key), value) << key;
}

// Where no tray could hold the program, what would hide the window minimises it, and the close button ends the
// program even when it is set to hide.
TEST_F(StatusMonitor, WithoutATrayTheWindowIsMinimisedAndTheCloseButtonEnds) {
    THttpStub stub;
    Script(stub, Report());
    trayHere = false;
    Start();
    QSignalSpy ended(&*monitor, &TStatusMonitor::Ended);
    EXPECT_EQ(Poll(), TTrayState::NewReports);
    monitor->Window().Open();
    ASSERT_TRUE(Find<QCheckBox>("chkCAsMin")->isChecked());
    Click("OkButton");
    EXPECT_TRUE(monitor->Window().isVisible() && monitor->Window().isMinimized());
    EXPECT_EQ(monitor->Tray().State(), TTrayState::Reports) << "what was shown counts as seen";

    monitor->Window().Open();
    EXPECT_FALSE(monitor->Window().isMinimized());
    monitor->Window().showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(monitor->Window().isVisible()) << "a minimised window stays with the window manager";

    monitor->Window().Open();
    monitor->Window().close();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(monitor->Window().isVisible());
    EXPECT_EQ(ReadSetting(folders, "DICAsMin"), "1");
}

// Settings that cannot be saved as the program ends are told, or kept for the next start at the end of the session.
TEST_F(StatusMonitor, SettingsThatCannotBeSavedAtTheEndAreTold) {
    const QString told = "設定ファイルの書き込みでエラーが発生しました。\r\n\r\n" + folders.InUserData("norvel.ini") +
                         "\r\n書き込みが禁止されています";
    for (const bool sessionEnds : {false, true}) {
        TMessageRecorder messages;
        Start();
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::ReadOnly);
        SKIP_UNLESS_REFUSING(disk);
        sessionEnds ? monitor->EndSession() : monitor->End();
        if (sessionEnds) {
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_EQ(TakeUntoldFailures(folders, kLinestatusProgram.FileName), QStringList{told});
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{told});
        }
        monitor.reset();
    }
}

TEST_F(StatusMonitor, TheProgramRunsOnceAndEndsOnRequest) {
    sandbox.InstallSuite();
    const TLocalServer server(sandbox);
    ASSERT_TRUE(WriteSetting(folders, "UnkouLeft", "40"));
    QProcess program;
    program.start(folders.InProgram("linestatus"), {"-b"});
    const QString page = folders.InUserData(kStatusPageFile);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(page); }));
    const QString html = ReadTextLines(page)->join('\n');
    EXPECT_TRUE(html.contains("<FONT color=\"#FF0000\">（サンプル）横浜線"));
    EXPECT_TRUE(html.contains("現在、新幹線・長距離に事故"));

    ASSERT_TRUE(SendTo(kLinestatusProgram, WM_NORVEL_CLOSELINESTATUS));
    ASSERT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_EQ(ReadSetting(folders, "UnkouLeft"), "40");

    // The end of the session does not wait for a server that says nothing.
    THttpStub stub;
    stub.Install(folders);
    stub.On("time.cgi", TStubReply::Stall());
    program.start();
    ASSERT_TRUE(WaitUntil([&] { return !stub.Requests().isEmpty(); }));
    EXPECT_EQ(QProcess::execute(program.program()), 0);
    program.terminate();
    ASSERT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

// On a real display: with a tray the close button hides the window and a second start brings it back; without one
// the close button ends the program.
TEST_F(StatusMonitor, TheCloseButtonHidesOnlyWhereATrayHoldsTheProgram) {
    sandbox.InstallSuite();
    const TLocalServer server(sandbox);
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "with a tray" : "without a tray");
        TXDisplay display;
        if (tray)
            display.StartTray();
        QProcess program;
        program.setProcessEnvironment(display.Environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(folders.InProgram("linestatus"), {});
        ASSERT_TRUE(WaitUntil([&] { return display.IsShown("運行情報"); }));
        EXPECT_EQ(display.CloseWindows("運行情報"), 1);
        if (!tray) {
            ASSERT_TRUE(program.waitForFinished(60'000));
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_EQ(ReadSetting(folders, "DICAsMin"), "1");
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return !display.IsShown("運行情報"); })) << "the window hides";
        EXPECT_EQ(program.state(), QProcess::Running);
        QProcess second;
        second.setProcessEnvironment(display.Environment());
        second.start(program.program(), {});
        ASSERT_TRUE(second.waitForFinished(60'000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(WaitUntil([&] { return display.IsShown("運行情報"); })) << "the window comes back";
        ASSERT_TRUE(SendTo(kLinestatusProgram, WM_NORVEL_CLOSELINESTATUS));
        ASSERT_TRUE(program.waitForFinished(60'000));
        EXPECT_EQ(program.exitCode(), 0);
    }
}

} // namespace
} // namespace norvel
