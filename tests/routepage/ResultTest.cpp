#include "controls/buttons/ImageBtn.h"
#include "controls/lists/ResultScrollList.h"
#include "mainwindow/route/search/TransportConditions.h"
#include "platform/Files.h"
#include "results/route/RouteTexts.h"
#include "results/ui/ResultPane.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QTabBar>

namespace norvel {
namespace {

class RouteResult : public TRoutePageTest {
protected:
    TResultScrollList& List() { return Find<TResultScrollList>("scbResultList"); }
    QTabBar& Tabs() { return Find<QTabBar>("TDetailTabControl"); }
    QString Departure() { return TimeText(*Session().Route().LineList->First().StationFrom->Time); }
    std::string Heading() { return ReadTextLines(Session().Writer().HeadingPath())->join('\n').toStdString(); }

    QStringList Presets() {
        QStringList items;
        for (auto& box = Find<QComboBox>("TSearchOptionComboBox"); items.size() < box.count();)
            items << box.itemText(items.size());
        return items;
    }
};

using testing::HasSubstr;

TEST_F(RouteResult, TwoStationsTypedInRomajiGiveARoute) {
    StartWithServer();
    QTest::keyClicks(QApplication::focusWidget(), "toukyou\t");
    QTest::keyClicks(QApplication::focusWidget(), "yokohama\r");
    ASSERT_EQ(FocusedName(), "TSearchBitBtn");
    PressKey(Qt::Key_Return);

    ASSERT_EQ(Messages.Texts(), QStringList());
    EXPECT_THAT(Session().Params().ToQueryString().toStdString(),
                testing::MatchesRegex("api=Norikae&TM=0900&SR=0&RP=0&SF=149&ST=1104&CV=1&DT=20250611&EP=0&AIR=0&"
                                      "SG=0000000011110000&CHAR=1&.*&media=none&CP=1&PN=3&NF=0&TP=0&BS=1&DC=0&TR=0.*"));
    EXPECT_TRUE(Page().Pane().isVisible());
    EXPECT_EQ(Page().Pane().RouteLayout().Rows.back().Code, "1104");
    EXPECT_EQ(TextOf("TDetailRequiredLabel4"), "25");
    EXPECT_EQ(TextOf("TDetailFareLabel2"), "490");
    EXPECT_EQ(TextOf("TDetailTransLabel2"), "0");
    EXPECT_THAT(Heading(), HasSubstr("09:05発 東京"));
    EXPECT_EQ(FocusedName(), "TResultScreen");
    EXPECT_EQ(Presets(), QStringList{"選択してください"});

    EXPECT_FALSE(Find("TSearchBitBtn").isEnabled());
    Find<QDateEdit>("TDatePicker").setDate(QDate(2025, 6, 12));
    PressKey(Qt::Key_F5);
    EXPECT_EQ(Session().Params().Get("DT"), "20250612");
}

// At the window's least width each button over the route stands whole within the window: the gaps between the
// groups give way first, so that the window's parts never need more than its least width.
TEST_F(RouteResult, AtTheLeastWidthEveryCommandOverTheRouteIsShownWhole) {
    StartWithServer();
    Window().resize(Window().minimumWidth(), 600);
    Search("東京", "横浜");
    ASSERT_TRUE(Session().HasResult());
    EXPECT_LE(Window().centralWidget()->minimumSizeHint().width(), Window().minimumWidth());
    QStringList cut;
    for (const TImageBtn* button : Find("pnlTResultMenu").findChildren<TImageBtn*>()) {
        const int right = button->mapTo(&Window(), QPoint(button->width(), 0)).x();
        if (button->size() != button->sizeHint() || right > Window().width())
            cut << button->objectName();
    }
    EXPECT_EQ(cut, QStringList());
}

TEST_F(RouteResult, KeysWorkWithoutAWindowManager) {
    StartWithServer();
    EnterStations("東京", "横浜");
    // As after another program's window closed on a bare X server: no window is active, and yet keys reach this one.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(QApplication::activeWindow());
    QTest::keyClick(Window().focusWidget(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(Session().HasResult());
    EXPECT_EQ(Session().Params().Get("DT"), "20250611");

    // A message closed with Enter gives the keyboard back, so shortcuts and menu keys work again.
    QApplication::setActiveWindow(&Window());
    TDialogDriver enter([](TNorvelMsgForm& form) { QTest::keyClick(form.focusWidget(), Qt::Key_Return); });
    Type("edtStationSearch", "存在しない");
    PressKey(Qt::Key_Return);
    ASSERT_EQ(enter.Count, 1);
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &Window(); }));
    Find<QDateEdit>("TDatePicker").setDate(QDate(2025, 6, 12));
    PressKey(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Session().Params().Get("DT"), "20250612");
    PressKey(Qt::Key_S, Qt::AltModifier);
    auto& menu = Find<QMenu>("mnuSearch");
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(RouteResult, TabsListAndKeysChooseTheSameRoute) {
    ASSERT_TRUE(WriteSetting(Folders(), "Output", "2"));
    StartWithServer();
    Search("東京", "横浜");
    const int count = Session().RouteCount();
    ASSERT_GE(count, 10);
    ASSERT_EQ(Tabs().count(), count);
    const auto expectShown = [&](int index) {
        EXPECT_EQ(Session().RouteIndex(), index);
        EXPECT_EQ(Tabs().currentIndex(), index);
        EXPECT_EQ(List().SelectedIndex(), index + 1);
        EXPECT_THAT(Heading(), HasSubstr(Departure().toStdString() + "発"));
    };
    PressKey(Qt::Key_PageUp, Qt::ControlModifier);
    expectShown(count - 1);
    QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(1).center());
    expectShown(1);

    for (const char* next : {"TBoardEdit", "scbResultList"}) {
        PressKey(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(FocusedName(), next);
    }
    PressKey(Qt::Key_Down);
    expectShown(2);
    QTest::mouseClick(&Find("TPassRadioOn"), Qt::LeftButton, {}, {8, 8});
    expectShown(2);
    EXPECT_TRUE(Session().PassMode() && Context().Settings.Get().Pass);
}

TEST_F(RouteResult, TheNextTrainReplacesOnlyTheShownRoute) {
    StartWithServer();
    Search("東京", "横浜");
    const int count = Session().RouteCount();
    const std::optional<TRouteDetail> all = Page().FollowUps().SearchRouteDetail();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Document->RouteList->GetCount(), count);

    PressKey(Qt::Key_PageDown, Qt::ControlModifier);
    const QString before = Departure();
    const QStringList firstRow = List().Rows()[0].Lines;
    const QSignalSpy replaced(&Session(), &TRouteSession::RouteReplaced);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    PressKey(Qt::Key_Down, Qt::ControlModifier); // too quick to count
    ASSERT_TRUE(WaitUntil([&] { return !replaced.isEmpty(); }));
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(replaced.size(), 1);
    EXPECT_GT(Departure(), before);
    EXPECT_EQ(List().RowCount(), count);
    EXPECT_EQ(List().Rows()[0].Lines, firstRow);
    EXPECT_TRUE(List().Rows()[1].Lines[1].contains(Departure()));
    EXPECT_EQ(Tabs().currentIndex(), 1);
    EXPECT_EQ(FocusedName(), "TResultScreen");

    const std::optional<TRouteDetail> alone = Page().FollowUps().SearchRouteDetail();
    ASSERT_TRUE(alone);
    const TLine& leg = alone->Document->RouteList->GetItem(alone->RouteIndex).LineList->First();
    EXPECT_EQ(TimeText(*leg.StationFrom->Time), Departure());
    EXPECT_TRUE(leg.LineTransitInfoList);
    EXPECT_EQ(Messages.Texts(), QStringList());
}

TEST_F(RouteResult, ALongerTransferTimeIsSearchedForTheShownRoute) {
    StartWithServer();
    Search("吉祥寺", "横浜");
    const auto& controls = Page().Pane().RouteLayout().Controls;
    const auto button = std::ranges::find_if(
        controls, [](const TPaneControl& control) { return std::holds_alternative<TTransferTime>(control.What); });
    ASSERT_NE(button, controls.end());
    const TTransferTime transfer = std::get<TTransferTime>(button->What);
    const QString paramNT = transfer.ParamNT(std::ranges::max(transfer.Choices()));
    const int arrival = Session().Route().LineList->Last().StationTo->Time->ToMinutes();

    ASSERT_TRUE(Page().FollowUps().SearchWithTransferTime(paramNT).Succeeded());
    EXPECT_GT(Session().Route().LineList->Last().StationTo->Time->ToMinutes(), arrival);
    EXPECT_EQ(Session().Route().ParamNT, paramNT);
    EXPECT_TRUE(Page().FollowUps().SearchRouteDetail());
}

TEST_F(RouteResult, ASeatChargeChangesTheFareEverywhere) {
    StartWithServer();
    Search("東京", "新大阪");
    const QString before = TextOf("TDetailFareLabel2");
    const QPointer chooser = &Find<QComboBox>("ChargeComboBox");
    Choose("ChargeComboBox", chooser->itemText(chooser->count() - 1));
    ASSERT_TRUE(WaitUntil([&] { return TextOf("TDetailFareLabel2") != before; }));

    const QString fare = TextOf("TDetailFareLabel2") + "円";
    EXPECT_TRUE(List().Rows()[0].Lines.last().endsWith(fare));
    EXPECT_THAT(Heading(), HasSubstr(fare.toStdString()));
    EXPECT_TRUE(chooser) << "the pane stays";
}

TEST_F(RouteResult, PresetsFollowTheRouteAndCanBeLifted) {
    StartWithServer();
    Search("東京", "新横浜");
    Choose("TExpressComboBox", "利用する");
    ASSERT_EQ(Presets(),
              (QStringList{"選択してください", "新幹線＆飛行機を使わない", "新幹線を使わない", "在来線のみ"}));

    Choose("TSearchOptionComboBox", "在来線のみ");
    EXPECT_EQ(Session().Params().Get("TU"), "00222220");
    EXPECT_EQ(Presets(), (QStringList{"選択してください", "選択なし"}));
    EXPECT_TRUE(Find("TSearchBitBtn").isEnabled());

    Choose("TSearchOptionComboBox", "選択なし");
    EXPECT_TRUE(Presets().contains("新幹線を使わない"));
    EXPECT_EQ(Messages.Texts(), QStringList());
}

TEST_F(RouteResult, ADetourAvoidsTheDisruptedLineUntilTheNextSearch) {
    StartWithServer();
    Search("新橋", "渋谷");
    const auto ridesGinzaLine = [this] {
        return std::ranges::any_of(*Session().Route().LineList,
                                   [](const TLine& leg) { return leg.LineName.contains("銀座線"); });
    };
    ASSERT_TRUE(ridesGinzaLine());
    const QSignalSpy replaced(&Session(), &TRouteSession::ResultReplaced);
    Click("JikoBtnImage");
    Click("btnSubRoute");
    ASSERT_TRUE(WaitUntil([&] { return !replaced.isEmpty() || !Messages.Texts().isEmpty(); }));
    ASSERT_EQ(Messages.Texts(), QStringList());
    EXPECT_EQ(Session().Params().Get("BL"), "0000000003F1");
    EXPECT_FALSE(ridesGinzaLine());

    Page().Search();
    EXPECT_TRUE(ridesGinzaLine());
}

TEST(AvoidedLines, HoldAtMostFiveDifferentCodes) {
    EXPECT_EQ(AddAvoidedLines("", {"100", "4660", "100"}), "0000000000641234");
    EXPECT_EQ(AddAvoidedLines("0000000000641234", {"25618", "x", "1"}), "00000000006412346412");
    EXPECT_EQ(AddAvoidedLines(kNoAvoidedLines, {"1", "2", "3", "4", "5", "6"}), std::nullopt);
    EXPECT_EQ(AddAvoidedLines(kNoAvoidedLines, {}), std::nullopt);
}

} // namespace
} // namespace norvel
