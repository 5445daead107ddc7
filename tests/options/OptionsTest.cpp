#include "foundation/startup/Companions.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/options/OptionForm.h"
#include "mainwindow/options/StartupShortcut.h"
#include "platform/ProgramMessages.h"
#include "server/ui/AUForm.h"
#include "server/ui/AutoDataUpForm.h"
#include "server/ui/DataUpForm.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

#include <cerrno>

namespace norvel {
namespace {

class OptionsTest : public TRouteFinderTest {
protected:
    /// Opens the dialog, runs the steps in it and waits until it is closed.
    void InDialog(const std::function<void(TOptionForm&)>& steps) {
        const TDialogDriver driver([&](TOptionForm& form) {
            steps(form);
            if (form.isVisible())
                Control<QPushButton>(form, "CancelBitBtn").click();
        });
        Click("bbtOption");
        EXPECT_EQ(driver.Count, 1);
    }

    template <class TWidget>
    static TWidget& Control(TOptionForm& form, const char* name) {
        auto* control = form.findChild<TWidget*>(name);
        if (!control)
            throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }

    static void Type(QLineEdit& edit, const QString& text) {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
};

TEST_F(OptionsTest, ApplyWritesTheOptionsAndTheyTakeEffectAtOnce) {
    ASSERT_TRUE(WriteSetting(Folders(), "PAINSIZE", "110"));
    Start();
    InDialog([&](TOptionForm& form) {
        EXPECT_FALSE(Control<QPushButton>(form, "ApplyBitBtn").isEnabled());
        Type(Control<QLineEdit>(form, "MinutesEdit"), "05");
        Control<QCheckBox>(form, "GzipCheckBox").click();
        Control<QRadioButton>(form, "ProxyRadioButton").click();
        Type(Control<QLineEdit>(form, "AddressEdit"), "proxy.example");
        Type(Control<QLineEdit>(form, "PortEdit"), "8080");
        Type(Control<QLineEdit>(form, "PasswordMEdit"), "secret");
        ASSERT_TRUE(Control<QPushButton>(form, "ApplyBitBtn").isEnabled());
        Control<QPushButton>(form, "ApplyBitBtn").click();
        EXPECT_FALSE(Control<QPushButton>(form, "ApplyBitBtn").isEnabled());
        EXPECT_TRUE(form.isVisible());
    });
    EXPECT_EQ(ReadSetting(Folders(), "NOWVALUE"), "5");
    EXPECT_EQ(ReadSetting(Folders(), "Gzip"), "0");
    EXPECT_EQ(ReadSetting(Folders(), "PAINSIZE"), "100");
    EXPECT_FALSE(ReadFileBytes(GetSettingsPath(Folders())).value().contains("secret"));
    EXPECT_EQ(Context().Session.Proxy().Host + ":" + Context().Session.Proxy().Port, "proxy.example:8080");
    EXPECT_TRUE(Context().Session.Proxy().InUse);
    EXPECT_TRUE(Find<QAbstractButton>("bbtNow").toolTip().contains("現時刻から 5 分後に設定"));
    EXPECT_EQ(Context().Settings.Get().Password, "secret");
}

TEST_F(OptionsTest, PlainLettersNeverPressOkOrCancelButAltAndEscapeDo) {
    Start();
    const std::pair<QKeySequence, bool> keys[] = {{QKeySequence(Qt::Key_O), true},
                                                  {QKeySequence(Qt::Key_C), true},
                                                  {QKeySequence(Qt::Key_Return), true},
                                                  {QKeySequence(Qt::ALT | Qt::Key_O), false},
                                                  {QKeySequence(Qt::ALT | Qt::Key_C), false},
                                                  {QKeySequence(Qt::Key_Escape), false}};
    for (const auto& [key, staysOpen] : keys) {
        InDialog([&](TOptionForm& form) {
            auto& box = Control<QCheckBox>(form, "chkPrintMap");
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 60'000));
            box.setFocus();
            QTest::keySequence(&box, key);
            // A mnemonic presses its button a moment later.
            if (staysOpen)
                QTest::qWait(300);
            EXPECT_TRUE(staysOpen ? form.isVisible() : WaitUntil([&] { return !form.isVisible(); }))
                << key.toString().toStdString();
        });
    }
}

TEST_F(OptionsTest, TheDesktopsSettingsReplaceAManualProxy) {
    ASSERT_TRUE(WriteSettings(Folders(), {{"Proxy", "1"}, {"Address", "manual.example"}, {"Port", "3128"}}));
    Start();
    ASSERT_TRUE(Context().Session.Proxy().InUse);
    InDialog([&](TOptionForm& form) {
        Control<QCheckBox>(form, "UseCheckBox").click();
        EXPECT_FALSE(Control<QLineEdit>(form, "AddressEdit").isEnabled());
        Control<QPushButton>(form, "OkBitBtn").click();
    });
    EXPECT_EQ(ReadSetting(Folders(), "IEOption"), "1");
    EXPECT_FALSE(Context().Session.Proxy().InUse);
}

TEST_F(OptionsTest, BadMinutesAndPortsAreRefusedWithTheStoredValueBack) {
    ASSERT_TRUE(WriteSettings(Folders(), {{"NOWVALUE", "7"}, {"Proxy", "1"}, {"Port", "80"}}));
    Start();
    InDialog([&](TOptionForm& form) {
        auto& minutes = Control<QLineEdit>(form, "MinutesEdit");
        for (const auto& [typed, message] :
             {std::pair{"61", "指定できる範囲は0～60分です。"}, {"a", "数値を入力してください。"}}) {
            Type(minutes, typed);
            EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre(message));
            EXPECT_EQ(minutes.text(), "7");
        }
        Type(minutes, " ");
        EXPECT_EQ(minutes.text(), "0");
        auto& port = Control<QLineEdit>(form, "PortEdit");
        Type(port, "8x");
        EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("数値を入力してください。"));
        EXPECT_EQ(port.text(), "80");
    });
    EXPECT_EQ(ReadSetting(Folders(), "NOWVALUE"), "7");
}

TEST_F(OptionsTest, AFailedWriteIsToldOnceAndChangesNothing) {
    Start();
    const QString settings = GetSettingsPath(Folders());
    InDialog([&](TOptionForm& form) {
        Control<QCheckBox>(form, "chkTextReduce").click();
        // A folder in the place of the file: it can be neither read nor replaced.
        QFile::remove(settings);
        QDir().mkdir(settings);
        Control<QPushButton>(form, "OkBitBtn").click();
        QDir().rmdir(settings);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("設定ファイルの書き込みでエラーが発生しました。\r\n\r\n" +
                                                           settings + "\r\n" + WriteFailureCause(EISDIR)));
    EXPECT_FALSE(Context().Settings.Get().TextReduce);
}

TEST_F(OptionsTest, TheLogOnProgramsGetTheirAutostartEntry) {
    ASSERT_TRUE(WriteSettings(Folders(), {{"STWE", "0"}, {"STD", "0"}, {"STT", "0"}}));
    Start();
    InDialog([&](TOptionForm& form) {
        Control<QCheckBox>(form, "TickboardAutoRunCheckBox").click();
        Control<QPushButton>(form, "OkBitBtn").click();
    });
    ASSERT_TRUE(QFileInfo::exists(StartupShortcutPath()));
    EXPECT_TRUE(ReadFileBytes(StartupShortcutPath()).value().contains("/norvel0\""));
    InDialog([&](TOptionForm& form) {
        Control<QCheckBox>(form, "TickboardAutoRunCheckBox").click();
        Control<QPushButton>(form, "ApplyBitBtn").click();
    });
    EXPECT_FALSE(QFileInfo::exists(StartupShortcutPath()));
}

// The desktop's own launcher reads the entry, so a folder name with quotes and escapes still starts the launcher
// that lies in it.
TEST_F(OptionsTest, TheAutostartEntryStartsTheLauncherFromAnAwkwardFolder) {
    if (QStandardPaths::findExecutable("gio").isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString folder = Sandbox.Path(R"(odd "a" $b `c` \d)");
    ASSERT_TRUE(QDir().mkpath(folder));
    Sandbox.InstallRecorder(folder + "/norvel0");
    ASSERT_TRUE(SetShortcut(TFolders{folder, Folders().UserData}));
    QProcess launch;
    launch.start("gio", {"launch", StartupShortcutPath()});
    ASSERT_TRUE(launch.waitForFinished(10'000));
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Sandbox.RecordedRuns("norvel0") == QList<QStringList>{{}}; }));
}

TEST_F(OptionsTest, TheChecksSayWhenProgramAndDataAreCurrent) {
    const TLocalServer server(Sandbox);
    InstallSampleData(Sandbox);
    Start();
    InDialog([&](TOptionForm& form) {
        Control<QTabWidget>(form, "PageControl1").setCurrentIndex(TOptionForm::LiveUpdatePage);
        EXPECT_EQ(Control<QLabel>(form, "lblDataDate").text(), "2024年03月16日");
        Control<QPushButton>(form, "UpData").click();
        EXPECT_THAT(Messages.TakeTexts(),
                    testing::ElementsAre("現在のアプリケーションは最新です。\n更新の必要はありません。"));
        Control<QPushButton>(form, "btnDataUpDate").click();
        EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("現在のデータは最新です。"));
        EXPECT_EQ(Control<QPushButton>(form, "btnDataUpDate").text(), "今すぐ確認");
        EXPECT_TRUE(Control<QPushButton>(form, "OkBitBtn").isEnabled());
    });
}

TEST_F(OptionsTest, AFailedCheckIsToldAndLeavesNoNoticePending) {
    THttpStub stub;
    stub.Install(Folders());
    stub.On("download.cgi", TStubReply::Answer("1"));
    Start();
    InDialog([&](TOptionForm& form) {
        Control<QTabWidget>(form, "PageControl1").setCurrentIndex(TOptionForm::LiveUpdatePage);
        Control<QPushButton>(form, "UpData").click();
    });
    const QStringList texts = Messages.TakeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith("データ更新情報の取得に失敗しました。"));
    EXPECT_TRUE(Opener.Opened.isEmpty());
}

TEST_F(OptionsTest, EachMissingLineOfTheVersionListIsShownOrTold) {
    QString list =
        "/HEAD\nSC\t0\n/EOH\n/DATA\nPROGVER\t4.1x\nPROGRAM\t20300101,http://x/get.cgi\nLOGAPP\thttp://x/app\n"
        "LOGDAT\thttp://x/dat\n";
    for (const char* code : {"00", "10", "Z0"})
        list += QString(code) + "\t20300101,http://x/" + code + "\n";
    const QStringList lines = (list + "/EOD\n").split('\n', Qt::SkipEmptyParts);
    THttpStub stub;
    stub.Install(Folders());
    InstallSampleData(Sandbox);
    Start();
    int forms = 0;
    const TDialogDriver notice([&](TAUForm& form) {
        ++forms;
        QTimer::singleShot(0, &form, &QDialog::reject);
    });
    const TDialogDriver update([&](TDataUpForm& form) {
        ++forms;
        QTimer::singleShot(0, &form, &QDialog::reject);
    });
    InDialog([&](TOptionForm& form) {
        Control<QTabWidget>(form, "PageControl1").setCurrentIndex(TOptionForm::LiveUpdatePage);
        for (qsizetype line = -1; line < lines.size(); ++line) {
            QStringList without = lines;
            if (line >= 0)
                without.removeAt(line);
            stub.On("download.cgi", TStubReply::Text(without.join('\n') + '\n'));
            for (const char* button : {"UpData", "btnDataUpDate"}) {
                const std::string what =
                    std::string(button) + " without " + (line < 0 ? std::string("nothing") : lines[line].toStdString());
                forms = 0;
                Control<QPushButton>(form, button).click();
                const QStringList texts = Messages.TakeTexts();
                EXPECT_TRUE(forms > 0 || !texts.isEmpty()) << what;
                EXPECT_TRUE(line >= 0 || forms == 1) << "the whole list offers an update: " << what;
                EXPECT_TRUE(Control<QPushButton>(form, button).isEnabled()) << what;
            }
        }
    });
}

TEST_F(OptionsTest, AnUnfinishedUpdateIsRecoveredAtStartUpEvenWithoutTheServer) {
    InstallSampleData(Sandbox);
    const QString table = Folders().InUserData("D3000000.DAT");
    const QByteArray shipped = ReadFileBytes(table).value();
    ASSERT_TRUE(WriteFileBytes(table, "half written"));
    QDir().mkpath(Folders().InUserData("Back"));
    ASSERT_TRUE(WriteFileBytes(Folders().InUserData("Back/D3000000.DAT"), shipped));
    ASSERT_TRUE(WriteIniValue(Folders().InUserData("data.ini"), "30", "20240316,01"));
    const TDialogDriver recovery([](TDataUpForm& form) {
        EXPECT_FALSE(form.findChild<QPushButton*>("UDDwonload")->isVisible());
        form.findChild<QPushButton*>("UDOK")->click();
    });
    Start();
    ASSERT_TRUE(WaitUntil([&] { return recovery.Count == 1 && !Messages.Texts().isEmpty(); }));
    EXPECT_THAT(Messages.TakeTexts(), testing::ElementsAre("データの復旧は完了しました。"));
    EXPECT_EQ(ReadFileBytes(table).value(), shipped);
    EXPECT_EQ(ReadIniValue(Folders().InUserData("data.ini"), "30"), "20240316,00");
    EXPECT_FALSE(QFileInfo::exists(Folders().InUserData("Back")));
}

TEST_F(OptionsTest, ANewProgramAnnouncedAtStartUpOpensItsPageOnceTheWindowIsShown) {
    THttpStub stub;
    stub.Install(Folders());
    stub.On("download.cgi", TStubReply::Answer("0", "/DATA\nPROGVER\t4.1x\nPROGRAM\t20300101,http://x/get.cgi\n"
                                                    "LOGAPP\tjavascript:alert(1)\n/EOD\n"));
    ASSERT_TRUE(WriteSetting(Folders(), "Live", "1"));
    const TDialogDriver notice([](TAUForm& form) {
        EXPECT_EQ(form.findChild<QLabel*>("lblNewVersion")->text(), "Version 4.1 (20300101)");
        form.findChild<QPushButton*>("AUDetails")->click();
        form.findChild<QPushButton*>("AUDownload")->click();
    });
    Start();
    ASSERT_TRUE(WaitUntil([&] { return !Opener.Opened.isEmpty(); }));
    EXPECT_EQ(notice.Count, 1);
    EXPECT_THAT(Opener.Opened, testing::ElementsAre("http://x/get.cgi?oem=none&media=none"));
}

// The downloader's news that arrives while the dialog is open waits for it and is shown once it has closed.
TEST_F(OptionsTest, DataThatIsReadyWhileTheDialogIsOpenIsOfferedWhenItCloses) {
    Start();
    const TDialogDriver update([](TAutoDataUpForm& form) { form.done(QDialog::Rejected); });
    InDialog([&](TOptionForm&) {
        Program->HandleMessage({WM_NORVEL_DATAREADY, 0, 0, {}});
        QTest::qWait(50);
        EXPECT_EQ(update.Count, 0) << "not over the dialog";
    });
    EXPECT_TRUE(WaitUntil([&] { return update.Count == 1; }));
}

} // namespace
} // namespace norvel
