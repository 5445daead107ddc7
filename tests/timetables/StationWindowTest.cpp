#include "controls/html/HtmlView.h"
#include "foundation/startup/Companions.h"
#include "platform/ProgramMessages.h"
#include "results/timetable/BoardFile.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/replies/SavedReplies.h"
#include "timetables/ui/station/NorikaeJikokuForm.h"

#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTabBar>

namespace norvel {
namespace {

using testing::ElementsAre;

const TFolders& Installed(const TSandbox& sandbox) {
    sandbox.InstallSuite();
    InstallSampleData(sandbox);
    return sandbox.Folders();
}

class StationWindowTest : public testing::Test {
protected:
    StationWindowTest() {
        Session.SetCurrentDate(TLocalServer::kUsualDate);
        Stations.StartStationLoader();
        Stations.WaitForLoaders();
        QObject::connect(&Runner, &TRequestRunner::BusyChanged, [this](bool busy) { Runs += busy; });
    }
    template <class T = QAbstractButton>
    T* Find(const QString& name) {
        return Form.findChild<T*>(name);
    }
    QString PageText() { return Find<THtmlView>("wbrNJTimeTable")->ShownText(); }
    void NextDirection() { QTest::keyClick(Find<QComboBox>("NJDirectionComboBox"), Qt::Key_Down); }

    TSandbox Sandbox;
    TSettingsStore Settings{Installed(Sandbox)};
    TLocalServer Server{Sandbox};
    TServerSession Session{Sandbox.Folders(), {}, TEndpoints(Server.Origin()), {.RetryPause = {}}};
    TStationData Stations{Sandbox.Folders().UserData};
    TRequestRunner Runner{Session};
    TOnlineMode Online;
    TMessageRecorder Messages;
    TNorikaeJikokuForm Form{{Settings, Stations, Runner, Online}};
    int Runs = 0;
};

TEST_F(StationWindowTest, OnlyAnotherDirectionAsksTheServerAgain) {
    ASSERT_TRUE(Form.OpenForStation({"149-0", "土曜", "1", "0"}));
    EXPECT_TRUE(Find<QLabel>("NJHeaderLabel")->text().startsWith("東京駅 "));
    EXPECT_TRUE(PageText().contains("時刻表 土曜"));
    Find("NJHolidayRadio")->click();
    EXPECT_TRUE(PageText().contains("時刻表 休日"));
    Find<QTabBar>("NJResultTabControl")->setCurrentIndex(1);
    EXPECT_EQ(Settings.Get().Notation, 1);
    EXPECT_TRUE(Find<THtmlView>("wbrNJTimeTable")->PagePath().endsWith("timetable_w_s.html"));
    EXPECT_FALSE(Find<THtmlView>("wbrNJResultNote")->isVisible());
    EXPECT_EQ(Runs, 1);

    Online.SetOnline(false);
    Find("NJWeekdayRadio")->click();
    NextDirection();
    EXPECT_TRUE(Find("NJHolidayRadio")->isChecked());
    EXPECT_EQ(Find<QComboBox>("NJDirectionComboBox")->currentIndex(), 0);

    Online.SetOnline(true);
    NextDirection();
    EXPECT_EQ(Runs, 2);
    EXPECT_EQ(ReadTickerFile(Sandbox.Folders(), kWindowBoardFile).value().Direction,
              Find<QComboBox>("NJDirectionComboBox")->itemText(1));

    const TDialogDriver previews([](QPrintPreviewDialog& preview) { preview.reject(); });
    Find("NJResultPrintSBtn")->click();
    EXPECT_EQ(previews.Count, 1);
}

TEST_F(StationWindowTest, ACancelKeepsTheTimetableAndAFailureOffersRetry) {
    ASSERT_TRUE(Form.OpenForStation({"149-0", "?", "1", "0"}));
    const QString shown = PageText();
    QTimer::singleShot(0, &Runner, &TRequestRunner::CancelSearch);
    NextDirection();
    EXPECT_EQ(PageText(), shown);
    EXPECT_EQ(Find<QComboBox>("NJDirectionComboBox")->currentIndex(), 0);
    Find("NJSaturdayRadio")->click();
    EXPECT_TRUE(PageText().contains("時刻表 土曜"));

    QTimer::singleShot(0, Find("CloseButton"), &QAbstractButton::click);
    EXPECT_FALSE(Form.OpenForStation({"149-0", "平日", "1", "0"}));
    EXPECT_THAT(Messages.Texts(), testing::IsEmpty());

    Server.Stop();
    Messages.Answers = {TModalResult::Retry};
    EXPECT_FALSE(Form.OpenForStation({"149-0", "平日", "1", "0"}));
    EXPECT_EQ(Messages.Texts().size(), 2);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(StationWindowTest, TheWindowOpensBesideItsOwnerWhollyOnTheScreen) {
    QWidget owner;
    TNorikaeJikokuForm form{{Settings, Stations, Runner, Online}, &owner};
    const QRect area = owner.screen()->availableGeometry();
    const struct {
        const char* Case;
        QRect Owner;
        bool Beside; ///< whether the window has room to the owner's right
    } placements[] = {
        {"a narrow owner at the bottom left", {area.left(), area.bottom() - 299, 120, 300}, true},
        {"an owner that fills the screen", area, false},
    };
    for (const auto& each : placements) {
        SCOPED_TRACE(each.Case);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 60'000));
        // Its frame, with what the desktop draws around it, is the given one.
        const QRect outer = owner.frameGeometry();
        const QRect inner = owner.geometry();
        owner.setGeometry(each.Owner.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                              inner.right() - outer.right(), inner.bottom() - outer.bottom()));
        ASSERT_EQ(owner.frameGeometry(), each.Owner);
        ASSERT_TRUE(form.OpenForStation({"149-0", "土曜", "1", "0"}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 60'000));
        const QRect frame = form.frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.left() << ',' << frame.top() << ' ' << frame.right() << ',' << frame.bottom();
        EXPECT_EQ(frame.left() > owner.frameGeometry().right(), each.Beside);
        EXPECT_EQ(form.size(), QSize(640, 550));
        form.close();
    }
}

TEST(StationWindow, ADayThatTheReplyCannotShowIsToldAndTheWindowStays) {
    TSandbox sandbox;
    TSettingsStore settings{Installed(sandbox)};
    THttpStub stub;
    const std::unique_ptr<TServerSession> session = stub.MakeSession(sandbox.Folders());
    TStationData stations{sandbox.Folders().UserData};
    TRequestRunner runner{*session};
    TOnlineMode online;
    TMessageRecorder messages;
    TNorikaeJikokuForm form{{settings, stations, runner, online}};
    // The Saturday timetable lacks its station.
    QString reply = SavedReplyLines("timetable_all").join('\n');
    const QString station = "<station code=\"2186\"><stationName>桜木町</stationName></station>";
    reply.remove(reply.lastIndexOf(station), station.size());
    stub.On("norikae.cgi", TStubReply::Text(reply));
    ASSERT_TRUE(form.OpenForStation({"2186-0", "平日", "1", "0"}));
    const QString shown = form.findChild<THtmlView*>("wbrNJTimeTable")->ShownText();
    ASSERT_TRUE(shown.contains("時刻表 平日"));

    form.findChild<QAbstractButton*>("NJSaturdayRadio")->click();
    EXPECT_THAT(messages.TakeTexts(), ElementsAre("結果が取得できませんでした。"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.findChild<THtmlView*>("wbrNJTimeTable")->ShownText(), shown);
    EXPECT_TRUE(form.findChild<QAbstractButton*>("NJWeekdayRadio")->isChecked());
    EXPECT_TRUE(form.findChild<QAbstractButton*>("NJResultPrintSBtn")->isEnabled());
}

TEST_F(StationWindowTest, OnlyDepartureLinksAreFollowed) {
    ASSERT_TRUE(Form.OpenForStation({"149-0", "平日", "1", "0"}));
    QSignalSpy chosen(&Form, &TNorikaeJikokuForm::DepartureChosen);
    for (const char* address : {"http://evil.example/timetable_w_r.html", "http://timetable.invalid/08_05x",
                                "http://evil.example/http://timetable.invalid/08_05", "http://timetable.invalid/08_05"})
        emit Find<THtmlView>("wbrNJTimeTable")->LinkClicked(address);
    EXPECT_THAT(Messages.Texts(),
                ElementsAre("乗り換え条件を 東京駅 08:05分発に設定します。\r\n（列車指定ではありません）"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], (QVariantList{"149", QTime(8, 5)}));
}

TEST_F(StationWindowTest, TheTickerIsStartedWithoutThePasswordOrSentTheBoard) {
    ASSERT_TRUE(Form.OpenForStation({"149-0", "休日", "2", "0"}));
    const QString ticker = Sandbox.Folders().InProgram("tickboard");
    QFile::remove(ticker);
    Find("NJResultTickerSBtn")->click();
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("電光掲示板が起動できません。"));

    Sandbox.InstallRecorder(ticker);
    Session.SetProxy({true, "proxy", "8080", "user", "secret"});
    Find("NJResultTickerSBtn")->click();
    ASSERT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns("tickboard").isEmpty(); }));
    EXPECT_THAT(Sandbox.RecordedRuns("tickboard")[0], ElementsAre("tickr2.txt", "149-0", "2", "2", "proxy", "8080"));

    QThread thread;
    std::atomic<qint64> number = 0;
    auto* listener = new TMessageListener(kTickboardProgram.Channel);
    QObject::connect(listener, &TMessageListener::Received, [&](const TProgramMessage& sent) { number = sent.WParam; });
    QObject::connect(&thread, &QThread::finished, listener, &QObject::deleteLater);
    listener->moveToThread(&thread);
    thread.start();
    Find("NJResultTickerSBtn")->click();
    EXPECT_TRUE(WaitUntil([&] { return number == 2014900022; }));
    thread.quit();
    thread.wait();
}

} // namespace
} // namespace norvel
