#include "OutputsTest.h"
#include "results/ui/share/MailForm.h"
#include "results/ui/share/OutlookSaveForm.h"
#include "results/ui/share/QRCodeForm.h"
#include "stations/queries/LinkQueries.h"

#include <QClipboard>
#include <QDateEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QUrlQuery>

#include <cerrno>

namespace norvel {
namespace {

using testing::ElementsAre;

constexpr char kReadAppointment[] = R"(
import icalendar, sys
data = open(sys.argv[1], 'rb').read()
assert all(len(line.decode().encode()) <= 75 for line in data.split(b'\r\n'))
event, = icalendar.Calendar.from_ical(data).walk('VEVENT')
alarms = [int(alarm.decoded('TRIGGER').total_seconds()) for alarm in event.walk('VALARM')]
sys.stdout.reconfigure(encoding='utf-8')
print(event['SUMMARY'], event['LOCATION'], event.decoded('DTSTART'), event.decoded('DTEND'), event['PRIORITY'],
      alarms, event['DESCRIPTION'], sep='\n', end='')
)";

TEST_F(OutputsTest, TheQRCodeHoldsTheMobileAddress) {
    ShowRoute();
    Context().Session.SetCurrentDate("20250101"); // the server refuses this date once
    Click("bbtTQRCode");
    const QStringList guide = Find<QTextEdit>("memGuide").toPlainText().split('\n');
    const QString url = guide.filter("id=").value(0);
    EXPECT_TRUE(
        url.startsWith(GetLinkUrl(Context().Stations.Database(), Context().Session.Endpoints(), "NORIKAEDX") + "id="));
    EXPECT_THAT(guide, testing::IsSupersetOf({"　9:05発 東京", "　9:30着 横浜", "[乗換結果ダイジェスト]", "■東京"}));
    ASSERT_TRUE(Find("imgQRCode").grab().save(Sandbox.Path("code.png")));
    EXPECT_EQ(OutputOf("zbarimg", {"--raw", "-q", Sandbox.Path("code.png")}), url + '\n');
    EXPECT_FALSE(QFile::exists(Folders().InProgram("QRimage.txt")));

    EXPECT_FALSE(Find<TfrmNorvelQRCode>("frmNorvelQRCode").ShowQRCode(QString(200, 'x')));
    EXPECT_TRUE(Find<QLabel>("imgQRCode").pixmap().isNull());
    Click("btnClose");
    EXPECT_FALSE(QFile::exists(Folders().InProgram("QRimage.bmp")));
}

TEST_F(OutputsTest, MailGoesToTheMailProgramOrElseIntoAWindow) {
    ShowRoute();
    SetDesktopHandlers(true);
    Click("bbtTMail");
    ASSERT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns("xdg-email").isEmpty(); }));
    const QUrl mail(Sandbox.RecordedRuns("xdg-email")[0].value(0));
    EXPECT_EQ(mail.path(), "please-input-mail-address");
    EXPECT_TRUE(
        QUrlQuery(mail).queryItemValue("body", QUrl::FullyDecoded).startsWith("　9:05発 東京\r\n　9:30着 横浜"));
    EXPECT_FALSE(Find("MailForm").isVisible());

    SetDesktopHandlers(false);
    Click("bbtTMail");
    ASSERT_TRUE(Find("MailForm").isVisible());
    Click("ClipBoardButton");
    EXPECT_TRUE(QApplication::clipboard()->text().contains("日まで有効"));
    Click("CloseButton");

    Server->Stop();
    Messages.Answers = {TModalResult::Retry, TModalResult::Abort};
    Click("bbtTMail");
    const QString question = "ケータイURLを取得できませんでした。\r\n再試行しますか？\r\n";
    EXPECT_THAT(Messages.Texts(), ElementsAre(question, question));
    EXPECT_FALSE(Find("MailForm").isVisible());
    EXPECT_TRUE(Find("bbtTMail").isEnabled());
}

// To reach 横浜 by 0:20 one leaves 東京 in the evening before. The heading gives the times alone; the digest dates the
// start and the day after it, as the route's text does.
TEST_F(OutputsTest, TheMailDatesAStartOnTheDayBefore) {
    StartWithServer();
    QTest::mouseClick(&Find("TArrivalRadioButton"), Qt::LeftButton, {}, {8, 8});
    Find<QDateEdit>("TDatePicker").setDate(QDate(2025, 6, 12));
    Find<QTimeEdit>("TTimePicker").setTime({0, 20});
    Search("東京", "横浜");
    ASSERT_TRUE(Session().HasResult());
    SetDesktopHandlers(false);
    Click("bbtTMail");
    ASSERT_TRUE(Find("MailForm").isVisible());
    const QStringList text = Find<QTextEdit>("TextMemo").toPlainText().split('\n');
    EXPECT_THAT(text.mid(0, 2), ElementsAre("　23:50発 東京", "　0:15着 横浜"));
    const qsizetype digest = text.indexOf("[乗換結果ダイジェスト]");
    ASSERT_GE(digest, 0);
    EXPECT_THAT(text.mid(digest + 1, 5),
                ElementsAre("■東京", "｜23:50発(6月11日)", "｜東海道線小田原行25分", "｜0:15着(6月12日)", "■横浜"));
}

/// The whole text is read by scrolling down alone, and it holds the route's address as it was given.
void ExpectReadWithoutScrollingSideways(QTextEdit& memo, const QString& address = {}) {
    QApplication::processEvents();
    EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(memo.document()->size().width(), memo.viewport()->width());
    const QString text = memo.toPlainText();
    EXPECT_TRUE(address.isEmpty() ? text.contains("route.cgi?id=") : text.contains(address)) << text.toStdString();
}

TEST_F(OutputsTest, TheRoutesAddressIsReadWithoutScrollingSideways) {
    ShowRoute();
    SetDesktopHandlers(false);
    const QStringList longText = {"　9:05発 東京",
                                  "http://127.0.0.1:8740/tarvo/cgi-bin/route.cgi?id=" + QString(120, 'x')};

    Click("bbtTQRCode");
    auto& guide = Find<QTextEdit>("memGuide");
    ExpectReadWithoutScrollingSideways(guide);
    Find<TfrmNorvelQRCode>("frmNorvelQRCode").SetGuide(longText);
    ExpectReadWithoutScrollingSideways(guide, longText[1]);

    Click("bbtTMail");
    auto& mail = Find<TMailForm>("MailForm");
    ASSERT_TRUE(mail.isVisible());
    ExpectReadWithoutScrollingSideways(Find<QTextEdit>("TextMemo"));
    mail.ShowText(longText);
    ExpectReadWithoutScrollingSideways(Find<QTextEdit>("TextMemo"), longText[1]);
    Click("ClipBoardButton");
    EXPECT_EQ(QApplication::clipboard()->text(), longText.join('\n'));
}

TEST_F(OutputsTest, TheAppointmentIsACalendarFile) {
    ShowRoute();
    SetDesktopHandlers(true);
    std::function<void()> edit;
    const TDialogDriver driver([&](TOutlookSaveForm&) {
        edit();
        Click("btnSave");
    });
    const auto saved = [&] {
        ChooseMenuItem("mnuOutlook");
        return OutputOf("/usr/bin/python3", {"-c", kReadAppointment, Opener.Opened.last()}).split('\n');
    };

    edit = [&] {
        Click("rdoYesAlarm");
        Click("rdoPriorityHigh");
        Find<QAbstractSpinBox>("edtMinutes").findChild<QLineEdit*>()->clear();
    };
    const QStringList event = saved();
    EXPECT_THAT(event.mid(0, 7),
                ElementsAre("Norvelタルヴォ経路検索結果：", "発駅：東京 着駅：横浜 ", "2025-06-11 09:05:00",
                            "2025-06-11 09:30:00", "1", "[-60]", "Norvel　経路検索結果"));
    EXPECT_EQ(event.mid(6).join('\n'), Find<QTextEdit>("memBody").toPlainText());
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("経路検索結果を06月11日の予定に追加しました。"));

    edit = [&] {
        Find<QAbstractButton>("chkAllDay").click();
        Click("rdoNoAlarm");
        Click("btnBodyClear");
        Find<QLineEdit>("edtsub").setText("a,b;c");
        Click("bbtStationlistTo");
        auto& list = Find<QListWidget>("lbxStationlist");
        list.setCurrentItem(list.findItems("東京", Qt::MatchExactly).value(0));
        QTest::keyClick(&list, Qt::Key_Return);
    };
    EXPECT_THAT(saved(), ElementsAre("a,b;c", "発駅：東京 着駅：東京 ", "2025-06-11", "2025-06-12", "1", "[]", ""));
}

TEST_F(OutputsTest, AnAppointmentThatIsNotSavedKeepsItsFormOpen) {
    ShowRoute();
    const TDialogDriver driver([&](TOutlookSaveForm& form) {
        SetDesktopHandlers(false);
        Click("btnSave");
        SetDesktopHandlers(true);
        EXPECT_TRUE(WriteFileBytes(Folders().InUserData("Calendar"), "in the way"));
        Click("btnSave");
        QFile::remove(Folders().InUserData("Calendar"));
        Opener.Succeeds = false;
        Click("btnSave");
        Opener.Succeeds = true;
        Find<QDateEdit>("datEnd").setDate({2025, 6, 10});
        Click("btnSave");
        EXPECT_TRUE(form.isVisible());
        Click("btnclose");
    });
    ChooseMenuItem("mnuOutlook");
    const QString notWritten = "予定表書き込み処理でエラーが発生しました。";
    EXPECT_THAT(Messages.Texts(),
                ElementsAre("Outlookがインストールされておりません。",
                            "予定表への接続に失敗しました。\r\n\r\n" + Folders().InUserData("Calendar") + "\r\n" +
                                WriteFailureCause(ENOTDIR),
                            notWritten, notWritten));
}

} // namespace
} // namespace norvel
