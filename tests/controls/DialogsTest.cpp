#include "support/controls/Dialogs.h"

#include "controls/Guard.h"
#include "controls/KeyboardReturn.h"
#include "controls/PrintTypeSelect.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsStore.h"
#include "support/xdisplay/XDisplay.h"

#include <QClipboard>
#include <QDialog>
#include <QFontInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

namespace norvel {
namespace {

using enum TModalResult;
using testing::ElementsAre;

TEST(MessageDialog, EnterAndEscapeFindTheirButtons) {
    const struct {
        TMsgButtons Buttons;
        Qt::Key Key;
        TModalResult Result;
    } cases[] = {
        {kMbOK | kMbCancel, Qt::Key_Return, OK},
        {kMbOK | kMbCancel, Qt::Key_Escape, Cancel},
        {kMbYes | kMbNo, Qt::Key_Return, Yes},
        {kMbYes | kMbNo, Qt::Key_Escape, No},
        {kMbOK, Qt::Key_Escape, OK},
        {kMbAbort | kMbRetry, Qt::Key_Return, Retry},
        {kMbAbort | kMbRetry, Qt::Key_Escape, Cancel}, // Esc does nothing here, so the window is closed
    };
    for (const auto& c : cases) {
        TDialogDriver user([&](TNorvelMsgForm& form) {
            QTest::keyClick(form.focusWidget(), c.Key);
            if (form.isVisible())
                form.close();
        });
        EXPECT_EQ(ShowMessageDlg("本文", TMsgType::Confirmation, c.Buttons), c.Result)
            << c.Buttons.toInt() << ' ' << c.Key;
    }
}

TEST(MessageDialog, CopiesItselfAsText) {
    TNorvelMsgForm form("<b>削除</b>しますか", TMsgType::Confirmation, kMbNo | kMbYes, UiFont());
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QString("%1確認\r\n%1<b>削除</b>しますか\r\n%1はい(Y)   いいえ(N)   \r\n%1").arg(QString(27, '-') + "\r\n"));
}

TEST(MessageDialog, CopiesEveryLineBreakAsCrLf) {
    for (const char* text : {"一行目\n二行目\n\n三行目", "一行目\r\n二行目\r\n\r\n三行目"}) {
        TNorvelMsgForm form(text, TMsgType::Information, kMbOK, UiFont());
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().section(QString(27, '-') + "\r\n", 2, 2),
                  "一行目\r\n二行目\r\n\r\n三行目\r\n");
    }
}

TEST(MessageDialog, AHugeTextWithoutBlanksStaysOnTheScreen) {
    TNorvelMsgForm form(QString(20'000, 'x'), TMsgType::Error, kMbOK, UiFont());
    form.show();
    EXPECT_LE(form.findChild<QWidget*>("Message")->width(), form.screen()->size().width() / 2 + 1);
    EXPECT_LE(form.height(), form.screen()->size().height());
}

TEST(MessageDialog, EveryKindOfLineEndBreaksOnce) {
    const auto height = [](const QString& text) {
        return TNorvelMsgForm(text, TMsgType::Information, kMbOK, UiFont()).findChild<QWidget*>("Message")->height();
    };
    const int twoLines = height("一\n二");
    EXPECT_GT(twoLines, height("一二"));
    EXPECT_EQ(height("一\r二"), twoLines);
    EXPECT_EQ(height("一\r\n二"), twoLines);
}

TEST(MessageDialog, VariantsChangeCaptionsAndPersistence) {
    QStringList seen;
    TDialogDriver user([&](TNorvelMsgForm& form) {
        seen.append(form.windowTitle() + (form.Persistent ? "!" : " ") + form.DefaultButton()->text());
        form.DefaultButton()->click();
    });
    ShowCautionDlg("a", TMsgType::Warning);
    ShowClosableMessageDlg("a", TMsgType::Warning);
    ShowPersistentMessageDlg("a", TMsgType::Error);
    EXPECT_EQ(ShowExpenseMemoDlg("a", TMsgType::Information), OK);
    EXPECT_THAT(seen, ElementsAre("ご注意 OK", "警告 OK", "エラー!OK", "情報 交通費メモ起動"));
}

TEST(ServerError, EachFailureGetsItsMessage) {
    TMessageRecorder user({Retry});
    EXPECT_EQ(ShowServerError("中止", true), None);
    EXPECT_EQ(ShowServerError("通信エラー(503)", true), Retry);
    EXPECT_EQ(ShowServerError("通信エラー"), OK);
    EXPECT_EQ(ShowServerError("OVERACCESS", true), OK);
    EXPECT_EQ(ShowServerError("データエラー", true), OK);
    ASSERT_EQ(user.Messages.size(), 4);
    EXPECT_TRUE(user.Messages[0].Text.startsWith("インターネットに通信できませんでした。"));
    EXPECT_EQ(user.Messages[0].Buttons, kMbAbort | kMbRetry);
    EXPECT_EQ(user.Messages[2].Caption, "お知らせ");
    EXPECT_EQ(user.Messages[3].Text, "データエラー");
}

TEST(Guard, ShowsAHandlersFailureButNotACancel) {
    TMessageRecorder user;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, Guarded([] { throw TError("データベースエラー"); }));
    button.click();
    EXPECT_FALSE(RunGuarded([] { throw TError("中止"); }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_THAT(user.Texts(), ElementsAre("データベースエラー"));
}

TEST(PrintType, RemembersOnlyAChosenA4Size) {
    const TSandbox sandbox;
    TSettingsStore settings(sandbox.Folders());
    settings.Update([](TSettings& s) { s.A4PrintSize = 7; });
    const auto ask = [&](TTimetableKind kind, int radio, const char* button) {
        TDialogDriver user([&](TfrmPrintTypeSelect& form) {
            if (radio >= 0)
                form.findChildren<QRadioButton*>()[radio]->click();
            QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
            if (form.isVisible())
                QTest::keyClick(&form, Qt::Key_Escape);
        });
        return AskPrintType(kind, settings);
    };
    EXPECT_EQ(ask(TTimetableKind::Bus, -1, "bbtA4"), TPrintType::A4Medium);
    EXPECT_EQ(ask(TTimetableKind::Bus, 2, "bbtA4"), TPrintType::A4Small);
    EXPECT_EQ(ask(TTimetableKind::Bus, 0, "bbtPocket"), TPrintType::Pocket);
    EXPECT_EQ(ask(TTimetableKind::Bus, 0, "btnCan"), std::nullopt);
    EXPECT_EQ(ask(TTimetableKind::Air, -1, "bbtPocket"), std::nullopt);
    EXPECT_EQ(ask(TTimetableKind::Air, -1, "bbtA4"), TPrintType::A4Small);
    EXPECT_EQ(settings.Get().A4PrintSize, 3);
}

TEST(KeyboardReturn, AClosingWindowGivesTheKeyboardBackToTheWindowBelow) {
    // Without a window manager nobody else does: the keyboard would stay with no window, and no shortcut works.
    ReturnKeyboardOnClose();
    QWidget main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &main; }));
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "a dialog of the window" : "a window of its own");
        QDialog other(owned ? &main : nullptr);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &other; }));
        QTest::keyClick(&other, Qt::Key_Escape);
        ASSERT_FALSE(other.isVisible());
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &main; }));
    }
}

// Under a window manager that frames windows, a dialog or window stands where it asks to be, and opened again where it
// was, as often as it opens. The test runs itself again on an X display with openbox, and with a slow window manager
// that reports a window where it stood on its way into the frame, at the screen's corner, and moves it to the place
// asked only a while later.
TEST(DialogPlaces, ADialogOpenedAgainStandsWhereItWas) {
    if (QGuiApplication::platformName() != "xcb") {
        for (const bool slow : {false, true}) {
            SCOPED_TRACE(slow ? "a slow window manager" : "openbox");
            TXDisplay display;
            slow ? display.StartSlowWindowManager() : display.StartWindowManager();
            QProcessEnvironment environment = display.Environment();
            environment.insert("NORVEL_TEST_PLATFORM", "xcb");
            QProcess onDisplay;
            onDisplay.setProcessEnvironment(environment);
            onDisplay.setProcessChannelMode(QProcess::ForwardedChannels);
            onDisplay.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=DialogPlaces.ADialogOpenedAgainStandsWhereItWas"});
            ASSERT_TRUE(onDisplay.waitForFinished(300'000));
            EXPECT_EQ(onDisplay.exitCode(), 0);
        }
        return;
    }
    // With the theme, as in the programs: without it the dialog showed no shift even where nothing kept its place.
    const TSandbox sandbox;
    ApplyTheme(sandbox.Folders());
    QWidget main;
    main.resize(800, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 60'000));
    // A dialog that centres itself over its owner, and a window of its own that the program places, as it places the
    // main window, the memo and the ticker.
    QDialog dialog(&main);
    dialog.resize(320, 150);
    QWidget own;
    own.setGeometry(QRect(700, 400, 300, 200));
    TXWindowProbe display;
    for (QWidget* window : {static_cast<QWidget*>(&dialog), &own}) {
        SCOPED_TRACE(window == &dialog ? "dialog" : "window");
        // Where the window asks to stand as it opens, before the window system has answered; then the window manager
        // has put it in its frame there, and the window knows that it stands there.
        const auto openAt = [&] {
            window->show();
            const QPoint asked = window->geometry().topLeft();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 60'000));
            EXPECT_TRUE(WaitUntil([&] {
                return display.IsFramedAt(unsigned(window->winId()), asked) && window->geometry().topLeft() == asked;
            })) << asked.x()
                << ',' << asked.y() << " but at " << window->geometry().x() << ',' << window->geometry().y();
            return asked;
        };
        QList<QPoint> places;
        for (int opening = 0; opening < 4; ++opening) {
            places += openAt();
            // Each wrong place costs a wait for the right one: one is enough.
            if (testing::Test::HasFailure())
                return;
            window->hide();
            ASSERT_TRUE(WaitUntil([&] { return !window->windowHandle()->isExposed(); }));
        }
        EXPECT_THAT(places, testing::Each(places.front()));

        // Where the program puts a hidden window, it opens.
        const QPoint moved = places.front() + QPoint(40, 30);
        window->setGeometry(QRect(moved, window->size()));
        EXPECT_EQ(openAt(), moved);
        window->hide();
    }
}

TEST(Theme, SubstitutesFontsAndTranslatesQt) {
    EXPECT_EQ(QFontInfo(QFont("ＭＳ Ｐゴシック")).family(), "BIZ UDPGothic");
    EXPECT_EQ(QFontInfo(QFont("MS Gothic")).family(), "BIZ UDGothic");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "キャンセル");
}

} // namespace
} // namespace norvel
