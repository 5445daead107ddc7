#include "OutputsTest.h"
#include "controls/html/HtmlPrinter.h"
#include "controls/html/PageDocument.h"
#include "foundation/startup/Companions.h"
#include "foundation/text/TextLines.h"
#include "platform/ProgramMessages.h"
#include "results/ui/RouteCanvas.h"
#include "stations/db/ExpenseLock.h"

#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <cerrno>

namespace norvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST_F(OutputsTest, TheShownRouteIsOpenedAsTextAndPrinted) {
    StartWithServer();
    EXPECT_FALSE(Find("bbtTPrint").isEnabled());
    Search("渋谷", "みなとみらい");
    Click("bbtTShowText");
    ASSERT_THAT(Opener.Opened, ElementsAre(Folders().InUserData("NorikaeText.TXT")));
    EXPECT_THAT(ReadLinesOrNone(Opener.Opened[0]), testing::IsSupersetOf({"●渋谷", "↓横浜", "■みなとみらい"}));

    const TDialogDriver previews([](QPrintPreviewDialog& preview) { preview.reject(); });
    Click("bbtTPrint");
    EXPECT_EQ(previews.Count, 1);
    ASSERT_TRUE(PrintPageToPdf(Folders(), Folders().InUserData("NorikaeI.htm"), Sandbox.Path("route.pdf")));
    const QString printed = OutputOf("pdftotext", {Sandbox.Path("route.pdf"), "-"}).remove(' ');
    for (const char* wanted : {"2025年06月11日", "東急東横線", "みなとみらい"})
        EXPECT_TRUE(printed.contains(wanted)) << printed.toStdString();
    EXPECT_FALSE(printed.contains('%'));

    // The page of the last print must not stand in for one that cannot be made.
    QFile::remove(Folders().InUserData("NorikaeI.PRN"));
    QDir(Folders().UserData).mkdir("NorikaeI.PRN");
    Click("bbtTPrint");
    EXPECT_EQ(previews.Count, 1);
}

TEST_F(OutputsTest, SavingTellsWhetherTheFileWasWritten) {
    ShowRoute();
    QStringList proposed;
    QString target;
    const TDialogDriver driver([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        proposed << name->text();
        name->setText(target);
        static_cast<QDialog&>(dialog).accept();
    });
    for (const QString& base : {Sandbox.Path("route"), QString("/proc/route")}) {
        target = base;
        Click("bbtTSaveHTML");
        ChooseMenuItem("mnuSaveNto");
    }
    EXPECT_THAT(proposed.mid(0, 2), ElementsAre("東京－横浜.html", "東京－横浜.nto"));
    // Where the file may not be written, the message names it and the cause: the folder is not writable.
    const QString refused = "\r\n\r\n/proc/route.%1\r\n" + WriteFailureCause(EACCES);
    EXPECT_THAT(Messages.Texts(),
                ElementsAre("HTMLを保存しました。", "乗り換えショートカットファイルを保存しました。",
                            "HTML保存に失敗しました。" + refused.arg("html"),
                            "乗り換えショートカットファイルの保存に失敗しました。" + refused.arg("nto")));
    EXPECT_TRUE(ReadPageFile(Sandbox.Path("route.html")).value().contains("東海道線"));

    const QStringList lines = ReadLinesOrNone(Sandbox.Path("route.nto"));
    ASSERT_THAT(lines, ElementsAre("[norvelTarvo Online]", "Function=0", "Action=1", testing::_));
    EXPECT_TRUE(lines[3].contains(QRegularExpression("^Param='api=\\w+&SF=149&ST=1104&SV1=&.*&NM=0&NT=&.*&DC=0'$")))
        << lines[3].toStdString();
    EXPECT_EQ(lines[3].count('&'), 30);
}

TEST_F(OutputsTest, TheExpenseMemoIsToldAndCanBeStarted) {
    ShowRoute();
    Sandbox.InstallRecorder(Folders().InProgram("History"));
    {
        const TExpenseLock editing(Context().Stations.Database());
        Click("bbtTSaveMemo");
    }
    TMessageListener history(kHistoryProgram.Channel);
    QList<TProgramMessage> received;
    QObject::connect(&history, &TMessageListener::Received, [&](const TProgramMessage& sent) { received << sent; });
    Click("bbtTSaveMemo");
    EXPECT_THAT(Messages.Texts(), ElementsAre("交通費メモで編集中のため記録できません。", "正常に記録されました。"));
    EXPECT_EQ(std::ssize(Context().Stations.Database().RunSql("SELECT 1 FROM L2000001")), Session().RouteCount());
    ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty() && !Sandbox.RecordedRuns("History").isEmpty(); }));
    EXPECT_EQ(received[0], (TProgramMessage{WM_NORVEL_RELOADHISTORY, -1, 0, {}}));
    EXPECT_THAT(Sandbox.RecordedRuns("History"), ElementsAre(QStringList{"1"}));
}

TEST_F(OutputsTest, TheTransitDetailListsWhatIsExpanded) {
    ShowRoute("渋谷", "みなとみらい");
    Click("bbtTTransitInfo");
    ASSERT_TRUE(Find("TransitInfoForm").isVisible());
    EXPECT_EQ(TextOf("TLeaveNameLabel"), "みなとみらい");
    const auto drawn = [this] {
        QStringList texts;
        for (const TPaneItem& item : Find<TRouteCanvas>("pnlTMeasureLuna").RouteLayout().Items)
            texts << item.Text;
        return texts;
    };
    const auto listed = [this] {
        Click("TTxetSButton");
        return ReadLinesOrNone(Opener.Opened.last()).filter(QRegularExpression("^(停車|通過)："));
    };
    EXPECT_THAT(drawn(), Contains("中目黒"));
    Click("TAllHideSButton");
    EXPECT_THAT(drawn(), Not(Contains("中目黒")));
    EXPECT_THAT(listed(), ElementsAre());
    Click("TransitButton0");
    EXPECT_THAT(listed(), Contains("停車：中目黒"));

    const TDialogDriver previews([](QPrintPreviewDialog& preview) { preview.reject(); });
    Click("TDetailPrintSButton");
    EXPECT_EQ(previews.Count, 1);
    const QString page = ReadPageFile(Folders().InUserData("TransitI.htm")).value();
    EXPECT_TRUE(page.contains("中目黒") && page.contains("渋谷 → みなとみらい"));

    Context().Settings.Update([](TSettings& settings) { settings.PainSize = 150; });
    EXPECT_EQ(Find("pnlTMeasureLuna").width(), 948);
    Click("TCloseSpeedButton");
    EXPECT_FALSE(Find("TransitInfoForm").isVisible());
    EXPECT_THAT(Messages.Texts(), ElementsAre());
}

// Shift+Tab from the first button wraps round to the route's last fold button, below what a small window shows: it
// is brought into sight.
TEST_F(OutputsTest, TheTransitDetailBringsTheFoldButtonThatTheKeyboardReachesIntoSight) {
    ShowRoute("渋谷", "みなとみらい");
    Click("bbtTTransitInfo");
    Click("TAllStationSButton");
    QWidget& form = Find("TransitInfoForm");
    form.resize(form.minimumSize());
    form.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &form; }));
    auto& screen = *form.findChild<QScrollArea*>("TResultScreen");
    QScrollBar& upDown = *screen.verticalScrollBar();
    ASSERT_GT(upDown.maximum(), 0);
    upDown.setValue(upDown.minimum());
    Find("TAllStationSButton").setFocus();
    PressKey(Qt::Key_Backtab);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && focused->objectName().startsWith("TransitButton"));
    const QRect at(focused->mapTo(screen.viewport(), QPoint()), focused->size());
    EXPECT_TRUE(QRect({}, screen.viewport()->size()).contains(at));
    Click("TCloseSpeedButton");
}

} // namespace
} // namespace norvel
