#include "tickboard/ui/Tickboard.h"

#include "foundation/calendar/Calendar.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/CommandLine.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/Xango.h"
#include "platform/IniFile.h"
#include "platform/UntoldFailures.h"
#include "platform/ui/media/Media.h"
#include "server/net/ServerErrors.h"
#include "stations/db/Schema.h"
#include "stations/db/TableGuard.h"
#include "stations/db/TableWriter.h"
#include "support/RefusingDisk.h"
#include "support/controls/Dialogs.h"
#include "support/localserver/LocalServer.h"
#include "support/localserver/LoopBusFeed.h"
#include "support/xdisplay/XDisplay.h"
#include "tickboard/BoardStations.h"
#include "tickboard/HandBack.h"
#include "tickboard/ui/StationSelect.h"
#include "tickboard/ui/TickerAlarm.h"
#include "timetables/station/TickerHandOff.h"
#include "timetables/ui/alarm/MainAlert.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cerrno>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

QDateTime At(const char* yyyymmddhhnnss) {
    return QDateTime::fromString(yyyymmddhhnnss, "yyyyMMddHHmmss");
}

/// The real server for timetables, and a clock of the test's for the server's time.
class TScriptedServer : public TTickerServer {
public:
    TScriptedServer(TServerSession& session, const TTestClock& clock) : TTickerServer(session), clock_(clock) {}

    TServerDateTime FetchTime(const std::stop_token&) override {
        ++TimeRequests;
        if (TimeFails)
            return {TServerDateTime::kFailed, {}, {}};
        return {"0", clock_.Now().toString("yyyyMMdd"), clock_.Now().toString("HHmmss")};
    }
    void FetchBoard(const TBoardKey& board, const QString& serviceDate, const std::stop_token& stop) override {
        Boards.push_back(board);
        if (!BoardFailure.isEmpty())
            throw TError(BoardFailure);
        TTickerServer::FetchBoard(board, serviceDate, stop);
    }

    int TimeRequests = 0;
    bool TimeFails = false;
    std::vector<TBoardKey> Boards;
    QString BoardFailure;

private:
    const TTestClock& clock_;
};

class TickboardTest : public testing::Test {
protected:
    TickboardTest() {
        sandbox.InstallSuite();
        InstallSampleData(sandbox);
        stations.StartStationLoader();
        stations.WaitForLoaders();
    }

    /// A ticker whose server says that it is `now`.
    TNorvel90C971B8Tickboard& Start(const char* now, const QStringList& arguments = {}) {
        SetTime(now);
        window.emplace(TTickerServices{folders, stations, server, media, clock}, *ParseTickerCommandLine(arguments));
        window->show();
        return *window;
    }
    void SetTime(const char* now) { clock.Time = At(now); }
    /// The next minute tick, after the computer's clock and the server's have moved on to `now`.
    void TickAt(const char* now) {
        SetTime(now);
        window->EditTimerTimer();
    }

    template <class T = QWidget>
    T* Find(const char* name) {
        return window->findChild<T*>(name);
    }
    QStringList PlateTexts() {
        QStringList texts;
        for (int row = 0; row < Find<QListWidget>("Plate")->count(); ++row)
            texts << Find<QListWidget>("Plate")->item(row)->text();
        return texts;
    }
    void SelectRow(int row) {
        auto* plate = Find<QListWidget>("Plate");
        plate->setCurrentRow(row);
        emit plate->itemClicked(plate->item(row));
    }

    TSandbox sandbox;
    const TFolders& folders = sandbox.Folders();
    TLocalServer localServer{sandbox};
    TServerSession session{folders, ReadSettings(folders)};
    TTestClock clock{At(TLocalServer::kUsualTime)};
    TScriptedServer server{session, clock};
    TStationData stations{folders.UserData};
    TMedia media{folders.Program};
    TMessageRecorder messages;
    std::optional<TNorvel90C971B8Tickboard> window;
};

TEST_F(TickboardTest, CountsDownThroughMidnightFiresAnAlarmAndFillsAgainAtThree) {
    Start("20250611235000");
    ASSERT_TRUE(window->FormCreateSub());
    EXPECT_EQ(window->windowTitle(), "東京駅・山手線 品川方面");
    EXPECT_EQ(window->Board(), (TBoardKey{"149-0", "1", "0"}));
    EXPECT_TRUE(Find<QRadioButton>("WeekdayRadio")->isChecked());
    ASSERT_THAT(PlateTexts().value(0).toStdString(), testing::StartsWith(">>23:56"));
    window->ListTimerTimer();
    EXPECT_THAT(window->InfoText().toStdString(), HasSubstr("23:56 外回り 大崎行き あと6分です"));

    // Five minutes before 23:56; the alarm fires at the next resync, which a sleep of the computer brings about.
    SelectRow(0);
    TDialogDriver setAlarm([](TTickerAlarmForm& form) { form.findChild<QPushButton*>("btnSet")->click(); });
    Find<QPushButton>("SetBitBtn")->click();
    ASSERT_TRUE(window->Alarms().IsSet(window->Rows()[0].Departure));
    EXPECT_TRUE(PlateTexts()[0].startsWith("◆23:56"));
    TickAt("20250611235130");
    EXPECT_EQ(server.TimeRequests, 2);
    auto* alert = window->findChild<TNorvelMainAlert*>();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_THAT(alert->findChild<QLabel*>("lbxInfo")->text().toStdString(), HasSubstr("23:56 外回り 大崎行き"));
    EXPECT_FALSE(window->Alarms().AnySet());
    alert->accept();
    EXPECT_TRUE(PlateTexts()[0].startsWith(">>23:56"));

    TickAt("20250612000700");
    EXPECT_EQ(window->Clock().Text(), "00:07");
    ASSERT_THAT(PlateTexts().value(0).toStdString(), testing::StartsWith(">>00:16"));
    EXPECT_THAT(window->InfoText().toStdString(), HasSubstr("あと9分です"));

    // After the last train the board and the info line stay empty until the service day begins again.
    TickAt("20250612015000");
    EXPECT_THAT(PlateTexts(), ElementsAre());
    EXPECT_EQ(window->InfoText(), "");
    TickAt("20250612031000");
    EXPECT_FALSE(PlateTexts().isEmpty());
    EXPECT_EQ(server.Boards.size(), 1u);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// A click on a train gives the board the keys: Up and Down move from train to train and the alarm buttons follow the
// train that is selected; Tab still passes the board by.
TEST_F(TickboardTest, AClickedBoardMovesFromTrainToTrainByKeys) {
    Start("20250611235000");
    ASSERT_TRUE(window->FormCreateSub());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    SelectRow(0);
    TDialogDriver setAlarm([](TTickerAlarmForm& form) { form.findChild<QPushButton*>("btnSet")->click(); });
    Find<QPushButton>("SetBitBtn")->click();
    ASSERT_TRUE(window->Alarms().IsSet(window->Rows()[0].Departure));
    ASSERT_GE(PlateTexts().size(), 3);

    auto* plate = Find<QListWidget>("Plate");
    QTest::mouseClick(plate->viewport(), Qt::LeftButton, {}, plate->visualItemRect(plate->item(0)).center());
    ASSERT_EQ(QApplication::focusWidget(), plate);
    EXPECT_TRUE(Find<QPushButton>("CancelBitBtn")->isEnabled());
    QTest::keyClick(plate, Qt::Key_Down);
    EXPECT_EQ(plate->currentRow(), 1);
    EXPECT_TRUE(Find<QPushButton>("SetBitBtn")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("CancelBitBtn")->isEnabled()) << "the second train has no alarm";
    QTest::keyClick(plate, Qt::Key_Up);
    EXPECT_EQ(plate->currentRow(), 0);
    EXPECT_TRUE(Find<QPushButton>("CancelBitBtn")->isEnabled());

    Find<QPushButton>("BookmarkBitBtn")->setFocus();
    for (int press = 0; press < 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), plate);
    }
}

TEST_F(TickboardTest, AnAlarmWhosePictureIsGoneStillPopsUpOnce) {
    Start("20250611235000");
    ASSERT_TRUE(window->FormCreateSub());
    SelectRow(0);
    TDialogDriver setAlarm([](TTickerAlarmForm& form) { form.findChild<QPushButton*>("btnSet")->click(); });
    Find<QPushButton>("SetBitBtn")->click();
    ASSERT_TRUE(window->Alarms().AnySet());
    ASSERT_TRUE(QDir(folders.InProgram("アラートイメージ")).removeRecursively());

    TickAt("20250611235130");
    auto* alert = window->findChild<TNorvelMainAlert*>();
    ASSERT_TRUE(alert && alert->isVisible());
    EXPECT_FALSE(window->Alarms().AnySet());
    alert->accept();
    TickAt("20250611235230");
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(TickboardTest, AStartAfterMidnightShowsTheEveningsDayUntilThree) {
    // Friday night after midnight is still Friday; the first resync after 03:00 turns the board to Saturday.
    Start("20250614010000");
    window->FormCreateSub();
    EXPECT_EQ(window->Board().DayType, "0");
    TickAt("20250614025000");
    EXPECT_EQ(window->Board().DayType, "0");
    TickAt("20250614031000");
    EXPECT_EQ(window->Board().DayType, "1");
    EXPECT_TRUE(Find<QRadioButton>("SaturdayRadio")->isChecked());
    ASSERT_EQ(server.Boards.size(), 2u);
    EXPECT_EQ(server.Boards[1].DayType, "1");
    EXPECT_FALSE(PlateTexts().isEmpty());
}

TEST_F(TickboardTest, ANewDayTakesItsKindFromCalendarFilesReplacedMeanwhile) {
    const auto save = [&](const QString& holidayFlag) {
        for (const char* file : {kPreviousCalendarFileName, kCalendarFileName, kNextCalendarFileName})
            ASSERT_TRUE(
                SaveCalendarFile(folders, file, "20250715",
                                 {"FORMAT\tD76HC", "YEAR\t2025", "MONTH\t7", "21\t2\t0\t" + holidayFlag + "\t"}));
    };
    save("0");
    Start("20250720120000"); // a Sunday
    window->FormCreateSub();
    EXPECT_EQ(window->Board().DayType, "2");
    save("1"); // as the route finder writes them when the server knows of the holiday on Monday
    TickAt("20250721031000");
    EXPECT_EQ(window->Board().DayType, "2");
    EXPECT_TRUE(Find<QRadioButton>("HolidayRadio")->isChecked());
}

TEST_F(TickboardTest, AServerThatIsGoneGivesTheCommunicationError) {
    localServer.Stop();
    TTickerServer realServer(session);
    window.emplace(TTickerServices{folders, stations, realServer, media, clock}, TTickerStart{});
    window->show();
    EXPECT_FALSE(window->FormCreateSub());
    EXPECT_EQ(window->windowTitle(), "エラー");
    EXPECT_THAT(window->InfoText().toStdString(), HasSubstr("インターネットに通信できませんでした。"));
    EXPECT_FALSE(Find<QPushButton>("BookmarkBitBtn")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>("WeekdayRadio")->isEnabled());
    // The route finder can still be started from here.
    EXPECT_TRUE(Find<QPushButton>("NorvelButton")->isEnabled());
}

TEST_F(TickboardTest, AStartWithoutTheServerShowsTheHomeBoardOnceItAnswers) {
    server.TimeFails = true;
    Start("20250611090000");
    EXPECT_FALSE(window->FormCreateSub());
    EXPECT_EQ(window->windowTitle(), "エラー");
    server.TimeFails = false;
    TickAt("20250611090100");
    EXPECT_EQ(window->windowTitle(), "東京駅・山手線 品川方面");
    EXPECT_FALSE(PlateTexts().isEmpty());
    EXPECT_TRUE(Find<QRadioButton>("WeekdayRadio")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("SaturdayRadio")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BookmarkBitBtn")->isEnabled());
}

TEST_F(TickboardTest, AStartAtLogOnWithoutTheServerEndsQuietly) {
    for (const bool timeFails : {true, false}) {
        server.TimeFails = timeFails;
        server.BoardFailure = timeFails ? QString() : QString(kCommunicationError);
        Start("20250611090000", {"-b"});
        std::optional<int> exitCode;
        QObject::connect(&*window, &TNorvel90C971B8Tickboard::Ended, [&](int code) { exitCode = code; });
        EXPECT_FALSE(window->FormCreateSub());
        EXPECT_EQ(exitCode, 0) << timeFails;
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST_F(TickboardTest, TheEndOfTheSessionSavesAsACloseDoesWithoutTheAlarmQuestion) {
    Start("20250611090000");
    ASSERT_TRUE(window->FormCreateSub());
    std::optional<int> exitCode;
    QObject::connect(&*window, &TNorvel90C971B8Tickboard::Ended, [&](int code) { exitCode = code; });
    SelectRow(1);
    TDialogDriver setAlarm([](TTickerAlarmForm& form) { form.findChild<QPushButton*>("btnSet")->click(); });
    Find<QPushButton>("SetBitBtn")->click();
    ASSERT_TRUE(window->Alarms().AnySet());
    messages.Answers = {TModalResult::Cancel};
    window->close();
    EXPECT_EQ(messages.TakeTexts().size(), 1);
    EXPECT_FALSE(exitCode);
    EXPECT_TRUE(ReadSetting(folders, "TickboardWS").isEmpty());

    window->EndSession();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadSetting(folders, "TickboardWS"), "0");
    EXPECT_FALSE(ReadSetting(folders, "TickboardHeight").isEmpty());
}

// A place that cannot be saved is told while the window still shows, or, at the end of the session, kept for the
// next start.
TEST_F(TickboardTest, AFailedSaveAtCloseIsToldBeforeTheWindowGoes) {
    for (const bool sessionEnds : {false, true}) {
        Start("20250611090000");
        ASSERT_TRUE(window->FormCreateSub());
        TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
        SKIP_UNLESS_REFUSING(disk);
        QList<bool> shownOverTheWindow;
        const TDialogDriver watcher([&](TNorvelMsgForm&) { shownOverTheWindow << window->isVisible(); });
        sessionEnds ? window->EndSession() : (void)window->close();
        const QString told = "設定ファイルの書き込みでエラーが発生しました。\r\n\r\n" +
                             folders.InUserData("norvel.ini") + "\r\nディスクの空きが足りません";
        if (sessionEnds) {
            EXPECT_TRUE(messages.TakeTexts().isEmpty());
            EXPECT_EQ(TakeUntoldFailures(folders, kTickboardProgram.FileName), QStringList{told});
        } else {
            EXPECT_EQ(messages.TakeTexts(), QStringList{told});
            EXPECT_EQ(shownOverTheWindow, QList<bool>{true});
        }
        window.reset();
    }
}

TEST_F(TickboardTest, BoardsFromTheRouteFinderWaitForAnAnswerWhileAnAlarmIsSet) {
    Start("20250611090000");
    ASSERT_TRUE(window->FormCreateSub());
    const QStringList tickr3 = ReadEncipheredLines(folders.InUserData(kTickerBoardFile));
    QStringList other = tickr3;
    other[2] = "新宿駅";
    ASSERT_TRUE(WriteEncipheredLines(folders.InUserData(kMainBoardFile), tickr3));
    ASSERT_TRUE(WriteEncipheredLines(folders.InUserData(kWindowBoardFile), other));

    SelectRow(1);
    TDialogDriver setAlarm([](TTickerAlarmForm& form) { form.findChild<QPushButton*>("btnSet")->click(); });
    Find<QPushButton>("SetBitBtn")->click();
    ASSERT_TRUE(window->Alarms().AnySet());
    const QString shown = window->windowTitle();
    window->HandleMessage({WM_NORVEL_SHOWBOARD, 1014900020, 0, {}});
    window->HandleMessage({WM_NORVEL_SHOWBOARD, 2014900311, 0, {}});
    EXPECT_EQ(window->windowTitle(), shown);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // The later request counts whole: its file together with its station, direction and day.
    window->ListTimerTimer();
    const QStringList asked = messages.TakeTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("別の電光掲示板を開くと"));
    EXPECT_EQ(window->windowTitle(), "新宿駅・山手線 品川方面");
    EXPECT_EQ(window->Board(), (TBoardKey{"149-3", "1", "1"}));
    EXPECT_TRUE(Find<QRadioButton>("SaturdayRadio")->isChecked());
    EXPECT_FALSE(window->Alarms().AnySet());

    window->HandleMessage({WM_NORVEL_SHOWBOARD, 1014900012, 0, {}});
    EXPECT_EQ(window->windowTitle(), shown);
    EXPECT_TRUE(Find<QRadioButton>("HolidayRadio")->isChecked());
}

TEST_F(TickboardTest, HandsTheBoardsStationAndTrainsBackToTheRouteFinder) {
    sandbox.InstallRecorder(folders.InProgram("norvel"));
    Start("20250611090000");
    ASSERT_TRUE(window->FormCreateSub());
    const QString launchFile = folders.InProgram(kTickerLaunchFile);
    const TIniFile file(launchFile);

    Find<QPushButton>("NorvelButton")->click();
    ASSERT_TRUE(WaitUntil([&] { return sandbox.RecordedRuns("norvel").size() == 1; }));
    EXPECT_THAT(sandbox.RecordedRuns("norvel")[0], ElementsAre(launchFile));
    EXPECT_EQ(file.Load().Keys(kLaunchSection), QStringList({"Function", "Action", "StationFrom", "Arrival"}));
    EXPECT_EQ(file.ReadString(kLaunchSection, "StationFrom"), stations.GetStationCode("東京"));

    SelectRow(0);
    const QString firstTime = PlateTexts()[0].mid(2, 5).remove(':');
    emit Find<QListWidget>("Plate")->itemDoubleClicked(Find<QListWidget>("Plate")->item(0));
    ASSERT_TRUE(WaitUntil([&] { return sandbox.RecordedRuns("norvel").size() == 2; }));
    EXPECT_EQ(file.ReadString(kLaunchSection, "Time"), firstTime);
    EXPECT_EQ(file.ReadString(kLaunchSection, "Action"), "0");

    // "運行する列車はありません。" stands on the board as a row, which gives the destination search no time.
    server.BoardFailure = kNoTrainsRunning;
    Find<QRadioButton>("HolidayRadio")->click();
    EXPECT_THAT(PlateTexts(), ElementsAre(kNoTrainsRunning));
    EXPECT_EQ(window->windowTitle(), "東京駅・山手線 品川方面");
    EXPECT_TRUE(Find<QRadioButton>("WeekdayRadio")->isEnabled());
    SelectRow(0);
    QString departure;
    TDialogDriver destination([&](TfrmTimeTickStationSelectForm& form) {
        departure = form.findChild<QLabel*>("lblDHatujikan")->text();
        form.findChild<QLineEdit*>("edtStationTo")->setText("品川");
        form.findChild<QPushButton*>("btnAppKick")->click();
    });
    Find<QMenu>("pumSetStation")->findChild<QAction*>("mniFrom")->trigger();
    EXPECT_EQ(departure, ":　発");
    ASSERT_TRUE(WaitUntil([&] { return sandbox.RecordedRuns("norvel").size() == 3; }));
    EXPECT_EQ(file.ReadString(kLaunchSection, "Action"), "1");
    EXPECT_EQ(file.ReadString(kLaunchSection, "StationTo"), stations.GetStationCode("品川"));
    EXPECT_EQ(file.ReadString(kLaunchSection, "Time"), clock.Now().toString("hhmm"));

    // A launch file that cannot be written is told, and starts nothing.
    ASSERT_TRUE(QFile::remove(launchFile) && QDir().mkdir(launchFile));
    Find<QPushButton>("NorvelButton")->click();
    EXPECT_EQ(messages.TakeTexts(),
              QStringList{"ファイルの作成に失敗しました。\r\n\r\n" + launchFile + "\r\n" + WriteFailureCause(EISDIR)});
    EXPECT_EQ(sandbox.RecordedRuns("norvel").size(), 3);
}

// A bus stop's board is captioned without 駅, whether its buses run that day or not.
TEST(BusTickboardTest, ABusStopsBoardIsNoStation) {
    const TLoopBusFeed feed;
    const TSandbox sandbox;
    sandbox.InstallSuite();
    feed.ExportTo(sandbox.Folders().Program);
    feed.ExportTo(sandbox.Folders().UserData);
    const TLocalServer localServer{sandbox, TLocalServer::kUsualTime, feed.Path()};
    TServerSession session{sandbox.Folders(), ReadSettings(sandbox.Folders())};
    const TTestClock clock{At(TLocalServer::kUsualTime)};
    TScriptedServer server{session, clock};
    TStationData stations{sandbox.Folders().UserData};
    stations.StartStationLoader();
    stations.WaitForLoaders();
    TMedia media{sandbox.Folders().Program};
    const TMessageRecorder messages;
    RunUserTableBackups(stations.Database());
    AddBoardEntry(stations.Database(), {"101-0", "1", "ターミナル・環状線", false}); // the loop's first stop

    TNorvel90C971B8Tickboard window({sandbox.Folders(), stations, server, media, clock}, *ParseTickerCommandLine({}));
    window.show();
    ASSERT_TRUE(window.FormCreateSub());
    const QString caption = window.windowTitle();
    EXPECT_THAT(caption.toStdString(), testing::StartsWith("ターミナル・環状線 "));
    server.BoardFailure = kNoTrainsRunning;
    window.findChild<QRadioButton*>("HolidayRadio")->click();
    EXPECT_EQ(window.findChild<QListWidget*>("Plate")->item(0)->text(), kNoTrainsRunning);
    EXPECT_EQ(window.windowTitle(), caption);
}

TEST_F(TickboardTest, AWindowThatWasNeverMovedKeepsItsPlaceAndACollapsedOneItsHeight) {
    ASSERT_TRUE(WriteSettings(
        folders,
        {{"TickboardLeft", "40"}, {"TickboardTop", "30"}, {"TickboardWidth", "330"}, {"TickboardHeight", "300"}}));
    Start("20250611090000");
    ASSERT_TRUE(window->FormCreateSub());
    Find<QPushButton>("ExtendButton")->click();
    EXPECT_FALSE(Find<QListWidget>("Plate")->isVisible());
    EXPECT_LT(window->height(), 100);
    // The replies of the other programs stay where they are.
    ASSERT_TRUE(QDir().mkpath(folders.InUserData("Net")));
    ASSERT_TRUE(WriteFileBytes(folders.InUserData("Net/reply.xml"), "<x/>"));
    window->close();
    EXPECT_TRUE(QFile::exists(folders.InUserData("Net/reply.xml")));
    EXPECT_EQ(ReadSetting(folders, "TickboardLeft"), "40");
    EXPECT_EQ(ReadSetting(folders, "TickboardTop"), "30");
    EXPECT_EQ(ReadSetting(folders, "TickboardWidth"), "330");
    EXPECT_EQ(ReadSetting(folders, "TickboardHeight"), "300");
    EXPECT_EQ(ReadSetting(folders, "TickboardWS"), "0");
}

// A board handed over while the server cannot be reached can only come from its file: a damaged one shows the trains
// that it still holds and is kept and told; one that gives nothing ends the ticker, told as damaged or with the cause
// for which the system refused to read it.
TEST_F(TickboardTest, ABoardFileThatCannotBeReadWholeIsKeptAndTold) {
    Start("20250611090000");
    ASSERT_TRUE(window->FormCreateSub());
    const QStringList sound = ReadEncipheredLines(folders.InUserData(kTickerBoardFile));
    const QStringList soundRows = PlateTexts();
    ASSERT_GT(soundRows.size(), 10);
    const QString path = folders.InUserData(kWindowBoardFile);
    const QString kept = folders.InUserData("tickr2-damaged-20250611-090000.txt");
    struct TCase {
        const char* Name;
        std::function<void()> Damage;
        QString Told; ///< how the message begins
        int Rows;     ///< shown, or -1 when the ticker ends
        bool Kept;    ///< a copy of the damaged file
        const char* Title = nullptr;
    };
    const std::vector<TCase> cases = {
        {"the last train cut short",
         [&] {
             ASSERT_TRUE(
                 WriteEncipheredLines(path, QStringList(sound).replaceInStrings(sound.last(), sound.last().left(4))));
         },
         QString("電光掲示板の時刻表（tickr2.txt）が壊れていました。読み出せた %1 本の列車を表示します。")
             .arg(sound.size() - 6),
         int(soundRows.size()) - 1, true, "東京駅・山手線 品川方面"},
        {"the heading turned to noise",
         [&] {
             QStringList lines = sound;
             lines[0] = "\x01";
             ASSERT_TRUE(WriteEncipheredLines(path, lines));
         },
         "電光掲示板の時刻表（tickr2.txt）が壊れていました。", int(soundRows.size()), true, "電光掲示板"},
        {"nothing readable", [&] { ASSERT_TRUE(WriteFileBytes(path, "\x01\x02 garbled\r\n")); },
         "電光掲示板の時刻表（tickr2.txt）が壊れていたため、表示できませんでした。", -1, true},
        {"cut short where no copy can be kept",
         [&] {
             ASSERT_TRUE(
                 WriteEncipheredLines(path, QStringList(sound).replaceInStrings(sound.last(), sound.last().left(4))));
             ASSERT_TRUE(QDir().mkpath(kept));
         },
         QString("電光掲示板の時刻表（tickr2.txt）が壊れていました。読み出せた %1 本の列車を表示します。\r\n"
                 "壊れたファイルを残せなかったため、そのままにしてあります。\r\n\r\n%2\r\n")
             .arg(sound.size() - 6)
             .arg(kept),
         int(soundRows.size()) - 1, false, "東京駅・山手線 品川方面"},
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(path)); },
         "電光掲示板の時刻表（tickr2.txt）を読み込めませんでした。\r\n\r\n" + path + "\r\n", -1, false},
    };
    for (const TCase& damage : cases) {
        SCOPED_TRACE(damage.Name);
        window.reset();
        QDir(path).removeRecursively();
        QFile::remove(path);
        QDir(kept).removeRecursively();
        QFile::remove(kept);
        Start("20250611090000");
        ASSERT_TRUE(window->FormCreateSub());
        server.TimeFails = true;
        server.BoardFailure = kCommunicationError;
        damage.Damage();
        messages.TakeTexts();
        window->HandleMessage({WM_NORVEL_SHOWBOARD, 2014900011, 0, {}});
        const QStringList told = messages.TakeTexts();
        ASSERT_EQ(told.size(), 1);
        EXPECT_THAT(told[0].toStdString(), testing::StartsWith(damage.Told.toStdString()));
        EXPECT_EQ(QFileInfo(kept).isFile(), damage.Kept);
        if (damage.Kept) {
            EXPECT_THAT(told[0].toStdString(), HasSubstr(kept.toStdString()));
        }
        if (damage.Rows >= 0) {
            EXPECT_EQ(PlateTexts().size(), damage.Rows);
            EXPECT_EQ(PlateTexts().first(), soundRows.first());
        }
        server.TimeFails = false;
        server.BoardFailure.clear();
        if (damage.Title) {
            EXPECT_EQ(window->windowTitle(), damage.Title);
        }
    }
}

// The ticker may start before the route finder: it repairs its table of board stations itself and keeps the word.
TEST_F(TickboardTest, TheTickerRepairsADamagedTableOfBoardStationsAsItStarts) {
    TTableRows rows;
    for (int entry = 0; entry < 300; ++entry)
        rows.push_back(
            {QString("%1-0").arg(1000 + entry), "1", "登録した駅・山手線 品川方面", entry == 0 ? "1" : "0", entry});
    const TDatabase database(folders.UserData);
    WriteTable(database, kBoardEntryTable, rows);
    const QString path = database.TablePath(kBoardEntryTable);
    QByteArray bytes = *ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096);
    bytes.replace(4096, 4096, QByteArray(4096, 'x')); // the root of its rows
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    ASSERT_EQ(CheckTable(database, kBoardEntryTable), TTableHealth::Damaged);

    QProcess ticker;
    ticker.start(folders.InProgram("tickboard"), {});
    ASSERT_TRUE(WaitUntil(
        [&] { return !ReadUntoldFailures(folders, kTickboardProgram.FileName, TNoteKind::Repair).isEmpty(); }));
    ticker.kill();
    ticker.waitForFinished();
    EXPECT_EQ(CheckTable(database, kBoardEntryTable), TTableHealth::Readable);
    EXPECT_EQ(database.FirstRow("SELECT COUNT(*) FROM L7000000").Int(0), 300);
    const QStringList told = ReadUntoldFailures(folders, kTickboardProgram.FileName, TNoteKind::Repair);
    EXPECT_THAT(told.value(0).toStdString(),
                HasSubstr("電光掲示板の駅のデータが壊れていました。\r\n読み出せた 300 件"));
}

TEST_F(TickboardTest, TheRouteFinderStartsTheTickerHandsItABoardAndClosesIt) {
    const TBoardRequest board{TTimetableOwner::Window, {"149-0", "1"}, TDayKind::Weekday};
    server.FetchBoard({"149-0", "1", "0"}, TLocalServer::kUsualDate, {});
    ASSERT_TRUE(QFile::copy(folders.InUserData(kTickerBoardFile), folders.InUserData(kWindowBoardFile)));
    QProcess second;
    ASSERT_TRUE(ShowBoardInTicker(folders, board, {}));
    ASSERT_TRUE(WaitUntil([] { return IsRunning(kTickboardProgram); }));
    EXPECT_TRUE(ShowBoardInTicker(folders, board, {}));

    // A second start brings the first one up and ends.
    second.start(folders.InProgram("tickboard"), {});
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitCode(), 0);

    CloseCompanions(folders);
    ASSERT_TRUE(WaitUntil([] { return !IsRunning(kTickboardProgram); }));
}

TEST_F(TickboardTest, ABackgroundStartShowsItsWindowOnlyAfterTheServerHasAnswered) {
    TXDisplay display;
    ASSERT_TRUE(WriteSetting(folders, "K_sleep", "0"));
    QProcess ticker;
    ticker.setProcessEnvironment(display.Environment());
    const auto startAndClose = [&](const QStringList& arguments) {
        ticker.start(folders.InProgram("tickboard"), arguments);
        EXPECT_TRUE(WaitUntil([&] { return display.TakeMappedWindows() > 0; }));
        CloseCompanions(folders);
        EXPECT_TRUE(ticker.waitForFinished(30'000));
        // What else the ended ticker mapped belongs to this start, not to the next.
        display.TakeMappedWindows();
    };
    startAndClose({"-b"});

    // Without the server, the start at log-on ends quietly; one by the user shows the error.
    localServer.Stop();
    ticker.start(folders.InProgram("tickboard"), {"-b"});
    ASSERT_TRUE(ticker.waitForFinished(60'000));
    EXPECT_EQ(ticker.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ticker.exitCode(), 0);
    EXPECT_EQ(display.TakeMappedWindows(), 0);
    startAndClose({});
}

TEST_F(TickboardTest, ARunningTickerHasNotLoadedTheSoundAndVideoLibraries) {
    QProcess ticker;
    ticker.start(folders.InProgram("tickboard"), {});
    ASSERT_TRUE(WaitUntil([] { return IsRunning(kTickboardProgram); }));
    QFile maps(QString("/proc/%1/maps").arg(ticker.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets"));
    EXPECT_FALSE(mapped.contains("libQt6Multimedia"));
    CloseCompanions(folders);
    ASSERT_TRUE(ticker.waitForFinished(30'000));
}

} // namespace
} // namespace norvel
