#include "controls/html/HtmlView.h"
#include "foundation/startup/Companions.h"
#include "foundation/startup/StartupFiles.h"
#include "mainwindow/shell/NoticeLine.h"
#include "mainwindow/shell/VersionDialog.h"
#include "mainwindow/startup/TermsDialog.h"
#include "platform/ProgramMessages.h"
#include "platform/ui/TaskTrayIcon.h"
#include "stations/db/Schema.h"
#include "stations/db/TableWriter.h"
#include "stations/queries/HistoryQueries.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/LandmarkForm.h"
#include "stations/ui/LmListForm.h"
#include "support/RefusingDisk.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>

#include <atomic>
#include <future>

namespace norvel {

using MainWindow = TRouteFinderTest;

TEST_F(MainWindow, TermsAreAskedUntilAgreed) {
    ASSERT_TRUE(WriteFileBytes(Folders().InProgram("_riyo.dat"), {}));
    // They say what the installed data is, as its export wrote it.
    const QString terms = Tf_riyo(Folders()).findChild<QPlainTextEdit*>("memRulesAndRegulations")->toPlainText();
    EXPECT_THAT(terms.toStdString(), testing::HasSubstr("データは、Norvelタルヴォが公開した時刻表（版 20240316、"));
    EXPECT_THAT(terms.toStdString(), testing::HasSubstr("この時刻表と運賃は動作確認用のサンプルです。"));
    EXPECT_THAT(terms.toStdString(), testing::Not(testing::HasSubstr("%s")));
    for (const QString button : {"btnNotAgree", "btnAgree"}) {
        ASSERT_TRUE(Tf_riyo::MustShow(Folders()));
        const TDialogDriver driver([&](Tf_riyo& terms) { terms.findChild<QAbstractButton*>(button)->click(); });
        EXPECT_EQ(Tf_riyo(Folders()).exec() == QDialog::Accepted, button == "btnAgree");
    }
    EXPECT_FALSE(Tf_riyo::MustShow(Folders()));
}

TEST_F(MainWindow, StartsWhileTheServerStalls) {
    THttpStub server;
    server.On("time.cgi", TStubReply::Stall());
    server.Install(Folders());
    Start();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Context().Session.CurrentDate(), "20260610");
}

TEST_F(MainWindow, EndsWhenTheStationsCannotBeLoaded) {
    ASSERT_TRUE(WriteFileBytes(Folders().InUserData("D2000000.DAT"), "junk"));
    Start();
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Messages.Texts(), QStringList{"データベースの読み込みでエラーが発生しました。"});
}

TEST_F(MainWindow, LandmarksAreReadOnlyOnceTheUserTablesAreChecked) {
    // The first start makes the tables, the second keeps a copy with the landmark, the third finds it damaged
    // and learns the date at once, while a large table that is checked before it holds the check up.
    Start();
    TLmEntry home = SampleLandmark();
    home.Name = "自宅";
    ASSERT_TRUE(InsertLandmark(Context().Stations.Database(), home, Clock));
    Start();
    Quit();
    TTableRows passes;
    for (int row = 0; row < 200'000; ++row)
        passes.push_back({QString::number(row), "定期券" + QString::number(row)});
    WriteTable(TDatabase(Folders().UserData), kCommuterPassTable, passes);
    ASSERT_TRUE(WriteFileBytes(Folders().InUserData(kLandmarkTable + QString(kTableFileExtension)), "junk"));
    THttpStub server;
    server.On("time.cgi", TStubReply::Time("20260610"));
    server.Install(Folders());

    Start();
    ASSERT_FALSE(Ended) << Messages.Texts().join(' ').toStdString();
    ASSERT_EQ(Context().Stations.Landmarks().Entries.size(), 1);
    EXPECT_EQ(Context().Stations.Landmarks().Entries.at(0).Name, "自宅");
    // The damage is told once, with the file that was kept.
    ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
    ASSERT_EQ(Messages.Texts().size(), 1);
    EXPECT_THAT(Messages.Texts().front().toStdString(), testing::HasSubstr("ランドマークのデータが壊れていました。"));
    EXPECT_THAT(Messages.Texts().front().toStdString(), testing::HasSubstr("L8000001-damaged-20260610-"));
    Start();
    EXPECT_EQ(Messages.Texts().size(), 1);
}

// A history cut short keeps the searches that it still holds. The reply copies of those it lost are no longer named by
// it, and are kept aside beside the damaged file rather than swept away; the message says where.
TEST_F(MainWindow, TheRepliesOfSearchesThatACutHistoryLostAreKeptAside) {
    Start();
    Quit();
    const TDatabase database(Folders().UserData);
    const QString offline = Folders().InUserData("Offline");
    ASSERT_TRUE(QDir().mkpath(offline));
    TTableRows records;
    QStringList replies;
    for (int time = 100000; time < 100600; ++time) {
        TSqlValues record{"20260101", QString::number(time), 0};
        record.resize(35);
        replies << QString("20260101%1000.txt").arg(time);
        record[34] = replies.back();
        records.push_back(record);
        ASSERT_TRUE(WriteTextLines(offline + '/' + replies.back(), {"reply"}));
    }
    WriteTable(database, kHistoryTable, records);
    const QString path = database.TablePath(kHistoryTable);
    const QByteArray bytes = *ReadFileBytes(path);
    ASSERT_TRUE(WriteFileBytes(path, bytes.left(bytes.size() / 4 / 4096 * 4096)));

    Start();
    ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
    Quit();
    const QStringList kept = QDir(Folders().UserData).entryList({"L9000002-damaged-*-Offline"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    const QString aside = Folders().InUserData(kept.front());
    EXPECT_THAT(Messages.Texts().front().toStdString(), testing::HasSubstr("検索履歴のデータが壊れていました。"));
    const QStringList named = ListHistoryFileNames(database).value_or(QStringList());
    int setAside = 0;
    for (const QString& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        const bool isNamed = named.contains(reply);
        EXPECT_EQ(QFile::exists(offline + '/' + reply), isNamed);
        EXPECT_EQ(QFile::exists(aside + '/' + reply), !isNamed);
        setAside += isNamed ? 0 : 1;
    }
    EXPECT_GT(setAside, 0);
    EXPECT_LT(setAside, 600);
    EXPECT_THAT(Messages.Texts().front().toStdString(),
                testing::HasSubstr(QString("失われた検索の結果 %1 件は次の場所に移しました。\r\n%2")
                                       .arg(setAside)
                                       .arg(QDir::toNativeSeparators(aside))
                                       .toStdString()));
}

// Here the desktop has no tray (a resident close that hides is shown by the process test with one).
TEST_F(MainWindow, ResidentEndsOnCloseWhereNoTrayHoldsItAndTheTrayMenuEndsIt) {
    ASSERT_FALSE(TTaskTrayIcon::IsAreaAvailable());
    Start();
    ChooseMenuItem("mnuExit");
    EXPECT_TRUE(Ended);
    EXPECT_EQ(ReadSetting(Folders(), "INSTDIR"), Folders().Program + '/');

    Start();
    auto& tray = *Window().findChild<TTaskTrayIcon*>();
    EXPECT_TRUE(tray.IsAdded());
    Window().hide();
    emit tray.Clicked();
    EXPECT_TRUE(Window().isVisible());
    Find<QMenu>("TrayMenu").actions().last()->trigger();
    EXPECT_TRUE(Ended);
    EXPECT_FALSE(tray.IsAdded());
}

TEST_F(MainWindow, RemembersItsLayout) {
    ASSERT_TRUE(WriteSetting(Folders(), "STE", "0"));
    Start();
    EXPECT_EQ(Window().size(), QSize(800, 600));
    EXPECT_EQ(Window().minimumSize(), QSize(800, 481));
    Click("btnAreaMatchToggle");
    EXPECT_EQ(Window().height(), 689);
    EXPECT_EQ(Window().minimumHeight(), 570);
    Find<QAction>("オレンジ").trigger();
    Window().setGeometry(30, 40, 900, 700);
    ChooseMenuItem("mnuExit");
    ASSERT_TRUE(Ended);

    Start();
    EXPECT_EQ(Window().geometry(), QRect(30, 40, 900, 700));
    EXPECT_EQ(Find<QAbstractButton>("btnAreaMatchToggle").text(), "▲");
    EXPECT_EQ(Find<TNoticeLine>("InformationEdit").ColorName(), "オレンジ");
}

// Closing on a full disk tells what was not kept while the window is still there; at the end of the session the next
// start tells it.
TEST_F(MainWindow, AFailedSaveAtCloseIsToldBeforeTheWindowGoes) {
    ASSERT_TRUE(WriteSetting(Folders(), "STE", "0"));
    const QString told = "設定ファイルの書き込みでエラーが発生しました。\r\n\r\n" + Folders().InUserData("norvel.ini") +
                         "\r\nディスクの空きが足りません";
    for (const bool sessionEnds : {false, true}) {
        Start();
        TRefusingDisk disk(Folders().UserData, TRefusingDisk::TRefusal::Full);
        SKIP_UNLESS_REFUSING(disk);
        QList<bool> shownOverTheWindow;
        const TDialogDriver watcher([&](TNorvelMsgForm&) { shownOverTheWindow << Window().isVisible(); });
        sessionEnds ? Window().EndSession() : ChooseMenuItem("mnuExit");
        ASSERT_TRUE(Ended);
        if (sessionEnds) {
            EXPECT_TRUE(Messages.TakeTexts().isEmpty());
            // The note lies on the full disk itself, in the room that the start set aside for it, and is told once
            // the user has made room.
            ASSERT_TRUE(QFile::remove(Folders().InUserData(".filler")));
            Start();
            ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
            EXPECT_EQ(Messages.TakeTexts(),
                      QStringList{"前回の終了時に保存できなかったものがあります。\r\n\r\n" + told});
            Start();
            QCoreApplication::processEvents();
            EXPECT_TRUE(Messages.TakeTexts().isEmpty());
            disk.Remove();
        } else {
            EXPECT_EQ(Messages.TakeTexts(), QStringList{told});
            EXPECT_EQ(shownOverTheWindow, QList<bool>{true});
        }
    }
}

// On a disk that refuses every write the route finder starts with what it can read, and tells what it could not save.
// Where the data folder still lacks the copies of the shipped tables or the user's own tables, they cannot be made,
// and the start ends saying which file and why.
TEST_F(MainWindow, StartsOnARefusingDiskAndTellsWhatWasNotSaved) {
    const std::pair<TRefusingDisk::TRefusal, QString> refusals[] = {
        {TRefusingDisk::TRefusal::Full, "ディスクの空きが足りません"},
        {TRefusingDisk::TRefusal::ReadOnly, "書き込みが禁止されています"},
    };
    for (const auto& [refusal, cause] : refusals) {
        SCOPED_TRACE(cause.toStdString());
        Start();
        Quit();
        // A start that finds no station list files makes them anew.
        ASSERT_TRUE(QFile::remove(Folders().InUserData("_A.LST")));
        {
            TRefusingDisk disk(Folders().UserData, refusal);
            SKIP_UNLESS_REFUSING(disk);
            Start();
            ASSERT_FALSE(Ended);
            EXPECT_TRUE(Window().isVisible());
            EXPECT_FALSE(Context().Stations.Stations().Entries().isEmpty());
            ASSERT_TRUE(WaitUntil([&] { return !Messages.Texts().isEmpty(); }));
            EXPECT_EQ(Messages.TakeTexts(), QStringList{"駅リストファイルの書き込みでエラーが発生しました。\r\n\r\n" +
                                                        Folders().InUserData("_A.LST") + "\r\n" + cause});
            Quit();
            Messages.TakeTexts(); // the settings, which could not be saved at the close either
        }

        for (const bool shipped : {false, true}) {
            ASSERT_TRUE(QDir(Folders().UserData).removeRecursively() && QDir().mkpath(Folders().UserData));
            if (shipped) {
                ASSERT_TRUE(CopyAreaDataFiles(Folders()));
            }
            TRefusingDisk disk(Folders().UserData, refusal);
            Start();
            EXPECT_TRUE(Ended);
            const QString file = shipped ? UserTableSchemas().front().Name + kTableFileExtension : "D0000000.DAT";
            EXPECT_EQ(Messages.TakeTexts(), QStringList{"データベースの読み込みでエラーが発生しました。\r\n\r\n" +
                                                        Folders().InUserData(file) + "\r\n" + cause});
        }
    }
}

TEST_F(MainWindow, AreaMatchStripShowsTheServersPage) {
    const TLocalServer server(Sandbox);
    Start();
    Window().RequestAreaMatch("149", {}, {});
    ASSERT_TRUE(WaitUntil([&] { return Find<QTextBrowser>("wbrLeaveAreaMatch").toPlainText().contains("東京"); }));
    Quit();
    EXPECT_FALSE(QFile::exists(Folders().InUserData("AreaMatch.html")));
}

namespace {

/// A page of the surroundings as the server sends it, with its size in the header.
TStubReply AreaPage(const QString& body, int width, int height) {
    TStubReply reply = TStubReply::Text("<html><body>" + body + "</body></html>");
    reply.Headers = {"X-NORVEL-WIDTH: " + QByteArray::number(width), "X-NORVEL-HEIGHT: " + QByteArray::number(height)};
    return reply;
}

} // namespace

TEST_F(MainWindow, AreaMatchStripShowsOnlyTheLatestRequestsPage) {
    std::promise<void> release;
    std::atomic<bool> asked = false;
    THttpStub server;
    // The stub answers nothing else while it holds back the first page.
    const auto answerAtLast = qScopeGuard([&] {
        if (asked)
            release.set_value();
    });
    server.Handle("area_match.cgi", [&asked, answer = release.get_future().share()](const TStubRequest& request) {
        if (request.Param("lat") == "1") {
            asked = true;
            answer.wait();
            return AreaPage("古い駅", 600, 80);
        }
        return request.Param("lat") == "2" ? TStubReply::Stall() : AreaPage("新しい駅", 600, 80);
    });
    server.Install(Folders());
    Start();
    auto& view = Find<QTextBrowser>("wbrLeaveAreaMatch");
    Window().RequestAreaMatch("10900", "1", "1");
    ASSERT_TRUE(WaitUntil([&] { return asked.load(); }));
    // The first page comes only once the second has been asked for, and the second never comes.
    Window().RequestAreaMatch("10900", "2", "2");
    release.set_value();
    asked = false;
    ASSERT_TRUE(WaitUntil([&] { return server.Requests("area_match.cgi").size() == 2; }));
    EXPECT_FALSE(QTest::qWaitFor([&] { return view.toPlainText().contains("古い駅"); }, 1500));
    EXPECT_FALSE(QFile::exists(Folders().InUserData("AreaMatch.html")));

    Window().RequestAreaMatch("10900", "3", "3");
    ASSERT_TRUE(WaitUntil([&] { return view.toPlainText().contains("新しい駅"); }));

    // The page's links lead only to the web.
    for (const char* link : {"file:///etc/passwd", "/usr/bin/xterm", "https://example.invalid/shop"})
        emit Find<THtmlView>("wbrLeaveAreaMatch").LinkClicked(link);
    EXPECT_EQ(Opener.Opened, QStringList{"https://example.invalid/shop"});
}

TEST_F(MainWindow, AreaMatchPagesSizeTheStripWithinTheScreen) {
    THttpStub server;
    server.Handle("area_match.cgi", [](const TStubRequest& request) {
        const int size = request.Param("lat").toInt();
        return AreaPage("駅の周辺", size, size);
    });
    server.Install(Folders());
    Start();
    Click("btnAreaMatchToggle");
    auto& view = Find<QTextBrowser>("wbrLeaveAreaMatch");
    const int windowHeight = Window().height();
    ASSERT_EQ(view.height(), 90);

    // A page without a size is no page: the strip takes its height for none, and the window follows.
    Window().RequestAreaMatch("10900", "0", "1");
    ASSERT_TRUE(WaitUntil([&] { return view.height() == 88; }));
    EXPECT_EQ(Window().height(), windowHeight - 2);
    EXPECT_TRUE(view.toPlainText().isEmpty());

    // However large the server says the page is, the window can still stand on the screen.
    Window().RequestAreaMatch("10900", "50000", "1");
    ASSERT_TRUE(WaitUntil([&] { return view.toPlainText().contains("駅の周辺"); }));
    const QSize room = Window().screen()->availableSize();
    EXPECT_LE(Window().minimumWidth(), room.width());
    EXPECT_LE(Window().frameGeometry().height(), room.height());
    EXPECT_GT(view.height(), 90);
}

TEST_F(MainWindow, OpensPagesAndCompanions) {
    ASSERT_TRUE(WriteSettings(Folders(), {{"oem", "shop"}, {"Proxy", "1"}, {"Address", "127.0.0.1"}, {"Port", "1"}}));
    Sandbox.InstallRecorder(Folders().Program + "/linestatus");
    QFile::remove(Folders().Program + "/History");
    Start();
    Click("InformationEdit");
    Opener.Succeeds = false;
    ChooseMenuItem("mnuOnlineHelp");
    EXPECT_THAT(Opener.Opened, testing::ElementsAre("http://127.0.0.1:1/tarvo/cgi-bin/top-info.cgi?oem=shop&media=none",
                                                    "http://127.0.0.1:1/tarvo/cgi-bin/help.cgi?oem=shop&media=none"));
    ChooseMenuItem("mnuTransportationExpenses");
    EXPECT_EQ(Messages.Texts(), (QStringList{"ブラウザが起動できません", "交通費メモが起動できません。"}));
    EXPECT_EQ(Messages.Messages.value(1).Caption, "Norvelタルヴォ") << "a message box without a kind of its own";

    Click("bbtShowLinestatus");
    ASSERT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns("linestatus").isEmpty(); }));
    EXPECT_EQ(Sandbox.RecordedRuns("linestatus"), (QList<QStringList>{{"shop", "none"}}));
}

TEST_F(MainWindow, HandOverClosesOrdinaryDialogsButWaitsForPersistentOnes) {
    Start();
    QSignalSpy launches(Program.get(), &TRouteFinder::LaunchRequested);
    const auto handOver = [&](const char* text) { Program->HandleMessage({WM_COPYDATA, 0, 0, text}); };
    {
        const TDialogDriver driver([&](TfrmVersion&) { handOver("Param=a"); });
        ChooseMenuItem("mnuVersion");
    }
    ASSERT_TRUE(WaitUntil([&] { return launches.size() == 1; }));

    QDialog busy(&Window());
    busy.setProperty("busy", true);
    busy.open();
    handOver("Param=b");
    EXPECT_TRUE(busy.isVisible());
    QTest::qWait(50);
    EXPECT_EQ(launches.size(), 1);
    // The hand-over waited for the dialog, and comes once it has closed.
    busy.close();
    ASSERT_TRUE(WaitUntil([&] { return launches.size() == 2; }));
    EXPECT_TRUE(launches.last().first().value<TStartRequest>().ParamRequest);
    handOver("/missing.nto");
    ASSERT_TRUE(WaitUntil([&] { return launches.size() == 3; }));
    const auto last = launches.last().first().value<TStartRequest>();
    EXPECT_EQ(last.LaunchFilePath, "/missing.nto");
    EXPECT_FALSE(last.ParamRequest);
}

TEST_F(MainWindow, StartsTheDownloaderOnceADay) {
    ASSERT_TRUE(WriteSetting(Folders(), "AutoDLInterval", "0"));
    Sandbox.InstallRecorder(Folders().Program + "/datafetch");
    Start();
    Window().SearchEnded();
    ASSERT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns("datafetch").isEmpty(); }));
    Window().SearchEnded();
    Quit();
    EXPECT_EQ(Sandbox.RecordedRuns("datafetch").size(), 1);
    EXPECT_EQ(ReadSetting(Folders(), "AutoDLDate"), "20260610");
}

TEST_F(MainWindow, EveryButtonTellsWhatItDoes) {
    Start();
    for (const QAbstractButton* button : Window().findChildren<QAbstractButton*>()) {
        // The clear button inside a line edit is Qt's own.
        if (!button->isVisibleTo(&Window()) || button->inherits("QLineEditIconButton"))
            continue;
        const bool captioned = !button->text().isEmpty();
        EXPECT_TRUE(captioned || !button->accessibleName().isEmpty()) << button->objectName().toStdString();
        EXPECT_TRUE(captioned || !button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
}

// A place kept from a larger screen, and a window larger than this one, come onto the screen whole.
TEST_F(MainWindow, EveryWindowFitsTheScreenWithItsFrame) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(area.width(), 1000) << "a small screen";
    ASSERT_TRUE(WriteSettings(Folders(), {{"SplitterTop", "120"},
                                          {"Left", QString::number(area.right() - 300)},
                                          {"Top", QString::number(area.bottom() - 200)},
                                          {"Width", "1280"},
                                          {"Height", "900"}}));
    Start();
    // Its caption is on the screen, and it is no larger than the screen.
    const auto placed = [&](const QWidget& window) {
        return area.contains(window.frameGeometry().topLeft()) && window.width() <= area.width() &&
               window.height() <= area.height();
    };
    EXPECT_TRUE(WaitUntil([&] { return placed(Window()); }));

    bool fitted = false;
    int width = 0;
    const TDialogDriver editor([&](TfrmLandmark& form) {
        fitted = WaitUntil([&] { return area.contains(form.frameGeometry()); });
        width = form.width();
        // What does not fit is the map, which gives up room; the inputs keep theirs.
        for (const QWidget* input : form.findChildren<QLineEdit*>())
            EXPECT_GE(input->width(), input->minimumSizeHint().width()) << input->objectName().toStdString();
        form.reject();
    });
    const TDialogDriver list([&](TLmListForm& form) {
        form.findChild<QAbstractButton*>("btnLmAdd")->click();
        form.reject();
    });
    Click("bbtSettingLmList");
    EXPECT_EQ(editor.Count, 1);
    EXPECT_TRUE(fitted);
    EXPECT_LE(width, area.width());
}

} // namespace norvel
