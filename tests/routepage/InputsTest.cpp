#include "foundation/places/Codes.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/ui/StationEdit.h"
#include "support/mainwindow/RoutePageTest.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace norvel {
namespace {

using RouteInputs = TRoutePageTest;

constexpr char kTower[] = "横浜ランドマークタワー";
constexpr const char* kVias[] = {"TViaEdit", "edtTVia2", "edtTVia3", "edtTVia4"};

TEST_F(RouteInputs, EachFaultyInputIsNamedAndFocused) {
    constexpr char kPick[] = "駅名は候補リストから選択してください。";
    const struct {
        const char *Board, *Leave, *Via, *Message, *Focus;
    } cases[] = {
        {"", "横浜", "", "乗車駅を入力してください。", "TBoardEdit"},
        {"東京", "　 ", "", "下車駅を入力してください。", "TLeaveEdit"},
        {"東京", " 東京　", "", "乗車駅と下車駅が同じです。", "TBoardEdit"},
        {"どこか", "横浜", "", kPick, "TBoardEdit"},
        {"東京", "どこか", "", kPick, "TLeaveEdit"},
        {"東京", "横浜", kTower, kPick, "TViaEdit"}, // moved up from the third via
    };
    Start();
    EXPECT_FALSE(Find("TSearchBitBtn").isEnabled());
    EnterStations("東京", "横浜");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Message);
        Type("TBoardEdit", each.Board);
        Type("TLeaveEdit", each.Leave);
        Type("edtTVia3", each.Via);
        Click("TSearchBitBtn");
        EXPECT_EQ(Messages.TakeTexts(), QStringList{each.Message});
        EXPECT_EQ(FocusedName(), each.Focus);
    }
    EXPECT_FALSE(Session().HasResult());
}

// At the window's least height the inputs scroll; an input that a message puts the focus in is brought into sight.
TEST_F(RouteInputs, TheInputThatAMessageFocusesIsBroughtIntoSight) {
    Start();
    Window().resize(Window().minimumSize());
    auto& box = Find<QScrollArea>("scbLeftNorikaeSearch");
    QScrollBar& upDown = *box.verticalScrollBar();
    ASSERT_TRUE(WaitUntil([&] { return upDown.maximum() > 0; }));
    const auto inSight = [&](const QString& name) {
        const QWidget& input = Find(name);
        const QRect shown({}, box.viewport()->size());
        return shown.contains(QRect(input.mapTo(box.viewport(), QPoint()), input.size()));
    };

    EnterStations("東京", "横浜");
    Type("edtTVia4", "どこか");
    upDown.setValue(upDown.minimum());
    Click("TSearchBitBtn");
    ASSERT_EQ(Messages.TakeTexts(), QStringList{"駅名は候補リストから選択してください。"});
    ASSERT_EQ(FocusedName(), "TViaEdit");
    EXPECT_TRUE(inSight("TViaEdit"));

    Find<QLineEdit>("TViaEdit").clear();
    Type("TBoardEdit", "どこか");
    upDown.setValue(upDown.maximum());
    Click("TSearchBitBtn");
    ASSERT_EQ(Messages.TakeTexts(), QStringList{"駅名は候補リストから選択してください。"});
    ASSERT_EQ(FocusedName(), "TBoardEdit");
    EXPECT_TRUE(inSight("TBoardEdit"));
}

TEST_F(RouteInputs, EnterOnANameThatMatchesNothingMovesOn) {
    const struct {
        const char *Input, *Next;
    } cases[] = {
        {"TBoardEdit", "TLeaveEdit"},
        {"TLeaveEdit", "TViaEdit"}, // the search button stays disabled without a board station
        {"TViaEdit", "edtTVia2"},
        {"edtTVia3", "edtTVia4"},
    };
    Start();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Input);
        Type(each.Input, "存在しない");
        EXPECT_FALSE(Find<TStationEdit>(each.Input).CandidatesVisible());
        QTest::keyClick(&Find(each.Input), Qt::Key_Return);
        EXPECT_EQ(FocusedName(), each.Next);
        Find<QLineEdit>(each.Input).clear();
    }
    Window().ShowSearchPage(TPageKind::Timetable, TSubPage::Selection);
    Type("SStationEdit", "存在しない");
    EXPECT_FALSE(Find<TStationEdit>("SStationEdit").CandidatesVisible());
    QTest::keyClick(&Find("SStationEdit"), Qt::Key_Return);
    EXPECT_EQ(FocusedName(), "SStationEdit") << "an unknown station loads no lines";
    EXPECT_EQ(Messages.TakeTexts(), QStringList());
}

TEST_F(RouteInputs, EnterAndTabTakeNoCandidateOfATextTypedOver) {
    Start();
    auto& board = Find<TStationEdit>("TBoardEdit");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        board.setFocus();
        board.clear();
        QTest::keyClicks(&board, "shibuya");
        ASSERT_EQ(board.CandidateList()->Selected().value().Name, "渋谷");
        PressKey(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&board, "zzzz");
        EXPECT_FALSE(board.CandidatesVisible());
        PressKey(key);
        EXPECT_EQ(TextOf("TBoardEdit"), "zzzz");
        EXPECT_EQ(board.ChosenCode(), "");
        EXPECT_EQ(FocusedName(), "TLeaveEdit") << "as for any name that matches nothing";
    }

    // An unfinished syllable leaves the candidates as they were.
    board.setFocus();
    board.clear();
    QTest::keyClicks(&board, "shinjuk");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(TextOf("TBoardEdit"), "新宿");
    EXPECT_EQ(FocusedName(), "TLeaveEdit");
}

TEST_F(RouteInputs, NoStationInputOfTheWindowTakesACandidateOfATextTypedOver) {
    const struct {
        TPageKind Page;
        const char* Company; ///< the bus company whose inputs are shown
        int Tab;             ///< of the route bus inputs
        const char *Input, *Romaji;
    } inputs[] = {
        {TPageKind::Transfer, nullptr, 0, "TLeaveEdit", "shibuya"},
        {TPageKind::Transfer, nullptr, 0, "TViaEdit", "shibuya"},
        {TPageKind::Transfer, nullptr, 0, "edtTVia2", "shibuya"},
        {TPageKind::Transfer, nullptr, 0, "edtTVia3", "shibuya"},
        {TPageKind::Transfer, nullptr, 0, "edtTVia4", "shibuya"},
        {TPageKind::Transfer, nullptr, 0, "edtStationSearch", "shibuya"},
        {TPageKind::Timetable, nullptr, 0, "SStationEdit", "shibuya"},
        {TPageKind::Bus, "みやこバス", 0, "edtBusStop", "shibuya"},
        {TPageKind::Bus, "みやこバス", 1, "edtDropOff", "shibuya"},
        {TPageKind::Bus, "みやこバス", 2, "edtStation", "shibuya"},
        {TPageKind::Bus, "はまかぜバス", 0, "edtEBusStop", "yokohama"},
    };
    Start();
    for (const auto& each : inputs) {
        SCOPED_TRACE(each.Input);
        Window().ShowSearchPage(each.Page, TSubPage::Selection);
        if (each.Company) {
            auto& companies = Find<QComboBox>("cbxBusCompany");
            companies.setCurrentIndex(companies.findText(each.Company));
            emit companies.activated(companies.currentIndex());
            if (each.Input != QString("edtEBusStop"))
                Find<QTabWidget>("pgcBus").setCurrentIndex(each.Tab);
        }
        auto& input = Find<TStationEdit>(each.Input);
        ASSERT_TRUE(input.isVisible());
        input.setFocus();
        QTest::keyClicks(&input, each.Romaji);
        ASSERT_TRUE(input.CandidatesVisible());
        QTest::keyClick(&input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&input, "zzzz");
        QTest::keyClick(&input, Qt::Key_Return);
        Messages.TakeTexts();
        EXPECT_EQ(input.text(), "zzzz");
        EXPECT_EQ(input.Code(), "");
        EXPECT_FALSE(input.CandidatesVisible());
    }
}

TEST_F(RouteInputs, ALandmarkIsSearchedAsAPointUntilItsLastDay) {
    StartWithServer();
    TLmEntry fair = SampleLandmark();
    fair.Code = "7";
    fair.Name = "みなと博覧会";
    fair.StartDate = "20250601";
    fair.EndDate = "20250611";
    ASSERT_TRUE(InsertLandmark(Context().Stations.Database(), fair));
    Page().TakeStation("149", TStationSlot::Board);
    Page().TakeStation(LandmarkIdToCode(fair.Code), TStationSlot::Leave);
    Click("TSearchBitBtn");
    ASSERT_EQ(Messages.TakeTexts(), QStringList());
    EXPECT_EQ(Session().Params().Get("ST"), "10901");
    EXPECT_EQ(Session().Params().Get("VN2"), "000000000003088A0008ffff2461000Affff09930014ffff");
    EXPECT_FALSE(Session().Params().ContainsKey("VN1"));

    Find<QDateEdit>("TDatePicker").setDate(QDate(2025, 6, 12));
    Click("TSearchBitBtn");
    EXPECT_EQ(Messages.TakeTexts(), QStringList{"使用期間外のランドマークのため検索できません。"});
}

TEST_F(RouteInputs, SwapReversesTheJourneyAndClearEmptiesIt) {
    Start();
    Page().TakeStation(LandmarkIdToCode(SampleLandmark().Code), TStationSlot::Board);
    Page().TakeStation("149", TStationSlot::Current);
    Type(kVias[0], "横浜");
    Type(kVias[2], "品川");
    Click("TSwapBitBtn");
    const TRouteQuery query = Page().Query();
    EXPECT_EQ(query.Board.Name, "東京");
    EXPECT_EQ(query.Leave.Name, kTower);
    EXPECT_TRUE(IsLandmarkCode(query.Leave.Code));
    EXPECT_EQ(TextOf(kVias[0]) + ',' + TextOf(kVias[1]) + ',' + TextOf(kVias[2]), "品川,横浜,");
    EXPECT_EQ(FocusedName(), "TSearchBitBtn");

    Click("bbtClear");
    EXPECT_EQ(TextOf("TBoardEdit") + TextOf("TLeaveEdit") + TextOf(kVias[0]) + TextOf(kVias[1]), "");
    EXPECT_EQ(FocusedName(), "TBoardEdit");
    EXPECT_FALSE(Find("TSearchBitBtn").isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuSearchExec").isEnabled());
}

TEST_F(RouteInputs, TheTimeCarriesAndNowAddsItsMinutes) {
    ASSERT_TRUE(WriteSetting(Folders(), "NOWVALUE", "5"));
    Start();
    auto& time = Find<QTimeEdit>("TTimePicker");
    time.setTime({10, 59});
    time.setFocus();
    time.setCurrentSection(QDateTimeEdit::MinuteSection);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(time.time(), QTime(11, 0));
    PressKey(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(time.time(), QTime(10, 59));

    Clock.Time = QDateTime(QDate(2026, 6, 10), QTime(23, 57, 30));
    Click("bbtNow");
    EXPECT_EQ(QDateTime(Page().Query().Date, Page().Query().Time), QDateTime(QDate(2026, 6, 11), QTime(0, 2)));
}

TEST_F(RouteInputs, TheLastTrainNeedsNoTime) {
    StartWithServer();
    QTest::mouseClick(&Find("rdoLastTrain"), Qt::LeftButton, {}, {8, 8});
    Search("東京", "横浜");
    EXPECT_EQ(Session().Params().Get("api"), "Shuden");
    EXPECT_FALSE(Session().Params().ContainsKey("TM"));
    EXPECT_EQ(Session().ShownTimeKind(), TTimeKind::LastTrain);
    for (const char* name : {"TTimePicker", "bbtNow", "TPriorityComboBox"})
        EXPECT_FALSE(Find(name).isEnabled()) << name;
    EXPECT_FALSE(Find<QAction>("mnuSearchTen").isEnabled());

    QTest::mouseClick(&Find("TArrivalRadioButton"), Qt::LeftButton, {}, {8, 8});
    ChooseMenuItem("mnuSearchTen");
    EXPECT_EQ(Session().Params().Get("TM"), "0910");
    EXPECT_EQ(Session().ShownTimeKind(), TTimeKind::Departure);
}

TEST_F(RouteInputs, TheNextStartFindsStationsConditionsAndFoldAsTheyWere) {
    StartWithServer();
    Type(kVias[1], "品川");
    Search(kTower, "東京");
    Choose("TWaitingComboBox", "ゆっくり");
    EXPECT_EQ(Session().Params().Get("TP"), "1");
    Click("TExtendButton");
    const TRouteQuery before = Page().Query();

    Start();
    const TRouteQuery after = Page().Query();
    EXPECT_EQ(after.Board, before.Board);
    EXPECT_EQ(after.Leave, before.Leave);
    EXPECT_EQ(after.Vias[0].Name, "品川");
    EXPECT_EQ(after.Transfer, 2);
    EXPECT_TRUE(Find("TSearchBitBtn").isEnabled());
    EXPECT_EQ(TextOf("TExtendButton"), "▼");
}

// Digits go into the section at the cursor wherever the cursor is, also when a click put it inside a full section.
TEST_F(RouteInputs, EveryDateAndTimeBoxTakesDigitsInEverySection) {
    Start();
    const struct {
        const char* Box;
        TPageKind Page;
        const char* Start; ///< as the box shows 2026/06/10 10:30
        const char* Typed;
        const char* Shown;
        const char* Next; ///< typed after that, where a full section has moved the cursor on
        const char* ShownAfter;
    } cases[] = {
        {"TDatePicker", TPageKind::Transfer, "2026/06/10", "2027", "2027/06/10", "07", "2027/07/10"},
        {"TTimePicker", TPageKind::Transfer, "10:30", "08", "08:30", "45", "08:45"},
        {"TAirDatePicker", TPageKind::Air, "26/06/10", "27", "27/06/10", "07", "27/07/10"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Box);
        Window().ShowSearchPage(each.Page, TSubPage::Result);
        auto& box = Find<QDateTimeEdit>(each.Box);
        box.setDateTime(QDateTime(QDate(2026, 6, 10), QTime(10, 30)));
        ASSERT_EQ(box.text(), each.Start);
        auto& line = *box.findChild<QLineEdit*>();
        // Inside the first section, after its first digit.
        const int x = line.fontMetrics().horizontalAdvance(box.text().left(1)) + 3;
        QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(x, line.height() / 2));
        ASSERT_GT(line.cursorPosition(), 0);
        ASSERT_TRUE(line.selectedText().isEmpty());
        ASSERT_TRUE(box.hasFocus());
        QTest::keyClicks(&box, each.Typed);
        EXPECT_EQ(box.text(), each.Shown);
        // The next section takes them as well.
        QTest::keyClicks(&box, each.Next);
        EXPECT_EQ(box.text(), each.ShownAfter);
    }
}

} // namespace
} // namespace norvel
