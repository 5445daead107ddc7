#include "memo/MemoFixture.h"

#include "controls/html/HtmlPrinter.h"
#include "controls/lists/Grid.h"
#include "foundation/startup/Companions.h"
#include "history/EntryChecks.h"
#include "history/ui/HistoryEdit.h"
#include "history/ui/HistoryMain.h"
#include "history/ui/MemoGrid.h"
#include "stations/db/ExpenseLock.h"
#include "support/RefusingDisk.h"
#include "support/controls/Dialogs.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRadioButton>

#include <cerrno>
#include <thread>

namespace norvel {
namespace {

using testing::ElementsAre;

const TProgramMessage kReload{WM_NORVEL_RELOADHISTORY, -1, 0, {}};

template <class TWidget>
TWidget& Child(const QWidget& parent, const char* name) {
    return *parent.findChild<TWidget*>(name);
}

void Click(const QWidget& parent, const char* name) {
    Child<QAbstractButton>(parent, name).click();
}

class MemoWindow : public TMemoFixture {
protected:
    MemoWindow() {
        sandbox.InstallSuite();
        Open();
    }

    /// A new window on the month of the clock's day.
    void Open() {
        window.reset();
        window.emplace(folders, clock, clock.Today());
        window->resize(1200, 500);
        window->show();
        grid = window->findChild<TMemoGrid*>();
    }

    void ClickCell(int row, int column = TMemoGrid::Route, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys,
                          grid->visualItemRect(grid->item(row, column)).center());
    }
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << GridCell(*grid, row, column);
        return texts;
    }
    /// The totals, and the note beneath them where it shows.
    QString Totals() {
        Click(*window, "CountSBtn");
        const QLabel& note = Child<QLabel>(*window, "ResultNote");
        return Child<QLabel>(*window, "ResultLabel").text() + (note.isVisible() ? " / " + note.text() : QString());
    }
    /// Opens the dialog on a row, and cancels it unless `work` closes it.
    void Edit(int row, const std::function<void(THistoryEditForm&)>& work) {
        const TDialogDriver driver([&](THistoryEditForm& dialog) {
            work(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        ClickCell(row);
        Click(*window, "EditSBtn");
        EXPECT_EQ(driver.Count, 1);
    }
    void FailOn(const QString& event) {
        TConnection(database.TablePath(kExpenseTable), TOpenMode::ReadWrite)
            .RunSql("CREATE TRIGGER \"" + event + "\" BEFORE " + event +
                    ".L20_COL3 = 2 BEGIN SELECT RAISE(FAIL, ''); END");
    }

    TTestClock clock{QDateTime({2025, 6, 20}, {18, 30, 5})};
    TMessageRecorder messages;
    std::optional<TNorvel90C971B8History> window;
    TMemoGrid* grid;
};

TEST_F(MemoWindow, ListsThePeriodInOrderAndTotalsIt) {
    EXPECT_THAT(Column(TMemoGrid::Board), ElementsAre("24:05", "07:30", "10:59"));
    EXPECT_EQ(Totals(), "利用回数 2日 3回 合計金額 1,950円");

    ClickCell(0, TMemoGrid::RoundTrip);
    ClickCell(2, TMemoGrid::RoundTrip);
    EXPECT_THAT(messages.TakeTexts(), ElementsAre("往復割引料金を適用しますか？"));
    EXPECT_THAT(Column(TMemoGrid::Fare1), ElementsAre("520円", "210円", "2,700円"));
    ClickCell(2, TMemoGrid::Tick);
    EXPECT_THAT(Stored("L20_COLB || L20_COLP"), ElementsAre("100", "111", "000", "110", "101"));
    Click(*window, "CountCheckBox");
    EXPECT_EQ(Totals(), "利用回数 1日 2回 合計金額 3,170円");

    Child<QDateEdit>(*window, "DateEndPicker").setDate({2025, 5, 31});
    EXPECT_THAT(Column(TMemoGrid::Date), ElementsAre("2025/05/31"));
    Child<QDateEdit>(*window, "DateStartPicker").setDate({2025, 7, 1});
    EXPECT_EQ(Child<QDateEdit>(*window, "DateEndPicker").date(), QDate(2025, 7, 1));
    EXPECT_FALSE(Child<QPushButton>(*window, "PrintSBtn").isEnabled());
}

// The route finder records a route without a fare in yen with none: its fare 1 is no fare of 0 yen. The list, the
// CSV and the print show no figure for it, and the sum on the screen and in the print is that of the known fares,
// the screen saying how many uses it leaves out, while fares 2 and 3 left empty stay 0 yen. An edit keeps it unknown
// unless a fare is typed.
TEST_F(MemoWindow, AFareThatIsNotKnownHasNoFigureAndIsLeftOutOfTheSum) {
    database.RunSql("UPDATE L2000001 SET L20_COL7 = NULL, L20_COL8 = NULL, L20_COL9 = NULL WHERE L20_COL4 = '0730'");
    Open();
    ClickCell(1, TMemoGrid::RoundTrip);
    EXPECT_THAT(Column(TMemoGrid::Fare1), ElementsAre("260円", "", "1,480円"));
    EXPECT_THAT(Column(TMemoGrid::Fare3), ElementsAre("0円", "0円", "0円"));
    EXPECT_EQ(Totals(), "利用回数 2日 3回 合計金額 1,740円 / （運賃不明の 1回を除く）");

    const TDialogDriver saver([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    Click(*window, "FileSBtn");
    EXPECT_EQ(ReadTextLines(QDir::home().filePath("Norvelメモ20250620.csv")).value_or(QStringList()).value(1),
              R"(2025/06/12,07:30,12:00,"新宿-""A"" <b>&","","","28.8","往復","30","自宅-駅","0","")");
    const TDialogDriver previews([](QPrintPreviewDialog& preview) { preview.reject(); });
    Click(*window, "PrintSBtn");
    EXPECT_THAT(*ReadTextLines(folders.InUserData("RirekiH.txt")),
                ElementsAre(R"(2025年6月1日～2025年6月30日,2日,"3回","1,740円")"));
    EXPECT_EQ(ReadTextLines(folders.InUserData("RirekiI.txt")).value_or(QStringList()).value(1),
              R"(1,2025/06/12,07:30,12:00,"新宿-""""A"""" <b>&","","","28.8","往復","30円","自宅-駅","0円","",)");

    // The rows whose fares are known are still summed.
    ClickCell(1, TMemoGrid::Tick);
    ClickCell(0, TMemoGrid::Tick);
    Click(*window, "CountCheckBox");
    EXPECT_EQ(Totals(), "利用回数 1日 1回 合計金額 260円");

    Edit(1, [&](THistoryEditForm& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "FareEdit").text(), "");
        EXPECT_EQ(Child<QRadioButton>(dialog, "NormalFareChk").text(), "通常料金：");
        Click(dialog, "OKButton");
    });
    EXPECT_THAT(Stored("quote(L20_COL7)").mid(3, 1), ElementsAre("NULL"));
    Edit(1, [&](THistoryEditForm& dialog) {
        QTest::keyClicks(&Child<QLineEdit>(dialog, "FareEdit"), "480");
        Click(dialog, "OKButton");
    });
    EXPECT_THAT(Column(TMemoGrid::Fare1), ElementsAre("260円", "960円", "1,480円"));
}

TEST_F(MemoWindow, CopiesAndDeletesWholeSearches) {
    ClickCell(2);
    Click(*window, "CopySBtn");
    EXPECT_THAT(grid->SelectedRows(), ElementsAre(2));
    Click(*window, "CopySBtn");
    EXPECT_THAT(Stored("substr(L20_COL1, 9) || '/' || L20_COLB").mid(5),
                ElementsAre("236000/10", "236000/00", "236001/10", "236001/00"));

    ClickCell(4, TMemoGrid::Route, Qt::ShiftModifier);
    Click(*window, "CopySBtn");
    Click(*window, "EditSBtn");
    EXPECT_THAT(messages.TakeTexts(), ElementsAre("複数選択のコピーは出来ません。", "複数選択の修正は出来ません。"));
    messages.Answers = {TModalResult::Cancel};
    Click(*window, "DeleteSBtn");
    EXPECT_EQ(grid->rowCount(), 5);
    Click(*window, "DeleteSBtn");
    EXPECT_THAT(Stored("L20_COL7"), ElementsAre("999", "210", "260"));
    EXPECT_THAT(grid->SelectedRows(), ElementsAre(1));
}

TEST_F(MemoWindow, AFailingWriteChangesNothing) {
    for (const char* event :
         {"INSERT ON L2000001 WHEN new", "DELETE ON L2000001 WHEN old", "UPDATE OF L20_COL7 ON L2000001 WHEN old"})
        FailOn(event);
    const QStringList before = Stored("L20_COL1 || L20_COLB");
    Edit(2, [](THistoryEditForm& dialog) {
        Child<QComboBox>(dialog, "RouteComboBox").setCurrentIndex(1);
        Click(dialog, "OKButton");
        EXPECT_TRUE(dialog.isVisible());
    });
    Click(*window, "CopySBtn");
    Click(*window, "DeleteSBtn");
    EXPECT_THAT(messages.Texts(), ElementsAre("データの更新が出来ません。", "データベースエラー(コピーできません）",
                                              "削除します。よろしいですか？",
                                              "削除できませんでした。選んだデータはそのまま残っています。"));
    EXPECT_EQ(Stored("L20_COL1 || L20_COLB"), before);
}

// On a full disk every save of the memo says so and names its file: the table, the print files, the CSV file and,
// as the window closes, the settings.
TEST_F(MemoWindow, AFullDiskIsToldWithTheFileAtEverySave) {
    const TExpenseLock warm(database);
    TRefusingDisk disk(folders.UserData, TRefusingDisk::TRefusal::Full);
    SKIP_UNLESS_REFUSING(disk);
    const QString full = "\r\n\r\n" + folders.InUserData("L2000001.DAT") + "\r\nディスクの空きが足りません";
    Edit(2, [](THistoryEditForm& dialog) {
        Child<QComboBox>(dialog, "RouteComboBox").setCurrentIndex(1);
        Click(dialog, "OKButton");
        EXPECT_TRUE(dialog.isVisible());
    });
    Click(*window, "CopySBtn");
    Click(*window, "DeleteSBtn");
    Click(*window, "PrintSBtn");
    const TDialogDriver saver([&](QFileDialog& dialog) {
        dialog.selectFile(folders.InUserData("memo.csv"));
        static_cast<QDialog&>(dialog).accept();
    });
    Click(*window, "FileSBtn");
    window->close();
    EXPECT_THAT(messages.Texts(),
                ElementsAre("データの更新が出来ません。" + full, "データベースエラー(コピーできません）" + full,
                            "削除します。よろしいですか？",
                            "削除できませんでした。選んだデータはそのまま残っています。" + full,
                            "印刷処理に失敗しました。\r\n\r\n" + folders.InUserData("RirekiH.txt") +
                                "\r\nディスクの空きが足りません",
                            "ファイル出力処理に失敗しました。\r\n\r\n" + folders.InUserData("memo.csv") +
                                "\r\nディスクの空きが足りません",
                            "設定ファイルの書き込みでエラーが発生しました。\r\n\r\n" +
                                folders.InUserData("norvel.ini") + "\r\nディスクの空きが足りません"));
    disk.Remove();
    EXPECT_EQ(Stored("L20_COL1").size(), 5);
}

TEST_F(MemoWindow, EditsAnotherCandidateUnderTheLock) {
    Edit(2, [&](THistoryEditForm& dialog) {
        EXPECT_FALSE(TExpenseLock(database).IsHeld());
        auto& board = Child<QTimeEdit>(dialog, "BoardPicker");
        board.setCurrentSection(QTimeEdit::MinuteSection);
        QTest::keyClick(&board, Qt::Key_Up);
        EXPECT_EQ(board.time(), QTime(11, 0));

        Child<QComboBox>(dialog, "RouteComboBox").setCurrentIndex(1);
        Click(dialog, "CommuterFareChk");
        Child<QDateEdit>(dialog, "DatePicker").setDate({2025, 6, 1});
        Child<QLineEdit>(dialog, "NoteEdit").setText("会議");
        Child<QLineEdit>(dialog, "ETC1FareEdit").setText("１０");
        Click(dialog, "OKButton");
        EXPECT_THAT(messages.TakeTexts(), ElementsAre("料金は半角数字のみで入力してください。"));
        Child<QLineEdit>(dialog, "ETC1FareEdit").clear();
        Click(dialog, "OKButton");
    });
    EXPECT_TRUE(TExpenseLock(database).IsHeld());
    EXPECT_THAT(Stored("printf('%s %s %d %d %s', L20_COLB, L20_COL2, L20_COL7, L20_COLI, quote(L20_COLL))").mid(1, 2),
                ElementsAre("00 20250612 1480 0 30.0", "10 20250601 100 1 NULL"));
    EXPECT_THAT(grid->SelectedRows(), ElementsAre(0));
    EXPECT_EQ(GridCell(*grid, 0, TMemoGrid::Note1), "会議");

    // Neither a time after midnight nor a route longer than can be typed suffers from OK.
    const QString longRoute(150, u'駅');
    database.RunSql("UPDATE L2000001 SET L20_COL6 = ?", {SqlEnciphered(longRoute)});
    Edit(1, [](THistoryEditForm& dialog) { Click(dialog, "OKButton"); });
    EXPECT_EQ(GridCell(*grid, 1, TMemoGrid::Board), "24:05");
    EXPECT_EQ(GridCell(*grid, 1, TMemoGrid::Route), longRoute);
}

TEST_F(MemoWindow, AReloadWaitsForTheEditDialog) {
    Edit(2, [&](THistoryEditForm& dialog) {
        window->HandleMessage(kReload);
        Click(dialog, "DeleteButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_THAT(Stored("L20_COL7"), ElementsAre("999", "210", "260"));
    EXPECT_THAT(grid->SelectedRows(), ElementsAre(1)); // the entry before the deleted one, as the delete left it
}

// The route finder asks for a reload also when the edit's lock kept it from recording. Taken after the edit, that
// reload leaves the edited entry selected.
TEST_F(MemoWindow, AReloadFromTheRouteFinderDuringAnEditKeepsTheEditedEntry) {
    const TMessageListener listener(kHistoryProgram.Channel);
    int handled = 0;
    QObject::connect(&listener, &TMessageListener::Received, &*window, [&](const TProgramMessage& message) {
        window->HandleMessage(message);
        ++handled;
    });
    Edit(1, [&](THistoryEditForm& dialog) {
        std::jthread routeFinder([] { EXPECT_TRUE(SendTo(kHistoryProgram, WM_NORVEL_RELOADHISTORY, -1)); });
        EXPECT_TRUE(WaitUntil([&] { return handled == 1; }));
        Child<QLineEdit>(dialog, "NoteEdit").setText("会議");
        Click(dialog, "OKButton");
    });
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(GridCell(*grid, 1, TMemoGrid::Note1), "会議");
    EXPECT_THAT(grid->SelectedRows(), ElementsAre(1));
    EXPECT_EQ(grid->currentRow(), 1);
}

// A reload selects a search that the route finder has just recorded into the shown period; any other leaves the
// selection on the entries that were selected, and only when none of them is left takes the last one recorded.
TEST_F(MemoWindow, AReloadKeepsTheSelectionUnlessASearchWasRecorded) {
    struct TCase {
        const char* What;
        QList<int> Selected;
        const char* RecordedDate; ///< nothing recorded when empty
        const char* Removed;      ///< the key of a search that goes meanwhile
        QList<int> Expected;
        int Current;
    };
    for (const TCase& test :
         {TCase{"nothing recorded", {1}, "", "", {1}, 1}, TCase{"several selected", {0, 2}, "", "", {0, 2}, 2},
          TCase{"recorded in the period", {1}, "20250615", "", {3}, 3},
          TCase{"recorded before the period", {1}, "20250501", "", {1}, 1},
          TCase{"selected entry gone", {1}, "", "20250611091000", {0}, 0},
          TCase{"nothing selected", {}, "", "", {0}, 0}}) {
        SCOPED_TRACE(test.What);
        WriteRows();
        Open();
        for (const int row : test.Selected)
            ClickCell(row, TMemoGrid::Route, Qt::ControlModifier);
        ASSERT_EQ(grid->SelectedRows(), test.Selected);
        if (*test.RecordedDate)
            database.RunSql("INSERT INTO L2000001 VALUES (" + SqlPlaceholders(25) + ")",
                            Row("20250620183005", test.RecordedDate, 1, "0900", "品川-大崎", 170, "10"));
        if (*test.Removed)
            database.RunSql("DELETE FROM L2000001 WHERE L20_COL1 = ?", {test.Removed});
        window->HandleMessage(kReload);
        EXPECT_EQ(grid->SelectedRows(), test.Expected);
        EXPECT_EQ(grid->currentRow(), test.Current);
    }
}

TEST(EntryChecks, NamesTheFirstFault) {
    const QString point = "距離の小数点入力が不正です。";
    for (const auto& [fare, distance, fault] :
         std::initializer_list<std::array<QString, 3>>{{"", "", ""},
                                                       {"9999999", "12.5", ""},
                                                       {"-1", ".5", "料金は半角数字のみで入力してください。"},
                                                       {"1", ".5", point},
                                                       {"1", "12.", point},
                                                       {"1", "1.2.3", point},
                                                       {"1", "1k.", "距離は半角数字のみで入力してください。"},
                                                       {"10000000", "1", "金額が大きすぎます。"}})
        EXPECT_EQ(CheckEntryNumbers({"0", "", fare}, distance), fault);
}

TEST_F(MemoWindow, PrintsTheTickedRowsAndNeverAnOldPage) {
    const TDialogDriver previews([](QPrintPreviewDialog& preview) { preview.reject(); });
    Click(*window, "CountCheckBox");
    Click(*window, "PrintSBtn");
    EXPECT_THAT(*ReadTextLines(folders.InUserData("RirekiH.txt")),
                ElementsAre(R"(2025年6月1日～2025年6月30日,1日,"1回","210円")"));
    EXPECT_THAT(*ReadTextLines(folders.InUserData("RirekiI.txt")),
                ElementsAre(R"(1,2025/06/12,07:30,12:00,"新宿-""""A"""" <b>&","210円","","28.8","片道","30円",)"
                            R"("自宅-駅","0円","",)"));
    ASSERT_TRUE(PrintPageToPdf(folders, folders.InUserData("RirekiI.htm"), sandbox.Path("report.pdf")));
    QProcess reader;
    reader.start("pdftotext", {sandbox.Path("report.pdf"), "-"});
    ASSERT_TRUE(reader.waitForFinished(-1));
    const QString printed = QString::fromUtf8(reader.readAll()).remove(' ');
    for (const char* text : {"新宿-\"A\"<b>&", "07:30-12:00", "28.8Km", "210円"})
        EXPECT_TRUE(printed.contains(text)) << text << printed.toStdString();

    ASSERT_TRUE(QFile::remove(folders.InProgram("print/history_template.txt")));
    Click(*window, "PrintSBtn");
    ClickCell(1, TMemoGrid::Tick);
    Click(*window, "PrintSBtn");
    EXPECT_THAT(messages.Texts(),
                ElementsAre("印刷処理に失敗しました。\r\n\r\n" + folders.InProgram("print/history_template.txt") +
                                "\r\n" + WriteFailureCause(ENOENT),
                            "交通費データがありません。"));
    EXPECT_EQ(previews.Count, 1);
}

TEST_F(MemoWindow, ExportsCsvToAFileAndToTheWorkbook) {
    Click(*window, "CountCheckBox");
    const TDialogDriver saver([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    Click(*window, "FileSBtn");
    const QString csv = QDir::home().filePath("Norvelメモ20250620.csv");
    EXPECT_THAT(
        ReadTextLines(csv).value_or(QStringList()),
        ElementsAre(R"(2025/06/12,07:30,12:00,"新宿-""A"" <b>&","210","","28.8","片道","30","自宅-駅","0","")"));

    ASSERT_TRUE(QFile::remove(folders.InProgram("historyxls")));
    sandbox.InstallRecorder(folders.InProgram("historyxls"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(sandbox.CommandFolder()));
    Click(*window, "MacroBtn");
    qputenv("PATH", path);
    const QString handed = folders.InUserData("20250620183005.csv");
    EXPECT_FALSE(QFile::exists(handed));
    Click(*window, "MacroBtn");
    EXPECT_THAT(messages.Texts(), ElementsAre("Excelをインストールの環境のみでご利用頂けます。"));
    ASSERT_TRUE(WaitUntil([&] { return !sandbox.RecordedRuns("historyxls").isEmpty(); }));
    EXPECT_THAT(sandbox.RecordedRuns("historyxls").first(),
                ElementsAre(handed, folders.InProgram("旅費精算マクロ/交通費請求明細書.xls")));
    EXPECT_EQ(ReadFileBytes(handed), ReadFileBytes(csv));
}

} // namespace
} // namespace norvel
