#include "PaneFixture.h"
#include "results/text/LegLines.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextEdit>

namespace norvel {

class ResultPane : public TPaneFixture {
protected:
    /// Top and height of each fare band.
    QList<std::pair<int, int>> Bands() const {
        QList<std::pair<int, int>> bands;
        for (const TPaneItem& item : pane_.RouteLayout().Items) {
            if (item.Layer == TPaneItem::TLayer::Ground && item.Bounds.left() > 0)
                bands << std::pair(item.Bounds.top(), item.Bounds.height());
        }
        return bands;
    }

    QListWidget* OpenTimeList() {
        Click("NorikaeTimeBtn");
        QListWidget* list = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (list = pane_.findChild<QListWidget*>()) && list->isVisible(); }));
        return list;
    }
};

TEST_F(ResultPane, LaysOutRowsAtTheUsersScale) {
    settings_.Update([](TSettings& settings) { settings.PainSize = 150; });
    Show(SavedResult("route"));
    const TPaneLayout& layout = pane_.RouteLayout();
    ASSERT_EQ(layout.Rows.size(), 4u);
    EXPECT_EQ(layout.Rows[2].Bounds, QRect(0, 176, 675, 45));
    EXPECT_EQ(Item("pain_norikae_no.bmp").Bounds, QRect(145, 100, 21, 21));
    EXPECT_EQ(Item("pain_norikae_yes.bmp").Hint, "移動約6分 待ち約12分");
    EXPECT_TRUE(Items("△ 8:41着").isEmpty()); // the train runs through there
    EXPECT_EQ(Item("　  9:09発").Bounds.top(), 201);
    EXPECT_EQ(Item("[ 2時間2分 ]").Bounds.right(), 144);
    EXPECT_EQ(Item("7,670 円").Bounds.right(), 675 + 161);
    EXPECT_EQ(Item("桜木町").Hint, "さくらぎちょう");
    EXPECT_EQ(Child("NorikaeTimeBtn").geometry(), QRect(103, 177, 42, 42));
    EXPECT_EQ(Child("NorikaeTimeBtn").text(), "6");
}

TEST_F(ResultPane, MarksOnlyTheFirstTimeAfterMidnightAndBreaksTheBandBetweenFares) {
    Show(SavedResult("last_train"));
    EXPECT_EQ(Item("　  0:31着").Hint, "日付が変わりました。2009/05/16");
    EXPECT_EQ(Item("　  0:31着").Color, 0x9900E5u);
    EXPECT_EQ(Item("　  0:31発").Hint, "2009/05/16");
    // The row where the day changes tells the date beside its station, and the route's text beside the time.
    ASSERT_EQ(Items("（5月16日）").size(), 1);
    EXPECT_LT(std::abs(Item("（5月16日）").Bounds.top() - Item("　  0:31着").Bounds.top()), 30);
    EXPECT_GT(Item("（5月16日）").Bounds.left(), 147);
    const QStringList text = LegLines(SavedResult("last_train").RouteList->First(), false, TLegDetail::None);
    EXPECT_EQ(text.filter("（5月16日）"), QStringList{"｜　　0:31着（5月16日）"});
    EXPECT_EQ(Bands(), (QList<std::pair<int, int>>{{0, 30}, {30, 29}, {59, 13}, {76, 14}, {89, 29}, {118, 30}}));

    // Without a previous/next-train key there is nothing to search again with.
    EXPECT_FALSE(pane_.ClickResearchButton(TResearchKind::NextDeparture));
    EXPECT_FALSE(Item("山手線").Link);
}

TEST_F(ResultPane, ALongLineNameWidensEveryRow) {
    const QString name(40, u'線');
    Show(MakeResult({MakeLeg(1, "1001 東京 7:05", "1002 品川 7:15", name, "JR", "1", "160")}));
    const int width = Item(name).Bounds.right() + 1 + 10;
    EXPECT_EQ(pane_.RouteLayout().Rows[0].Bounds.width(), width);
    EXPECT_EQ(pane_.RouteLayout().Rows[1].TownIcon.x(), width - 36);
}

TEST_F(ResultPane, PassBoundariesInsideALegGetRows) {
    Show(InnerPassResult(), 0, true);
    EXPECT_EQ(Item("定期券利用の方が高額です。").Bounds.top(), 0);
    ASSERT_EQ(pane_.RouteLayout().Rows.size(), 4u);
    EXPECT_EQ(Items("京浜東北線").size(), 3);
    EXPECT_EQ(Items("定期").size(), 2);
    EXPECT_EQ(Item("定期\n区間").Bounds.top(), pane_.RouteLayout().Rows[1].Bounds.bottom() + 1);
    EXPECT_TRUE(document_.RouteList->First().LineList->First().ExceptChargeInfoList->First().IsDefault());

    Show(InnerPassResult(), 0, false);
    EXPECT_EQ(pane_.RouteLayout().Rows.size(), 2u);
    EXPECT_TRUE(Items("定期").isEmpty());
}

TEST_F(ResultPane, ABrokenRouteLeavesNothingBehind) {
    const std::function<void(TTrainDoc&)> damages[] = {
        [](TTrainDoc& document) { document.Condition = {}; },
        [](TTrainDoc& document) { document.RouteList->GetItem(0).LineList = {}; },
        [](TTrainDoc& document) { document.RouteList->GetItem(0).LineList->GetItem(2).StationTo = {}; },
        [](TTrainDoc& document) { document.RouteList->GetItem(0).LineList->GetItem(1).StationTo->Time->Hour = "x"; },
    };
    for (const auto& damage : damages) {
        Show(SavedResult("route"));
        damage(document_);
        EXPECT_FALSE(pane_.BuildResultPane(document_, 0, false));
        EXPECT_EQ(messages_.TakeTexts(), QStringList{"結果が取得できませんでした"});
        EXPECT_TRUE(pane_.RouteLayout().Items.empty());
        EXPECT_TRUE(Child<QWidget>("pnlTPain").children().isEmpty());
        EXPECT_FALSE(pane_.SideBar().isVisible());
    }
}

TEST_F(ResultPane, LinksAndButtonsSpeakFromTheEventLoop) {
    Show(SavedResult("route"));
    QSignalSpy trains(&pane_, &TResultPane::TrainLinkClicked);
    ClickAt(Item("横浜線(快速) 八王子 行").Bounds.center());
    ASSERT_TRUE(WaitUntil([&] { return trains.count(); }));
    EXPECT_EQ(trains[0], QVariantList({"0000000000A20000000A000A", "この列車は直通運転です", false}));
    EXPECT_EQ(pane_.SideBar().ShownStation()->Name, "京都");

    // A receiver may rebuild the pane; a second click on the route that is gone then counts for nothing.
    QList<TResearchKind> kinds;
    QObject::connect(&pane_, &TResultPane::NeighbourTrainRequested, [&](TResearchKind kind) {
        kinds << kind;
        Show(FlightResult());
    });
    Click("prev_st");
    Click("next");
    ASSERT_TRUE(WaitUntil([&] { return kinds.size(); }));

    QSignalSpy maps(&pane_, &TResultPane::LegMapClicked);
    ClickAt(Item("連絡徒歩").Bounds.center());
    ASSERT_TRUE(WaitUntil([&] { return maps.count(); }));
    EXPECT_EQ(maps[0][0], "3");
    EXPECT_EQ(kinds, QList{TResearchKind::PreviousArrival});
}

TEST_F(ResultPane, ChargeChooserReportsThePickedCharge) {
    Show(SavedResult("route"));
    auto& chooser = Child<QComboBox>("ChargeComboBox");
    EXPECT_EQ(chooser.currentText(), "[指定席]  5,490円");
    QSignalSpy chosen(&pane_, &TResultPane::ChargeChosen);
    QTest::keyClick(&chooser, Qt::Key_Down);
    ASSERT_TRUE(WaitUntil([&] { return chosen.count(); }));
    EXPECT_EQ(chosen[0], QVariantList({2, 2}));
}

TEST_F(ResultPane, AShortTransferTimeMustBeConfirmed) {
    Show(SavedResult("route"));
    QSignalSpy chosen(&pane_, &TResultPane::TransferTimeChosen);
    QListWidget* list = OpenTimeList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentItem()->text(), "6分");

    messages_.Answers = {TModalResult::Cancel};
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return messages_.Messages.size() == 1; }));
    ASSERT_EQ(pane_.findChild<QListWidget*>(), list);
    EXPECT_TRUE(list->isVisible());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->currentItem()).center());
    ASSERT_TRUE(WaitUntil([&] { return chosen.count() && !pane_.findChild<QListWidget*>(); }));
    EXPECT_EQ(chosen, QList<QVariantList>{{"000008661005"}});

    list = OpenTimeList();
    ASSERT_TRUE(list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return chosen.count() == 2; }));
    EXPECT_EQ(chosen[1][0], "000008660000");
    EXPECT_EQ(messages_.Messages.size(), 2);
}

TEST_F(ResultPane, DisruptionWindowOffersADetourOnlyForTheShownRoute) {
    Show(SavedResult("route"));
    Click("JikoBtnImage");
    EXPECT_EQ(Child<QTextEdit>("JikoMemo").toPlainText().split('\n'),
              QStringList({"【関東】", "15分以上の遅れをお知らせします。", QString(62, '-'), "2009/05/15 08:05 横浜線",
                           "信号点検 & 混雑のため遅れています。"}));
    QSignalSpy detours(&pane_, &TResultPane::DetourRequested);
    Click("btnSubRoute");
    ASSERT_TRUE(WaitUntil([&] { return detours.count(); }));
    EXPECT_EQ(avoided_, QStringList{"102"});

    hasRoomToAvoid_ = false;
    Click("JikoBtnImage");
    Click("btnSubRoute");
    EXPECT_EQ(messages_.Texts(), QStringList{"迂回経路検索ができませんでした"});

    Click("JikoBtnImage");
    Show(SavedResult("route"), 1);
    EXPECT_TRUE(Child("JikoBtn").isVisible());
    EXPECT_FALSE(Child("btnSubRoute").isVisible());
}

TEST_F(ResultPane, SeatInquiryEncodesTheFlightsName) {
    Show(FlightResult());
    Click("AirSeatButton");
    EXPECT_EQ(opener_.Opened, QStringList{"http://links.example/reserve?DEP=9001&ARR=9002&LINE=%90%C2%8B%F3%26501%95%D6"
                                          "&MONTH=200905&DAY1=1&DAY2=5&DEP_T=830&ARR_T=1005"});
}

} // namespace norvel
