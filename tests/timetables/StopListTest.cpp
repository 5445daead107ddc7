#include "Samples.h"
#include "controls/Pictures.h"
#include "controls/html/PageDocument.h"
#include "foundation/settings/SettingsStore.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "timetables/ui/stoplist/LineTimetableForm.h"
#include "timetables/ui/stoplist/StopGrid.h"

#include <QFileDialog>
#include <QPlainTextEdit>

namespace norvel {
namespace {

using testing::ElementsAre;

class StopListTest : public testing::Test {
protected:
    bool Open(const QStringList& trains) {
        const bool built = Form.SetResult(std::make_unique<TTrainDoc>(SampleStopList(trains)));
        Form.setVisible(built);
        return built;
    }
    QWidget* Find(const QString& name) { return Form.findChild<QWidget*>(name); }
    void Click(const QString& name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
    TStopGrid& Grid() { return *Form.findChild<TStopGrid*>(); }
    void ClickTrain(int train) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                          Grid().visualRect(Grid().model()->index(0, train)).center());
    }

    TSandbox Sandbox;
    TSettingsStore Settings{Sandbox.Folders()};
    TMessageRecorder Messages;
    QStringList Asked;
    int Cancels = 0;
    std::function<std::unique_ptr<TTrainDoc>()> NextPage;
    TNorvel90C971B8LineTimetable Form{Settings,
                                      {[this](const QString& routeKey, const QString& trainKey) {
                                           Asked << routeKey + ' ' + trainKey;
                                           return NextPage();
                                       },
                                       [this] { ++Cancels; }}};
};

TEST_F(StopListTest, OnlyAnotherAvailableTrainIsSearchedAgain) {
    Settings.Update([](TSettings& settings) { settings.PainSize = 150; });
    ASSERT_TRUE(Open({"", "own", "alert"}));
    EXPECT_EQ(Form.windowTitle(), "駅 0～駅 2の時刻表");
    EXPECT_EQ(QSize(Grid().columnWidth(0), Grid().rowHeight(0)), QSize(96, 27));
    Click("pnlLTSearch");
    ClickTrain(0);
    EXPECT_FALSE(Find("pnlLTSearch")->isEnabled());
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("現在の指定です。"));

    ClickTrain(2);
    EXPECT_TRUE(Find("mmoLineInfo")->isVisible());
    EXPECT_EQ(Form.findChild<QPlainTextEdit*>()->toPlainText(), "一行目\n二行目");
    QTest::keyClick(&Grid(), Qt::Key_Return);
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("2:00発、快速 高尾行きで再検索します。\r\n"
                                                  "この列車や便で再検索すると経路が大きく変わる場合があります。"));
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(Form.Choice().RouteKey + Form.Choice().TrainSelector, "ROUTEKEY2");
}

// The timetable of a bus leg names buses, in the button's caption as in its hint.
TEST_F(StopListTest, ABusTimetableSearchesWithTheChosenBus) {
    TNorvel90C971B8LineTimetable bus(Settings, {}, true);
    const auto* button = bus.findChild<QWidget*>("pnlLTSearch");
    EXPECT_EQ(button->accessibleName(), "選択したバスで再検索");
    EXPECT_FALSE(LoadPicture("LTSearch_BUS.bmp").isNull());
    EXPECT_EQ(Find("pnlLTSearch")->accessibleName(), "選択した列車や便で再検索");
}

TEST_F(StopListTest, PagingKeepsTheTrainCanBeCancelledAndClosesOnAnEmptyPage) {
    ASSERT_TRUE(Open(QStringList(21, "normal")));
    EXPECT_FALSE(Find("bbtLTAfter")->isEnabled());
    ClickTrain(3);
    NextPage = [this] {
        EXPECT_FALSE(Grid().isEnabled());
        Click("pnlLTSearch");
        return nullptr;
    };
    Click("bbtLTBefore");
    EXPECT_EQ(Cancels, 1);
    EXPECT_THAT(Asked, ElementsAre("ROUTE 00000000ABCD1234FFF6000A000A"));

    NextPage = [] { return std::make_unique<TTrainDoc>(SampleStopList(QStringList(21, "normal"))); };
    Click("bbtLTBefore");
    EXPECT_EQ(Grid().currentIndex().column(), 13);

    NextPage = [] { return std::make_unique<TTrainDoc>(SampleStopList({})); };
    Click("bbtLTBefore");
    EXPECT_THAT(Messages.Texts(), ElementsAre("列車時刻表の生成に失敗しました。"));
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(StopListTest, SavingCopiesOnlyAPageThatWasJustMade) {
    ASSERT_TRUE(Open({"own"}));
    QString proposed;
    QString target = Sandbox.Path("first.html");
    const TDialogDriver driver([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        proposed = name->text();
        name->setText(target);
        static_cast<QDialog&>(dialog).accept();
    });
    Click("bbtLTHtml");
    EXPECT_EQ(proposed, "駅 0－駅 2.html");
    EXPECT_TRUE(ReadPageFile(target).value().contains("0:01"));

    const QString printFile = Sandbox.Folders().InProgram("LineTimeTable.PRN");
    ASSERT_TRUE(QFile::remove(printFile) && QDir().mkdir(printFile));
    target = Sandbox.Path("second.html");
    Click("bbtLTHtml");
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_THAT(Messages.Texts(), ElementsAre("HTMLを保存しました。", "HTML保存に失敗しました。"));
}

} // namespace
} // namespace norvel
