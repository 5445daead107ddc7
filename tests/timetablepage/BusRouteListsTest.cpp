#include "controls/Theme.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/bus/BusPage.h"
#include "platform/Files.h"
#include "stations/queries/BusQueries.h"
#include "stations/queries/LandmarkQueries.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"
#include "timetables/ui/bus/BusTimetableView.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>

namespace norvel {
namespace {

using testing::ElementsAre;

TEST(RouteFamilies, StandWhereTheirFirstRouteWouldWithTheirRoutesUnderThem) {
    const TChoices routes = {{"1", "港線　往"}, {"2", "循環線"}, {"3", "港線　復"}, {"4", "市役所線"}, {"5", "港線"}};
    // 循環線 is alone in its family, so it stands as it is; 港線 itself names no more than the family.
    const std::map<QString, QString> families = {{"1", "港線"}, {"2", "循環線"}, {"3", "港線"}, {"5", "港線"}};
    EXPECT_THAT(GroupRouteFamilies(routes, families),
                ElementsAre(TRouteChoice{"港線", {"1", "3", "5"}}, TRouteChoice{"往", {"1"}, true},
                            TRouteChoice{"復", {"3"}, true}, TRouteChoice{"港線", {"5"}, true},
                            TRouteChoice{"循環線", {"2"}}, TRouteChoice{"市役所線", {"4"}}));
    EXPECT_THAT(GroupRouteFamilies(routes, {}), testing::SizeIs(routes.size()));
}

/// A GTFS folder of a test's own.
class TFeedFolder {
public:
    QString Path() const { return folder_.path(); }

protected:
    void Write(const QString& name, const QByteArray& content) const {
        if (!WriteFileBytes(folder_.filePath(name), content))
            throw TError("cannot write " + name);
    }

private:
    QTemporaryDir folder_;
};

/// A bus company's feed in the form of GTFS-JP, with route families: 港線 往 and 復 (駅前, 中町, 港), the loop
/// 循環線 (駅前, 中町, 市役所, 駅前), and 市役所線 (中町, 市役所), which ends at 市役所.
class TFamilyFeed : public TFeedFolder {
public:
    TFamilyFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_url,agency_timezone\n"
                            "hb,浜風バス株式会社,https://bus.invalid,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                           "A,駅前,35,135.00\nB,中町,35,135.01\nC,市役所,35.01,135.01\nD,港,35,135.03\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type,jp_parent_route_id\n"
                            "p1,hb,,港線　往,3,港線\nc1,hb,,循環線,3,循環線\np2,hb,,港線　復,3,港線\n"
                            "s1,hb,,市役所線,3,\n");
        Write("calendar.txt",
              "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
              "all,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("trips.txt", "route_id,service_id,trip_id\np1,all,t1\np2,all,t2\nc1,all,t3\ns1,all,t4\n");
        Write("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                                "t1,9:00:00,9:00:00,A,1\nt1,9:05:00,9:05:00,B,2\nt1,9:10:00,9:10:00,D,3\n"
                                "t2,10:00:00,10:00:00,D,1\nt2,10:05:00,10:05:00,B,2\nt2,10:10:00,10:10:00,A,3\n"
                                "t3,9:30:00,9:30:00,A,1\nt3,9:35:00,9:35:00,B,2\nt3,9:40:00,9:40:00,C,3\n"
                                "t3,9:45:00,9:45:00,A,4\n"
                                "t4,11:00:00,11:00:00,B,1\nt4,11:05:00,11:05:00,C,2\n");
    }
};

/// One route of a company, both named at length as real operators name them.
class TLongNamesFeed : public TFeedFolder {
public:
    TLongNamesFeed() {
        Write("agency.txt", "agency_id,agency_name,agency_url,agency_timezone\n"
                            "hb,浜風臨海交通バス株式会社,https://bus.invalid,Asia/Tokyo\n");
        Write("stops.txt", "stop_id,stop_name,stop_lat,stop_lon\n"
                           "A,駅前,35,135.00\nB,中町,35,135.01\nC,フェリーターミナル前,35,135.02\n");
        Write("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                            "r,hb,,港・市役所・ろう学校線２　往（中町経由）,3\n");
        Write("calendar.txt",
              "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
              "all,1,1,1,1,1,1,1,20250101,20251231\n");
        Write("trips.txt", "route_id,service_id,trip_id\nr,all,t\n");
        Write("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                                "t,9:00:00,9:00:00,A,1\nt,9:05:00,9:05:00,B,2\nt,9:10:00,9:10:00,C,3\n");
    }
};

/// The bus page of the route finder on a feed, exported and served as a user would.
template <class TFeed>
class TBusPageTest : public TRouteFinderTest {
protected:
    void SetUp() override {
        for (const QString& folder : {Folders().Program, Folders().UserData}) {
            QProcess exporter;
            exporter.start(SuiteFolder() + "/norvel-server", {"export", "--network", feed_.Path(), "--out", folder});
            ASSERT_TRUE(exporter.waitForFinished(120'000));
            ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
        }
        Server.emplace(Sandbox, TLocalServer::kUsualTime, feed_.Path());
        Clock.Time = QDateTime::fromString(TLocalServer::kUsualTime, "yyyyMMddHHmmss");
        Start();
        Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    }
    QTableWidget& Routes() { return Find<QTableWidget>("sgdBusRoute"); }
    QStringList Column(const QTableWidget& grid, int column) {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        return texts;
    }
    QStringList Items(const QComboBox& box) {
        QStringList items;
        for (int index = 0; index < box.count(); ++index)
            items << box.itemText(index);
        return items;
    }
    void Choose(const QString& name, const QString& item) {
        auto& box = Find<QComboBox>(name);
        box.setCurrentIndex(box.findText(item));
        ASSERT_GE(box.currentIndex(), 0) << item.toStdString();
        emit box.activated(box.currentIndex());
    }
    void Board(const QString& stop) {
        Find<QTabWidget>("pgcBus").setCurrentIndex(0);
        auto& edit = Find<QLineEdit>("edtBusStop");
        edit.setFocus();
        edit.clear();
        QInputMethodEvent typed;
        typed.setCommitString(stop);
        QApplication::sendEvent(&edit, &typed);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    TFeed feed_;
    std::optional<TLocalServer> Server;
};

using BusRouteListsTest = TBusPageTest<TFamilyFeed>;
using BusPageNamesTest = TBusPageTest<TLongNamesFeed>;

TEST_F(BusRouteListsTest, TheRouteFilterOffersFamiliesWithTheirRoutesUnderThem) {
    Find<QTabWidget>("pgcBus").setCurrentIndex(3);
    EXPECT_THAT(Items(Find<QComboBox>("cbxRoute")),
                ElementsAre("すべて", "港線", "　往", "　復", "循環線", "市役所線"));
    Choose("cbxRoute", "港線");
    EXPECT_THAT(Column(Routes(), 0), ElementsAre("港線　往", "港線　復"));
    Choose("cbxRoute", "　復");
    EXPECT_THAT(Column(Routes(), 0), ElementsAre("港線　復"));
    EXPECT_THAT(Column(Routes(), 2), ElementsAre("駅前"));
}

TEST_F(BusRouteListsTest, AStopIsNoDestinationOfItselfButALoopFromItStays) {
    Board("市役所");
    EXPECT_THAT(Items(Find<QComboBox>("cbxBSDirection")), ElementsAre("すべて", "駅前"));
    EXPECT_THAT(Column(Routes(), 0), ElementsAre("循環線"));
    Board("駅前");
    EXPECT_TRUE(Column(Routes(), 0).contains("循環線")) << "the loop sets off from 駅前 and comes back";
}

TEST_F(BusRouteListsTest, TheColumnsFitTheirContents) {
    Board("中町");
    const QTableWidget& grid = Routes();
    ASSERT_GE(grid.rowCount(), 1);
    for (int column : {0, 3}) {
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString text = grid.item(row, column)->text();
            EXPECT_GE(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
    }
    EXPECT_LT(grid.columnViewportPosition(2) + grid.fontMetrics().horizontalAdvance("駅前"), grid.viewport()->width())
        << "the destinations stay in sight";
}

TEST_F(BusRouteListsTest, AChoiceThatNamesNoTimetableTakesTheShownOneAway) {
    Board("中町");
    Choose("cbxBSDirection", "港");
    Click("bbtShowBTimeTable");
    auto& view = *Window().findChild<TBusTimetableView*>();
    ASSERT_TRUE(view.Shown());
    // 港 is where the route ends: no timetable there.
    auto& stops = Find<QTableWidget>("dgdBusRoute");
    const int last = stops.rowCount() - 1;
    ASSERT_EQ(stops.item(last, 0)->text(), "港");
    QTest::mouseClick(stops.viewport(), Qt::LeftButton, {}, stops.visualItemRect(stops.item(last, 0)).center());
    EXPECT_FALSE(Find<QAbstractButton>("bbtShowBTimeTable").isEnabled());
    EXPECT_FALSE(view.Shown());
    EXPECT_FALSE(Find<QAbstractButton>("bbtBPrint").isEnabled());
}

// The highlighted row of either grid is the choice, also when the arrow keys moved it; another route takes the
// timetable of the last away.
TEST_F(BusRouteListsTest, TheHighlightIsTheChoiceAndAnotherRouteTakesTheShownTimetableAway) {
    Board("駅前");
    auto& stops = Find<QTableWidget>("dgdBusRoute");
    ASSERT_EQ(Column(Routes(), 0).first(), "港線　往");
    ASSERT_EQ(stops.item(0, 0)->text(), "駅前");
    QTest::mouseClick(stops.viewport(), Qt::LeftButton, {}, stops.visualItemRect(stops.item(0, 0)).center());
    QTest::keyClick(&stops, Qt::Key_Down);
    ASSERT_EQ(stops.currentRow(), 1);
    Click("bbtShowBTimeTable");
    auto& view = *Window().findChild<TBusTimetableView*>();
    ASSERT_TRUE(view.Shown());
    EXPECT_THAT(Find<QLabel>("lblBTtData").text().toStdString(), testing::HasSubstr("中町"));

    QTest::mouseClick(Routes().viewport(), Qt::LeftButton, {}, Routes().visualItemRect(Routes().item(0, 0)).center());
    QTest::keyClick(&Routes(), Qt::Key_Down);
    EXPECT_THAT(Find<QLabel>("lblRouteDetaile").text().toStdString(),
                testing::HasSubstr(Routes().item(1, 0)->text().toStdString()));
    EXPECT_FALSE(view.Shown()) << "the timetable belonged to the other route";
    EXPECT_TRUE(Find<QAbstractButton>("bbtShowBTimeTable").isEnabled());
}

// At the window's first size the pane of the lists is narrow: labels go on to a second line rather than cut a name.
TEST_F(BusPageNamesTest, LongNamesAreShownWholeAtTheFirstSize) {
    Board("駅前");
    Click("bbtShowBTimeTable");
    ASSERT_TRUE(Window().findChild<TBusTimetableView*>()->Shown());
    for (const char* name : {"lblRouteDetaile", "lblBTtData"}) {
        const auto& label = Find<QLabel>(name);
        ASSERT_TRUE(label.text().contains("港・市役所・ろう学校線２　往（中町経由）")) << label.text().toStdString();
        const QRect room = label.contentsRect();
        const QRect needed = label.fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)),
                                                              label.wordWrap() ? Qt::TextWordWrap : 0, label.text());
        EXPECT_LE(needed.width(), room.width()) << name;
        EXPECT_LE(needed.height(), room.height()) << name;
    }
}

TEST_F(BusPageNamesTest, AWiderWindowShowsTheWholeRouteNames) {
    Board("駅前");
    const QTableWidget& grid = Routes();
    const QString name = grid.item(0, 0)->text();
    ASSERT_EQ(name, "港・市役所・ろう学校線２　往（中町経由）");
    EXPECT_LT(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(name)) << "cut at the first size";
    // A wider window shows the company beside the whole name; at the first size it is reached by scrolling.
    Window().resize(1400, 900);
    EXPECT_TRUE(WaitUntil([&] { return grid.columnWidth(0) >= grid.fontMetrics().horizontalAdvance(name); }))
        << grid.columnWidth(0);
    EXPECT_LE(grid.columnViewportPosition(3) + grid.columnWidth(3), grid.viewport()->width()) << "the company in sight";
    EXPECT_GE(grid.columnWidth(2), grid.fontMetrics().horizontalAdvance("フェリーターミナル前"));
}

// The direction list is as wide as its longest entry at every size of the window; where the page is too narrow for
// the day buttons beside it, they go below it, inside the page.
TEST_F(BusPageNamesTest, TheDirectionListShowsItsLongestEntryAtEverySize) {
    Board("駅前");
    Click("bbtShowBTimeTable");
    const auto& view = *Window().findChild<TBusTimetableView*>();
    ASSERT_TRUE(view.Shown());
    const auto& list = Find<QComboBox>("BDistrictComboBox");
    ASSERT_EQ(list.currentText(), "フェリーターミナル前");
    QComboBox whole;
    whole.setFont(list.font());
    whole.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    whole.addItem(list.currentText());
    const int needed = whole.sizeHint().width();
    const auto inView = [&](const QWidget& widget) { return QRect(widget.mapTo(&view, QPoint()), widget.size()); };
    for (const QSize size : {QSize(800, 600), QSize(1280, 900), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        Window().resize(size);
        EXPECT_TRUE(WaitUntil([&] { return list.width() >= needed; })) << list.width() << " < " << needed;
        for (const char* day : {"BWeekdayRadioButton", "BSaturdayRadioButton", "BHolidayRadioButton"}) {
            const QRect radio = inView(Find<QWidget>(day));
            EXPECT_TRUE(view.rect().contains(radio)) << day;
            EXPECT_FALSE(radio.intersects(inView(list))) << day;
        }
        EXPECT_TRUE(view.rect().contains(inView(list)));
    }
    // Where there is room, the buttons stand beside the list.
    Window().resize(1280, 900);
    EXPECT_TRUE(WaitUntil([&] { return inView(Find<QWidget>("BWeekdayRadioButton")).left() > inView(list).right(); }));
}

// The sample's landmark stands by the sample's stations: a network of one's own lists none until the user adds one.
TEST_F(BusRouteListsTest, TheSamplesLandmarkStaysWithTheSample) {
    Window().ShowSearchPage(TPageKind::Transfer, TSubPage::Selection);
    EXPECT_EQ(Find<QTableWidget>("sgdLmList").rowCount(), 0);
    EXPECT_TRUE(GetLandmarkCodeByName(Context().Stations.Database(), "横浜ランドマークタワー").isEmpty());
}

// Every control of the page is reached by Tab in the order it stands, shows that it has the focus, and acts on its
// keys: the tabs by the arrows, a stop by ↓ and Enter, also once a timetable is shown.
TEST_F(BusRouteListsTest, ThePageIsUsedByKeysAlone) {
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    const auto showsFocus = [](QWidget& widget) {
        return widget.grab().toImage().pixelColor(0, widget.height() / 2) == kFocusColor;
    };
    auto& tabs = Find<QTabWidget>("pgcBus");
    Find<QWidget>("cbxBusCompany").setFocus();
    PressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tabs.tabBar());
    for (int tab = 1; tab < tabs.count(); ++tab) {
        PressKey(Qt::Key_Right);
        EXPECT_EQ(tabs.currentIndex(), tab);
        EXPECT_EQ(QApplication::focusWidget(), tabs.tabBar()) << "the tab row keeps the focus for the next arrow";
    }
    Board("中町");
    QStringList order;
    ASSERT_EQ(focused(), "cbxBSDirection");
    for (int step = 0; step < 4; ++step) {
        PressKey(Qt::Key_Tab);
        order << focused();
    }
    EXPECT_THAT(order, ElementsAre("sgdBusRoute", "bbtShowBTimeTable", "dgdBusRoute", "wbrBusTimeTable"))
        << "Tab leaves the stops for the next control";

    auto& stops = Find<QTableWidget>("dgdBusRoute");
    PressKey(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), &stops) << focused().toStdString();
    EXPECT_TRUE(showsFocus(stops));
    const int first = stops.currentRow();
    ASSERT_EQ(stops.item(first, 0)->text(), "中町");
    PressKey(Qt::Key_Up);
    EXPECT_EQ(stops.currentRow(), first - 1) << "the first arrow moves";
    PressKey(Qt::Key_Return);
    auto& view = *Window().findChild<TBusTimetableView*>();
    ASSERT_TRUE(view.Shown());
    EXPECT_THAT(Find<QLabel>("lblBTtData").text().toStdString(), testing::EndsWith("駅前"));
    auto& browser = *QApplication::focusWidget();
    EXPECT_EQ(browser.objectName(), "wbrBusTimeTable");
    EXPECT_TRUE(showsFocus(browser));
    EXPECT_FALSE(showsFocus(stops));

    // Ctrl+Tab goes from the lists to the timetable's header and on to the timetable.
    stops.setFocus();
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), "BDistrictComboBox");
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), "wbrBusTimeTable");
    PressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(FocusZoneOf(QApplication::focusWidget()) == TFocusZone::Inputs) << focused().toStdString();

    // With a timetable shown, the next stop is chosen and shown by keys as well.
    stops.setFocus();
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    EXPECT_THAT(Find<QLabel>("lblBTtData").text().toStdString(), testing::EndsWith("中町"));
    EXPECT_EQ(stops.currentRow(), first);
}

// The heading of the timetable breaks between its words however narrow the page is, never inside 平日 or 現在.
TEST_F(BusPageNamesTest, TheTimetableHeadingBreaksBetweenWords) {
    Board("駅前");
    Click("bbtShowBTimeTable");
    auto& page = Find<QTextBrowser>("wbrBusTimeTable");
    QTextDocument& document = *page.document();
    const QString shown = document.toPlainText().remove(QChar(0x2060));
    const QRegularExpression date("\\d+年\\d+月\\d+日現在");
    ASSERT_TRUE(shown.contains("駅前 平日")) << shown.toStdString();
    const QString words[] = {"平日", date.match(shown).captured(0), "フェリーターミナル前行き"};
    for (const int width : {240, 280, 320, 360}) {
        document.setTextWidth(width);
        for (const QString& word : words) {
            SCOPED_TRACE(word.toStdString() + " at " + std::to_string(width));
            ASSERT_FALSE(word.isEmpty());
            QString pattern;
            for (const QChar c : word)
                pattern += QRegularExpression::escape(c) + "\u2060?";
            const QTextCursor found = document.find(QRegularExpression(pattern));
            ASSERT_FALSE(found.isNull());
            const auto lineAt = [&](int position) {
                const QTextBlock block = document.findBlock(position);
                return block.layout()->lineForTextPosition(position - block.position()).lineNumber();
            };
            EXPECT_EQ(lineAt(found.selectionStart()), lineAt(found.selectionEnd() - 1));
        }
    }
}

} // namespace
} // namespace norvel
