#include "mainwindow/timetable/TimetablePage.h"
#include "controls/PrintTypeSelect.h"
#include "controls/html/HtmlView.h"
#include "controls/lists/ResultScrollList.h"
#include "foundation/calendar/Dates.h"
#include "mainwindow/shell/PageHost.h"
#include "results/timetable/BoardFile.h"
#include "stations/queries/UsageQueries.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"
#include "support/replies/SavedReplies.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QTabBar>
#include <QTextBlock>

#include <future>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TimetablePageTest : public TRouteFinderTest {
protected:
    TimetablePageTest() { InstallSampleData(Sandbox); }

    void Open() {
        Start();
        ChooseMenuItem("mnuTimeTable");
    }
    void OpenWithServer() {
        Server.emplace(Sandbox);
        Open();
    }
    TTimetablePage& Page() { return dynamic_cast<TTimetablePage&>(Window().Pages().ActivePage()); }
    /// Without a window manager the focus does not come back after a message.
    void Reactivate() {
        Window().activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return Window().isActiveWindow(); }));
    }
    void Search(const QString& station, const QString& line = {}) {
        Reactivate();
        Find<QLineEdit>("SStationEdit").setText(station);
        Page().FocusFirstInput();
        PressKey(Qt::Key_Return);
        auto& lines = Find<QListWidget>("SLineComboBox");
        lines.setCurrentItem(lines.findItems(line, Qt::MatchContains).value(0));
        PressKey(Qt::Key_Return);
        PressKey(Qt::Key_Return);
    }
    void Press(const QString& name) { Find<QAbstractButton>(name).click(); }
    bool Shows(const QString& text) { return Find<THtmlView>("wbrTimeTable").ShownText().contains(text); }
    TResultScrollList& Saved() { return Find<TResultScrollList>("scbTimeTableList"); }
    void CheckRevisions() {
        Press("btnTimeTable");
        ASSERT_TRUE(WaitUntil([&] { return Find("btnTimeTable").isEnabled(); }));
    }

    /// A station timetable without holiday service.
    static TStubReply NoHolidays() {
        return TStubReply::Text(SavedReplyLines("timetable_all")
                                    .join('\n')
                                    .replace("<weekPattern>0", "<weekPattern>平日")
                                    .replace("<weekPattern>1", "<weekPattern>土曜"));
    }

    std::optional<TLocalServer> Server;
    THttpStub Stub;
};

TEST_F(TimetablePageTest, SearchByKeysThenDayDirectionAndNotation) {
    Clock.Time = QDateTime(QDate(2026, 6, 13), QTime(1, 30)); // still Friday's service
    OpenWithServer();
    Search("東京", "山手線");
    EXPECT_TRUE(Shows("時刻表 平日"));
    EXPECT_TRUE(Find("wbrTimeTable").hasFocus());
    EXPECT_FALSE(Find("SSearchBitBtn").isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuPrint").isEnabled());

    Press("SHolidayRadio");
    auto& directions = Find<QComboBox>("SDirectionCmb");
    QTest::keyClick(&directions, Qt::Key_Down);
    EXPECT_TRUE(Shows(directions.itemText(1) + " 時刻表 休日"));
    EXPECT_EQ(ReadTickerFile(Folders(), kMainBoardFile).value().Direction, directions.itemText(1));
    Find<QTabBar>("SResultTabControl").setCurrentIndex(1);
    EXPECT_TRUE(Find<THtmlView>("wbrTimeTable").PagePath().endsWith("timetable_m_s.html"));

    Context().Online.SetOnline(false);
    Messages.Answers = {TModalResult::No};
    Press("SSaturdayRadio");
    EXPECT_TRUE(Find<QAbstractButton>("SHolidayRadio").isChecked());
    Click("bbtSWeather");
    EXPECT_EQ(Opener.Opened.size(), 1);
    EXPECT_EQ(Messages.Texts().size(), 1);
    EXPECT_EQ(Saved().RowCount(), 2);
}

TEST_F(TimetablePageTest, ThePrintPreviewIsNamedByTheTimetable) {
    OpenWithServer();
    Search("東京", "山手線");
    QStringList titles;
    const TDialogDriver paper([](TfrmPrintTypeSelect& form) { form.findChild<QPushButton*>("bbtA4")->click(); });
    const TDialogDriver previews([&](QPrintPreviewDialog& preview) {
        titles << preview.windowTitle();
        preview.reject();
    });
    Click("bbtSPrint");
    Find<QTabBar>("SResultTabControl").setCurrentIndex(1);
    Click("bbtSPrint");
    const QString heading = Find<THtmlView>("wbrTimeTable").ShownText().section('\n', 1, 1);
    ASSERT_TRUE(heading.endsWith("時刻表 平日")) << heading.toStdString();
    ASSERT_EQ(titles.size(), 2) << "the compact and the full timetable";
    for (const QString& title : titles)
        EXPECT_TRUE(title.endsWith(": " + heading)) << title.toStdString();
}

TEST_F(TimetablePageTest, ReportsOfTheLineAppearBesideItsTimetable) {
    OpenWithServer();
    Search("町田", "横浜線");
    ASSERT_TRUE(WaitUntil([&] { return Find("memJiko").isVisible(); }));
    EXPECT_EQ(Find<QPlainTextEdit>("memJiko").toPlainText().count(QString(24, '-')), 1);
    Click("btnSupportLink");
    EXPECT_TRUE(Opener.Opened.value(0).contains("linestatus_support.cgi?oem="));
    Search("東京", "山手線");
    EXPECT_FALSE(Find("memJiko").isVisible());
}

TEST_F(TimetablePageTest, AClickOnADeparturePresetsTheRouteSearch) {
    OpenWithServer();
    Search("東京", "中央線");
    auto& view = Find<THtmlView>("wbrTimeTable");
    QTextCursor minute = view.document()->find("45");
    minute.movePosition(QTextCursor::Left);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(minute).center() + QPoint(3, 0));
    EXPECT_THAT(Messages.Texts(),
                ElementsAre("乗り換え条件を 東京駅 04:45分発に設定します。\r\n（列車指定ではありません）"));
    EXPECT_EQ(Window().ActivePage(), TPageKind::Transfer);
    EXPECT_EQ(Find<QLineEdit>("TBoardEdit").text(), "東京");
    EXPECT_EQ(Find<QDateTimeEdit>("TTimePicker").time(), QTime(4, 45));
    EXPECT_TRUE(WaitUntil([&] { return Find("TLeaveEdit").hasFocus(); }));
}

TEST_F(TimetablePageTest, FailuresAndCancelsLeaveWhatIsShown) {
    Stub.Install(Folders());
    Stub.On("norikae.cgi", {TStubReply::Answer("2"), NoHolidays(), NoHolidays(), NoHolidays(), TStubReply::Stall()});
    Open();
    Search("東京");
    EXPECT_EQ(Messages.TakeTexts().size(), 1);
    Press("SHolidayRadio");
    EXPECT_FALSE(Find("bbtSPrint").isEnabled());

    PressKey(Qt::Key_F5);
    Press("SHolidayRadio");
    EXPECT_TRUE(Shows("休日の運行はありません"));
    EXPECT_FALSE(Find("bbtSPrint").isEnabled());
    Press("SSaturdayRadio");

    QTimer cancel;
    cancel.callOnTimeout([&] {
        if (Stub.Requests("norikae.cgi").size() == 5 && Find<QAbstractButton>("SSearchBitBtn").text() == "中断")
            Click("SSearchBitBtn");
    });
    cancel.start(10);
    Search("渋谷");
    EXPECT_EQ(Stub.Requests("norikae.cgi").size(), 5);
    EXPECT_TRUE(Shows("時刻表 土曜"));
    EXPECT_TRUE(Find<QAbstractButton>("SSaturdayRadio").isChecked());
    EXPECT_TRUE(Find("bbtSPrint").isEnabled());
    EXPECT_EQ(Page().ShownTimetableStation(), "149");
    EXPECT_THAT(Messages.Texts(), IsEmpty());

    Find<QLineEdit>("SStationEdit").setText("どこか");
    PressKey(Qt::Key_F5);
    EXPECT_THAT(Messages.Texts(), ElementsAre("駅名は候補リストから選択してください。"));
    EXPECT_EQ(Find<QListWidget>("SLineComboBox").count(), 0);
}

TEST_F(TimetablePageTest, SavedTimetablesReopenAndAreCheckedForRevisions) {
    OpenWithServer();
    Search("東京", "中央線");
    CheckRevisions();
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("時刻表の改正はありません"));

    const TDatabase database = Context().Stations.Database();
    TTimetableUse old = ListUsedTimetables(database).value().at(0).Use;
    old.Key = {"149", GetLineStationInfo(database, "149-0").LineCode, "2"};
    old.Date = "20090305";
    old.DayType = "1";
    old.TimeStamp = "20990101000000";
    RecordTimetableStationUse(database, old);
    Open();
    EXPECT_EQ(Saved().Rows().at(0).Lines.last(), "土曜 2009/03/05");
    CheckRevisions();
    EXPECT_FALSE(Saved().Rows()[0].BadgeBitmap.isNull());
    EXPECT_TRUE(Saved().Rows()[1].BadgeBitmap.isNull());
    CheckRevisions();
    EXPECT_THAT(Messages.TakeTexts(), IsEmpty());

    const QString direction = Saved().Rows()[0].Lines[2];
    Reactivate();
    Window().ShowSearchPage(TPageKind::Timetable, TSubPage::Selection);
    Saved().setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(Shows(direction + " 時刻表 土曜"));

    Server->Stop();
    CheckRevisions();
    ASSERT_EQ(Messages.Texts().size(), 1);
    EXPECT_TRUE(Messages.Texts()[0].startsWith("インターネットに通信できませんでした。"));
}

TEST_F(TimetablePageTest, ASearchAbandonsTheRevisionCheck) {
    Stub.Install(Folders());
    Stub.Handle("norikae.cgi", [](const TStubRequest& request) {
        return request.Param("api") == "TimeTable" ? TStubReply::Stall() : NoHolidays();
    });
    Open();
    Search("東京");
    Press("btnTimeTable");
    EXPECT_FALSE(Find("btnTimeTable").isEnabled());
    Search("渋谷");
    EXPECT_TRUE(Find("btnTimeTable").isEnabled());
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(TimetablePageTest, AStoredSearchReplaysWithoutTheServer) {
    struct TRecorder : TSearchRecorder {
        TPendingRecord Record(const THashString& params, const TTrainDoc&, const TSearchOptions&) override {
            Files = {params.Get("history_file_name"), params.Get("history_file_name2")};
            return {};
        }
        TReplayFiles Files;
    } recorder;
    OpenWithServer();
    Context().Runner.SetRecorder(&recorder);
    Search("東京", "中央線");
    const TReplayFiles files = recorder.Files;
    Search("渋谷");
    Server->Stop();
    Context().Online.SetOnline(false);

    EXPECT_TRUE(Page().Replay({{"149-2", "1"}, TDayKind::Holiday}, files).Succeeded());
    EXPECT_TRUE(Shows("東京駅 中央線") && Shows("時刻表 休日"));
    EXPECT_EQ(Find<QListWidget>("SLineComboBox").currentItem()->text(), "中央線");

    const TStoredTimetableSearch unlisted{{"9-9", "1"}, TDayKind::Weekday, {"9", "旧駅"}, {"99", "旧線"}, "旧方面"};
    EXPECT_TRUE(Page().Replay(unlisted, files).Succeeded());
    EXPECT_EQ(Find<QLineEdit>("SStationEdit").text() + Find<QComboBox>("SDirectionCmb").currentText(), "旧駅旧方面");
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(TimetablePageTest, TheDayRadiosNameTheShownDayWhateverTheSearchsEnd) {
    Stub.Install(Folders());
    const TStubReply noTrains = TStubReply::Text(
        SavedReplyLines("timetable_all").join('\n').replace("<trainDoc status=\"0\">", "<trainDoc status=\"7\">"));
    Stub.On("norikae.cgi", {NoHolidays(), NoHolidays(), noTrains});
    Open();
    Search("東京");
    Press("SSaturdayRadio");
    ASSERT_TRUE(Shows("時刻表 土曜"));

    QStringList whileTold;
    TDialogDriver look([&](TNorvelMsgForm&) {
        for (const char* radio : {"SWeekdayRadio", "SSaturdayRadio", "SHolidayRadio"})
            if (Find<QAbstractButton>(radio).isChecked())
                whileTold << radio;
    });
    Search("渋谷");
    EXPECT_THAT(Messages.Texts(), ElementsAre("運行する列車はありません。"));
    EXPECT_THAT(whileTold, ElementsAre("SSaturdayRadio"));
    EXPECT_TRUE(Shows("時刻表 土曜"));
    EXPECT_TRUE(Find<QAbstractButton>("SSaturdayRadio").isChecked());
    EXPECT_TRUE(Find("bbtSPrint").isEnabled()) << "the timetable on the screen stays usable";
}

TEST_F(TimetablePageTest, TheDayOfAnEmptyPageFollowsACalendarThatArrivesLater) {
    Clock.Time = QDateTime(QDate(2026, 7, 20), QTime(10, 0)); // a Monday and a public holiday
    Stub.Install(Folders());
    Stub.On("time.cgi", TStubReply::Time("20260720", "100000"));
    std::promise<void> released;
    Stub.Handle("calendar.cgi", [later = released.get_future().share()](const TStubRequest&) {
        later.wait();
        return TStubReply::Answer("0", "/DATA\nFORMAT\tD76HC\nYEAR\t2026\nMONTH\t7\n20\t2\t0\t1\t海の日\n/EOD\n");
    });
    Open();
    for (const char* radio : {"SWeekdayRadio", "BWeekdayRadioButton"})
        EXPECT_TRUE(Find<QAbstractButton>(radio).isChecked()) << radio << ": no calendar yet";
    released.set_value();
    ASSERT_TRUE(WaitUntil([&] { return Context().Calendar.Get().GetDayKind(Clock.Today()) == TDayKind::Holiday; }));
    for (const char* radio : {"SHolidayRadio", "BHolidayRadioButton"})
        EXPECT_TRUE(Find<QAbstractButton>(radio).isChecked()) << radio;
}

TEST_F(TimetablePageTest, TheDayOfAnEmptyPageIsThatOfTheDateInput) {
    // The computer's clock says Wednesday; the server, and so the date input, a Saturday.
    Stub.Install(Folders());
    Stub.On("time.cgi", TStubReply::Time("20260613", "100000"));
    Open();
    ASSERT_EQ(Find<QDateTimeEdit>("TDatePicker").date(), QDate(2026, 6, 13));
    for (const char* radio : {"SSaturdayRadio", "BSaturdayRadioButton"})
        EXPECT_TRUE(Find<QAbstractButton>(radio).isChecked()) << radio;
}

} // namespace
} // namespace norvel
