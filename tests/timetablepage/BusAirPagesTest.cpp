#include "controls/PrintTypeSelect.h"
#include "controls/html/HtmlView.h"
#include "controls/html/PageDocument.h"
#include "mainwindow/air/AirPage.h"
#include "mainwindow/bus/BusAirLinks.h"
#include "mainwindow/bus/BusPage.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/PageHost.h"
#include "maps/ui/linemap/FrameLineMap.h"
#include "maps/ui/linemap/LinePicture.h"
#include "results/ui/ResultPane.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"
#include "timetables/ui/bus/BusWindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BusAirPagesTest : public TRouteFinderTest {
protected:
    void SetUp() override {
        InstallSampleData(Sandbox);
        Server.emplace(Sandbox);
        Clock.Time = QDateTime(QDate(2025, 6, 11), QTime(8, 0));
        Start();
    }
    TAirPage& Air() { return Window().AirPage(); }
    void SearchFlights(const QString& from, const QString& to) {
        Window().ShowSearchPage(TPageKind::Air, TSubPage::Result);
        Air().FromList().setCurrentIndex(Air().FromList().findText(from));
        emit Air().FromList().activated(Air().FromList().currentIndex());
        Air().ToList().setCurrentIndex(Air().ToList().findText(to));
        emit Air().ToList().activated(Air().ToList().currentIndex());
        Click("ASearchBitBtn");
    }
    QString Label(const QString& name) { return Find<QLabel>(name).text(); }

    std::optional<TLocalServer> Server;
};

TEST_F(BusAirPagesTest, FlightsByDayWithTheirLinks) {
    SearchFlights("羽田空港", "伊丹空港");
    EXPECT_EQ(Label("lblAirportFromTo"), "羽田空港　→　伊丹空港");
    EXPECT_EQ(Label("lblAirDay"), "2025/6/11");
    EXPECT_TRUE(Label("lblvalidity").startsWith("有効期間 ("));
    const QString page = Air().Browser().ShownText();
    EXPECT_THAT(page.toStdString(), HasSubstr("羽田空港"));
    EXPECT_FALSE(Find<QAbstractButton>("ASearchBitBtn").isEnabled()) << "the inputs are those shown";

    Click("bbtAirNext");
    EXPECT_EQ(Label("lblAirDay"), "2025/6/12");
    EXPECT_EQ(Air().DatePicker().date(), QDate(2025, 6, 12));
    EXPECT_EQ(Air().Shown()->Date, QDate(2025, 6, 12));

    // Only the seat inquiry of the reservation page leaves the program.
    const QString html = ReadPageFile(Folders().InUserData("airtimetable.html")).value_or(QString());
    const qsizetype start = html.indexOf("DEP=");
    const qsizetype begin = html.lastIndexOf('"', start) + 1;
    const QString inquiry = html.mid(begin, html.indexOf('"', start) - begin);
    ASSERT_FALSE(inquiry.isEmpty());
    for (const QString& link : {QString("http://evil.example/?DEP=1081"), QString("file:///tmp/x?DEP=1"), inquiry})
        emit Air().Browser().LinkClicked(link);
    EXPECT_THAT(Opener.Opened, ElementsAre(inquiry));

    // The arrival airport of a flight starts a train route half an hour later.
    emit Air().Browser().LinkClicked("http://timetable.invalid/1157,8_05,REACH");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("伊丹空港を発駅に指定して検索しますか？ \r\n(30分後出発指定です。)"));
    const TRouteQuery query = Window().RoutePage().Query();
    EXPECT_EQ(query.Board.Code, "1157");
    EXPECT_EQ(query.Time, QTime(8, 35));
    EXPECT_EQ(query.TimeKind, TTimeKind::Departure);
    EXPECT_EQ(Window().ActivePage(), TPageKind::Transfer);
}

TEST_F(BusAirPagesTest, NoFlightsLeaveTheShownTimetable) {
    SearchFlights("羽田空港", "伊丹空港");
    const QString shown = Air().Browser().ShownText();
    SearchFlights("伊丹空港", "新千歳空港");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("指定区間の運行はありません"));
    EXPECT_EQ(Label("lblAirportFromTo"), "羽田空港　→　伊丹空港");
    EXPECT_EQ(Air().Browser().ShownText(), shown);
    EXPECT_TRUE(Find<QAbstractButton>("bbtAirTimeTablePrint").isEnabled());
}

TEST_F(BusAirPagesTest, ThePrintPreviewsAreNamedByTheirPages) {
    QStringList titles;
    const TDialogDriver paper([](TfrmPrintTypeSelect& form) { form.findChild<QPushButton*>("bbtA4")->click(); });
    const TDialogDriver previews([&](QPrintPreviewDialog& preview) {
        titles << preview.windowTitle();
        preview.reject();
    });
    SearchFlights("羽田空港", "伊丹空港");
    Click("bbtAirTimeTablePrint");

    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& companies = Find<QComboBox>("cbxBusCompany");
    companies.setCurrentIndex(companies.findText("そらいろリムジン"));
    emit companies.activated(companies.currentIndex());
    auto& airports = Find<QListWidget>("LstAirPortSelect");
    airports.setCurrentRow(0);
    emit airports.itemClicked(airports.currentItem());
    Click("bbtShowABTimeTable");
    Click("bbtBPrint");

    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles[0].endsWith(": 羽田空港 → 伊丹空港")) << titles[0].toStdString();
    const QString stop = titles[1].section(": ", 1).section(' ', 0, 0);
    EXPECT_TRUE(titles[1].endsWith(": " + stop + " 平日")) << titles[1].toStdString();
    EXPECT_TRUE(!stop.isEmpty() && Find<THtmlView>("wbrBusTimeTable").ShownText().contains(stop));
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(BusAirPagesTest, TheInputTabsOfTheBusPanelFitTheColumnWithRoomAroundTheirCaptions) {
    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& tabs = Find<QTabWidget>("pgcBus");
    const QTabBar& bar = *tabs.tabBar();
    const QWidget& viewport = *Find<QScrollArea>("scbLeftBusSearch").viewport();
    ASSERT_TRUE(bar.isVisible());
    const QRect visible(bar.mapFrom(&viewport, QPoint(0, 0)), viewport.size());
    constexpr int kRoom = 6; // at least, between a caption and either edge of its tab, as half the usual
    ASSERT_EQ(bar.count(), 4);
    for (int tab = 0; tab < bar.count(); ++tab) {
        const QRect box = bar.tabRect(tab);
        EXPECT_TRUE(visible.contains(box)) << tab;
        EXPECT_GE(box.width(), bar.fontMetrics().horizontalAdvance(bar.tabText(tab)) + 2 * kRoom) << tab;
        if (tab > 0) {
            EXPECT_GT(box.left(), bar.tabRect(tab - 1).right()) << tab;
        }
    }
    EXPECT_LE(tabs.geometry().right(), tabs.parentWidget()->contentsRect().right()) << "the pane keeps its inset";
    constexpr int kFrame = 2; // where the last tab meets the right edge of its pane
    EXPECT_GE(bar.tabRect(bar.count() - 1).right(), bar.mapFrom(&tabs, QPoint(tabs.width() - 1, 0)).x() - kFrame)
        << "the tabs share the whole row, with nothing left over at its end";
}

TEST_F(BusAirPagesTest, EveryModeOfTheBusPanelLinesUpWithTheCompanyList) {
    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& companies = Find<QComboBox>("cbxBusCompany");
    const QWidget& panel = *companies.parentWidget();
    const auto edges = [&](const QString& name) {
        const QWidget& widget = Find(name);
        const QPoint origin = widget.mapTo(&panel, QPoint(0, 0));
        return std::pair(origin.x(), origin.x() + widget.width() - 1);
    };
    const struct {
        const char* Company;
        const char* First; ///< the input at the left edge of the mode's page
        const char* Last;  ///< the input at its right edge
    } kModes[] = {{"みやこバス", "pgcBus", "pgcBus"},
                  {"はまかぜバス", "edtEBusStop", "BtnEBusStopSearch"},
                  {"そらいろリムジン", "LstAirPortSelect", "LstAirPortSelect"}};
    for (const auto& mode : kModes) {
        companies.setCurrentIndex(companies.findText(mode.Company));
        emit companies.activated(companies.currentIndex());
        ASSERT_TRUE(Find(mode.First).isVisible()) << mode.Company;
        EXPECT_EQ(edges(mode.First).first, edges("cbxBusCompany").first) << mode.Company;
        EXPECT_EQ(edges(mode.Last).second, edges("cbxBusCompany").second) << mode.Company;
    }
}

TEST_F(BusAirPagesTest, AirInputsThatCannotBeSearchedAreToldAndSendNothing) {
    SearchFlights("羽田空港", "伊丹空港");
    const QString shown = Air().Browser().ShownText();
    SearchFlights("伊丹空港", "伊丹空港");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("同じ空港名です。"));
    Air().HourList().setCurrentIndex(-1);
    emit Air().HourList().activated(-1);
    SearchFlights("伊丹空港", "新千歳空港");
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("時刻指定で誤りがあります。"));
    Air().ToList().setCurrentIndex(-1);
    emit Air().ToList().activated(-1);
    Air().Search();
    EXPECT_THAT(Messages.TakeTexts(), ElementsAre("空港指定で誤りがあります。"));
    EXPECT_EQ(Label("lblAirportFromTo"), "羽田空港　→　伊丹空港");
    EXPECT_EQ(Air().Browser().ShownText(), shown);
}

TEST_F(BusAirPagesTest, BusAndAirSearchesReplayWithoutTheServer) {
    struct TRecorder : TSearchRecorder {
        TPendingRecord Record(const THashString& params, const TTrainDoc&, const TSearchOptions& options) override {
            Params = params;
            Names = options.Display ? *options.Display : THistoryDisplay{};
            NoNavigation = options.NoNavigation;
            return {};
        }
        THashString Params;
        THistoryDisplay Names;
        bool NoNavigation = true;
    } recorder;
    Context().Runner.SetRecorder(&recorder);

    SearchFlights("羽田空港", "伊丹空港");
    const TReplayFiles flights{recorder.Params.Get("history_file_name")};
    const THashString flightParams = recorder.Params;
    EXPECT_EQ(recorder.Names.Air.FromAirName + recorder.Names.Air.ToAirName + recorder.Names.Air.Time,
              "羽田空港伊丹空港" + QString::number(Air().HourList().currentIndex() + 6).rightJustified(2) + "00");
    const QString shownFlights = Air().Browser().ShownText();

    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& companies = Find<QComboBox>("cbxBusCompany");
    companies.setCurrentIndex(companies.findText("そらいろリムジン"));
    emit companies.activated(companies.currentIndex());
    auto& airports = Find<QListWidget>("LstAirPortSelect");
    airports.setCurrentRow(0);
    emit airports.itemClicked(airports.currentItem());
    Click("bbtShowABTimeTable");
    TBusPage& buses = Window().BusPage();
    ASSERT_TRUE(buses.View().Shown());
    EXPECT_EQ(recorder.Names.BusNameTo, airports.item(0)->text());
    EXPECT_FALSE(recorder.NoNavigation) << "the bus page's searches go back and forth";
    const TStoredBusSearch stored{*buses.View().Shown(), TDayKind::Weekday, 0};
    const TReplayFiles busReply{recorder.Params.Get("history_file_name")};
    const QString shownBuses = Find<THtmlView>("wbrBusTimeTable").ShownText();

    companies.setCurrentIndex(companies.findText("みやこバス"));
    emit companies.activated(companies.currentIndex());
    SearchFlights("伊丹空港", "羽田空港");
    Server->Stop();
    Context().Online.SetOnline(false);
    EXPECT_TRUE(Air().Replay({"羽田空港", "伊丹空港", QDate(2025, 6, 11), 9}, flightParams, flights).Succeeded());
    EXPECT_EQ(Air().Browser().ShownText(), shownFlights);
    EXPECT_TRUE(buses.Replay(stored, busReply).Succeeded());
    EXPECT_EQ(Find<THtmlView>("wbrBusTimeTable").ShownText(), shownBuses);
    EXPECT_EQ(companies.currentText(), "そらいろリムジン") << "the inputs name the company of the shown timetable";
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(BusAirPagesTest, BackAndForwardStepThroughRecordedBusAndAirSearches) {
    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& companies = Find<QComboBox>("cbxBusCompany");
    companies.setCurrentIndex(companies.findText("そらいろリムジン"));
    emit companies.activated(companies.currentIndex());
    auto& airports = Find<QListWidget>("LstAirPortSelect");
    airports.setCurrentRow(0);
    emit airports.itemClicked(airports.currentItem());
    auto& places = Find<QTableWidget>("sgdABusToAirPort");
    ASSERT_GE(places.rowCount(), 2);
    QStringList headings;
    for (int row : {0, 1}) {
        places.selectRow(row);
        Click("bbtShowABTimeTable");
        headings << Label("lblBTtData");
        // Searches are known by the second in which the server answered.
        QTest::qWait(1100);
    }
    SearchFlights("羽田空港", "伊丹空港");
    QTest::qWait(1100);
    companies.setCurrentIndex(companies.findText("みやこバス"));
    emit companies.activated(companies.currentIndex());
    SearchFlights("伊丹空港", "羽田空港");
    Server->Stop();

    Click("bbtTPrev");
    EXPECT_EQ(Label("lblAirportFromTo"), "羽田空港　→　伊丹空港");
    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    ASSERT_NE(headings[0], headings[1]);
    Click("bbtTPrev");
    EXPECT_EQ(Label("lblBTtData"), headings[0]);
    Click("bbtTNext");
    EXPECT_EQ(Label("lblBTtData"), headings[1]);
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(BusAirPagesTest, ARouteStationOpensTheBusWindow) {
    TRouteQuery query = Window().RoutePage().Query();
    query.Board = {"東京"};
    query.Leave = {"横浜"};
    query.Date = Clock.Today();
    query.Time = QTime(9, 0);
    Window().RoutePage().ApplyQuery(query);
    ASSERT_TRUE(Window().RoutePage().Search().Succeeded());
    const QRect last = Window().RoutePage().Pane().RouteLayout().Rows.back().Bounds;
    QTest::mouseClick(&Find("pnlTPain"), Qt::LeftButton, {}, last.center());
    Click("BusTimeTable");
    TBusSearchForm* form = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return form = qobject_cast<TBusSearchForm*>(QApplication::activeWindow()); }));
    auto* companies = form->findChild<QComboBox*>("cbxBusSearchCompany");
    EXPECT_GE(companies->count(), 1);
    EXPECT_TRUE(companies->isEnabled());
    Window().close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(BusAirPagesTest, AStationOfTheLineMapOpensTheBusWindowAtTheRouteInputsDayAndHour) {
    TRouteQuery query = Window().RoutePage().Query();
    query.Date = QDate(2025, 6, 15); // a Sunday: its morning is a holiday, its small hours still Saturday's
    query.Time = QTime(10, 0);
    Window().RoutePage().ApplyQuery(query);
    TLinePicture& picture = Find<TFrameLineMap>("FrameLineMap1").Picture();
    const TMapScene& scene = *picture.Scene();
    const QPoint yokohama = scene.Geometry.LabelBox(scene.Area.StationIndex("1104")).center() + picture.Offset();
    QTest::mouseClick(&picture, Qt::RightButton, {}, yokohama);
    auto& menu = Find<QMenu>("popRightMenu");
    menu.hide();
    ASSERT_TRUE(Find<QAction>("SetBus").isEnabled());
    ChooseMenuItem("SetBus");
    delete &menu;

    TBusSearchForm* form = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return form = qobject_cast<TBusSearchForm*>(QApplication::activeWindow()); }));
    EXPECT_EQ(form->LinkDay(), TDayKind::Holiday);
    EXPECT_GE(form->findChild<QComboBox*>("cbxBusSearchCompany")->count(), 1);
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

/// The local server behind a stub that fails the bus timetables while `Failing` is set.
class BusPageFailureTest : public TRouteFinderTest {
protected:
    void SetUp() override {
        InstallSampleData(Sandbox);
        Server.emplace(Sandbox);
        Stub.Install(Folders());
        for (const char* script : {"time.cgi", "calendar.cgi", "info.cgi", "norikae.cgi", "bus.cgi"}) {
            Stub.Handle(script, [this](const TStubRequest& request) {
                if (Failing && request.Script() == "bus.cgi" && request.Param("f") == "1")
                    return TStubReply{.Status = 500};
                return TStubReply::Forward(request, Server->Origin());
            });
        }
        Clock.Time = QDateTime(QDate(2025, 6, 11), QTime(8, 0));
        Start();
    }
    bool Enabled(const QString& name) { return Find(name).isEnabled(); }
    bool Offered(TCommand command) { return Window().Pages().ActivePage().Commands().IsAvailable(command); }
    bool Checked(const QString& name) { return Find<QAbstractButton>(name).isChecked(); }
    QString Page() { return Find<THtmlView>("wbrBusTimeTable").ShownText(); }

    std::optional<TLocalServer> Server;
    THttpStub Stub;
    std::atomic<bool> Failing = false;
};

TEST_F(BusPageFailureTest, AFailedTimetableOffersNoOutputsOverTheOldOne) {
    Window().ShowSearchPage(TPageKind::Bus, TSubPage::Result);
    auto& companies = Find<QComboBox>("cbxBusCompany");
    companies.setCurrentIndex(companies.findText("そらいろリムジン"));
    emit companies.activated(companies.currentIndex());
    auto& airports = Find<QListWidget>("LstAirPortSelect");
    airports.setCurrentRow(0);
    emit airports.itemClicked(airports.currentItem());
    Click("bbtShowABTimeTable");
    const QString shown = Page();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(Enabled("bbtBPrint") && Offered(TCommand::Print) && Offered(TCommand::SaveHtml));

    Failing = true;
    Click("BSaturdayRadioButton");
    EXPECT_EQ(Messages.TakeTexts().size(), 1);
    EXPECT_EQ(Page(), shown);
    EXPECT_TRUE(Checked("BWeekdayRadioButton")) << "the radios name the day on the screen";
    EXPECT_FALSE(Enabled("bbtBPrint") || Offered(TCommand::Print) || Offered(TCommand::SaveHtml));
    EXPECT_FALSE(Find<QAction>("mnuPrint").isEnabled() || Find<QAction>("mnuSaveHtml").isEnabled());
    EXPECT_TRUE(Enabled("BSaturdayRadioButton")) << "another day can still be asked for";

    Failing = false;
    Click("BSaturdayRadioButton");
    EXPECT_TRUE(Checked("BSaturdayRadioButton"));
    EXPECT_TRUE(Enabled("bbtBPrint") && Offered(TCommand::Print) && Offered(TCommand::SaveHtml));
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

} // namespace
} // namespace norvel
