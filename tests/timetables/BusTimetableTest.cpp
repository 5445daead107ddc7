#include "controls/html/HtmlView.h"
#include "server/net/ServerSession.h"
#include "stations/ui/StationEdit.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"
#include "support/http/HttpStub.h"
#include "support/localserver/LocalServer.h"
#include "support/replies/SavedReplies.h"
#include "timetables/bus/BusRequests.h"
#include "timetables/ui/DayRadios.h"
#include "timetables/ui/bus/BusPickers.h"
#include "timetables/ui/bus/BusWindows.h"
#include "timetables/ui/bus/RunButton.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace norvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const TFolders& Installed(const TSandbox& sandbox) {
    sandbox.InstallSuite();
    InstallSampleData(sandbox);
    return sandbox.Folders();
}

QStringList Keys(const THashString& params) {
    QStringList keys;
    for (int index = 0; index < params.GetCount(); ++index)
        keys << params.GetKeyAt(index);
    return keys;
}

TEST(BusRequests, KeepTheirOrderAndEncodeTheTypedName) {
    TSandbox sandbox;
    const TServerSession session(Installed(sandbox), {}, TEndpoints("http://127.0.0.1:1"));
    const THashString lookup = BusStopLookupParams(session, "12", "3", "桜 木&町#");
    EXPECT_THAT(Keys(lookup), ElementsAre("api", "FC", "f", "date", "dcode", "oem", "media", "history_off", "id",
                                          "area", "name", "com", "gzip"));
    EXPECT_EQ(lookup.Get("name"), "%8D%F7%20%96%D8%26%92%AC%23"); // "&" may neither cut the name nor add a key
    EXPECT_THAT(Keys(AirportBusParams(session, "13", "1", "HND")),
                ElementsAre("api", "FC", "f", "date", "dcode", "oem", "media", "id", "area", "kuko", "way",
                            "history_off", "com", "gzip"));

    TBusTimetableSession timetable{.Mode = TBusSearchMode::Destination, .Company = "12", .Bus = "1", .Bus2 = "4"};
    EXPECT_FALSE(BusTimetableParams(session, timetable, 0, "1")) << "no section: nothing is sent";
    timetable.Directions = {{"7", "8系統", "70", ""}, {"8", "26系統", "80", "2"}};
    const THashString second = *BusTimetableParams(session, timetable, 1, "4");
    EXPECT_THAT(Keys(second), ElementsAre("api", "date", "dcode", "oem", "media", "week", "gzip", "f", "FC", "id",
                                          "com", "bus", "bus2", "rut2", "sec", "no"));
    EXPECT_EQ(second.Get("sec") + second.Get("rut2") + second.Get("no") + second.Get("week"), "88024");
    EXPECT_FALSE(BusTimetableParams(session, timetable, 0, "1")->ContainsKey("no"));
    EXPECT_FALSE(BusTimetableParams(session, timetable, 2, "1"));
}

TEST(BusRequests, ReadLookupsAndAirportBuses) {
    TTrainDoc reply;
    TBusList& stops = reply.BusInfo.Ensure().BusList.Ensure();
    stops.Add(TBus{.Id = "1", .Nm = "本町", .ComId = "4"});
    stops.Add(TBus{.Id = "2", .Nm = "本町 ", .ComId = " 3"});
    EXPECT_EQ(FindLookedUpStop(reply, "3", "本町")->Id, "2");
    EXPECT_FALSE(FindLookedUpStop(reply, "5", "本町"));

    TBusInfo2& airport = reply.BusInfo2.Ensure();
    TRut district{"11", "横浜線", TBusList{}};
    district.BusList->Add(TBus{.Id = "601", .Nm = "横浜駅", .SecNm = "横浜駅東口", .Info = TInfo{.Tm1 = "30"}});
    airport.Ways.Add({"1", {district}});
    airport.Ways.Add({"x", {district}});
    const std::optional<TAirportBuses> buses = AirportBusesOf(reply);
    ASSERT_TRUE(buses);
    EXPECT_EQ(buses->ToAirport.Buses.size(), 1);
    EXPECT_TRUE(buses->FromAirport.Buses.empty()) << "a way that is no number is skipped";
    EXPECT_EQ(buses->ToAirport.InDistrict("12").size(), 0);
    EXPECT_EQ(buses->ToAirport.Buses[0].RideTime(), "約 30");
    airport.Ways = {};
    EXPECT_FALSE(AirportBusesOf(reply));
}

TEST(BusRequests, ALongDirectionWidensItsListWithinTheHeader) {
    const std::pair<int, int> cases[] = {{10, 338}, {62, 338}, {63, 349}, {70, 382}, {2000, 853}};
    for (const auto& [bytes, width] : cases)
        EXPECT_EQ(DirectionListWidth({"短", QString(bytes, 'a')}), width) << bytes;
}

/// The bus pickers and the timetable of the main window's bus page, or of the bus windows.
class BusTimetableTest : public testing::Test {
protected:
    BusTimetableTest() {
        Session.SetCurrentDate(TLocalServer::kUsualDate);
        Stations.StartStationLoader();
        Stations.WaitForLoaders();
        Stations.LoadBusLists();
        QObject::connect(&Runner, &TRequestRunner::BusyChanged, [this](bool busy) { Runs += busy; });
        QObject::connect(&Pickers, &TBusPickers::TimetableRequested,
                         [this](const QObject* button, const TBusTimetableView::TPrepare& prepare) {
                             View.Search(button, prepare, TDayKind::Weekday);
                         });
        Pickers.LoadCompanies();
        Pickers.show();
        View.show();
    }
    template <class T = QAbstractButton>
    T* Find(const QString& name, QWidget* in = nullptr) {
        T* found = in ? in->findChild<T*>(name) : Pickers.findChild<T*>(name);
        if (!found)
            found = Pickers.Lists()->findChild<T*>(name);
        if (!found)
            found = View.findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }
    void ChooseCompany(const QString& name) {
        auto* companies = Find<QComboBox>("cbxBusCompany");
        companies->setCurrentIndex(companies->findText(name));
        emit companies->activated(companies->currentIndex());
    }
    /// As an input method types it, and then Enter.
    void Type(const QString& edit, const QString& text) {
        auto* input = Find<QLineEdit>(edit);
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Delete);
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(input, &event);
        QTest::keyClick(input, Qt::Key_Return);
    }
    QString Page() { return View.findChild<THtmlView*>("wbrBusTimeTable")->ShownText(); }
    QString Heading() { return Find<QLabel>("lblBTtData")->text(); }

    TSandbox Sandbox;
    TSettingsStore Settings{Installed(Sandbox)};
    TLocalServer Server{Sandbox};
    TServerSession Session{Sandbox.Folders(), {}, TEndpoints(Server.Origin()), {.RetryPause = {}}};
    TStationData Stations{Sandbox.Folders().UserData};
    TRequestRunner Runner{Session};
    TOnlineMode Online;
    TMessageRecorder Messages;
    TBusPickers Pickers{{Settings, Stations, Runner, Online}, TBusPlace::MainPage};
    TBusTimetableView View{{Settings, Stations, Runner, Online}, TBusPlace::MainPage};
    int Runs = 0;
};

TEST_F(BusTimetableTest, ARouteBusByDayKindAndDirection) {
    Type("edtBusStop", "渋谷駅前");
    auto* routes = Find<QTableWidget>("sgdBusRoute");
    ASSERT_GE(routes->rowCount(), 2);
    EXPECT_EQ(Find<QLabel>("lblRouteDetaile")->text(), "[都01] " + routes->item(0, 2)->text() + "方面");
    Find("bbtShowBTimeTable")->click();
    EXPECT_EQ(Heading(), "みやこバス [都01] 渋谷駅前");
    EXPECT_THAT(Page().toStdString(), HasSubstr("渋谷駅前 平日"));
    auto* directions = Find<QComboBox>("BDistrictComboBox");
    ASSERT_EQ(directions->count(), Find<QTabBar>("BDetailTabControl")->count());
    EXPECT_EQ(Find<QTabBar>("BDetailTabControl")->tabText(0), "方面1");

    // The first direction is a weekday spur: nothing on holidays, which is no failure.
    Find("BHolidayRadioButton")->click();
    EXPECT_THAT(Page().toStdString(), HasSubstr("休日の運行はありません"));
    EXPECT_FALSE(Find("bbtBPrint")->isEnabled());
    EXPECT_TRUE(directions->isEnabled());
    Find<QTabBar>("BDetailTabControl")->setCurrentIndex(1);
    EXPECT_THAT(Page().toStdString(), HasSubstr("休日"));
    EXPECT_TRUE(Find("bbtBPrint")->isEnabled());
    EXPECT_EQ(View.ShownDirection(), 1);

    // No link leads anywhere, not even one that names the page.
    auto* page = View.findChild<THtmlView*>("wbrBusTimeTable");
    const QString shown = Page();
    const QString path = page->PagePath();
    for (const char* link : {"http://example.invalid/timetable_m_bus.html", "file:///tmp/Error.html"})
        emit page->anchorClicked(QUrl(link));
    EXPECT_EQ(page->PagePath(), path);
    EXPECT_EQ(Page(), shown);
    EXPECT_THAT(Messages.Texts(), IsEmpty());
    EXPECT_EQ(Runs, 3);
}

TEST_F(BusTimetableTest, EnterWithoutACandidateChangesNothing) {
    // Only a candidate taken from the list loads routes: Enter on a name without one leaves everything as it was.
    Type("edtBusStop", "渋谷駅前");
    auto* destinations = Find<QComboBox>("cbxBSDirection");
    ASSERT_GE(destinations->count(), 3);
    destinations->setCurrentIndex(2);
    emit destinations->activated(2);
    const int routes = Find<QTableWidget>("sgdBusRoute")->rowCount();
    for (const QString& text : {QString("渋谷駅前"), QString("存在しない")}) {
        SCOPED_TRACE(text.toStdString());
        auto* input = Find<TStationEdit>("edtBusStop");
        input->setFocus();
        input->setText(text);
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_FALSE(input->CandidatesVisible());
        EXPECT_EQ(destinations->currentIndex(), 2);
        EXPECT_EQ(Find<QTableWidget>("sgdBusRoute")->rowCount(), routes);
    }

    Find<QTabWidget>("pgcBus")->setCurrentIndex(2);
    Type("edtStation", "渋谷");
    const int stops = Find<QComboBox>("cbxStBusStop")->count();
    ASSERT_GE(stops, 1);
    Type("edtStation", "存在しない");
    EXPECT_EQ(Find<QComboBox>("cbxStBusStop")->count(), stops);
}

TEST_F(BusTimetableTest, AFailureOrACancelLeavesTheShownTimetableAndItsControls) {
    Type("edtBusStop", "渋谷駅前");
    Find("bbtShowBTimeTable")->click();
    const QString shown = Page();
    const TBusTimetableSession asked = *View.Shown();

    bool inputsWhileRunning = true;
    QTimer::singleShot(0, [&] {
        inputsWhileRunning = Find<QWidget>("edtBusStop")->isEnabled() || Find<QWidget>("cbxBusCompany")->isEnabled();
        Runner.CancelSearch();
    });
    Find("BSaturdayRadioButton")->click();
    EXPECT_FALSE(inputsWhileRunning);
    EXPECT_TRUE(Find<QWidget>("edtBusStop")->isEnabled());
    EXPECT_EQ(Page(), shown);
    EXPECT_TRUE(Find("BWeekdayRadioButton")->isChecked());

    // Another stop is chosen, but the server cannot be reached: the day change still asks for the shown one.
    Type("edtBusStop", "東京駅丸の内南口");
    Server.Stop();
    Find("bbtShowBTimeTable")->click();
    Find("BSaturdayRadioButton")->click();
    EXPECT_EQ(Messages.TakeTexts().size(), 2);
    EXPECT_EQ(*View.Shown(), asked);
    EXPECT_EQ(Heading(), "みやこバス [都01] 渋谷駅前");
    EXPECT_EQ(Page(), shown);
    EXPECT_TRUE(Find("BWeekdayRadioButton")->isChecked());
    for (const char* control : {"BDistrictComboBox", "BWeekdayRadioButton", "BSaturdayRadioButton"})
        EXPECT_TRUE(Find<QWidget>(control)->isEnabled()) << control;
    EXPECT_FALSE(Find("bbtBPrint")->isEnabled()) << "printing waits for a timetable that was answered";
    EXPECT_TRUE(Find("bbtShowBTimeTable")->isEnabled());
}

TEST_F(BusTimetableTest, ABusFoundByItsStopAndDestination) {
    ChooseCompany("はまかぜバス");
    Type("edtEBusStop", "横浜駅前");
    QTest::keyClick(Find("BtnEBusStopSearch"), Qt::Key_Return); // Enter on the search button that has the focus
    auto* destinations = Find<QTableWidget>("sgdEBusRoute");
    ASSERT_GE(destinations->rowCount(), 2);
    const int park = destinations->findItems("山下公園前", Qt::MatchExactly).value(0)->row();
    destinations->selectRow(park);
    Find("bbtShowEBTimeTable")->click();
    auto* directions = Find<QComboBox>("BDistrictComboBox");
    EXPECT_EQ(directions->count(), 2) << "two routes lead there";
    EXPECT_TRUE(Heading().startsWith("はまかぜバス ")) << Heading().toStdString();
    EXPECT_TRUE(Heading().endsWith(" 横浜駅前"));
    const QString first = Heading();
    directions->setCurrentIndex(1);
    emit directions->activated(1);
    EXPECT_EQ(View.ShownDirection(), 1);
    EXPECT_NE(Heading(), first);
    EXPECT_EQ(View.Shown()->Names.From, "横浜駅前");

    // "検索" while the day change runs changes nothing; afterwards the timetable's controls work.
    const int runs = Runs;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(Find("BtnEBusStopSearch"), Qt::LeftButton);
        Runner.CancelSearch();
    });
    Find("BSaturdayRadioButton")->click();
    EXPECT_EQ(Runs, runs + 1);
    EXPECT_EQ(Heading(), View.Shown()->Directions[1].Title);
    for (const char* control : {"BDistrictComboBox", "BWeekdayRadioButton", "BtnEBusStopSearch"})
        EXPECT_TRUE(Find<QWidget>(control)->isEnabled()) << control;
    EXPECT_FALSE(Find("bbtBPrint")->isEnabled());
}

TEST_F(BusTimetableTest, TheStopSearchWaitsForACandidateTaken) {
    ChooseCompany("はまかぜバス");
    auto* input = Find<TStationEdit>("edtEBusStop");
    auto* search = Find<TRunButton>("BtnEBusStopSearch");
    // Names without a candidate of this company: a stop of another company, nothing at all, a prefix in romaji that
    // is still being typed. None opens a list, and neither Enter nor the button asks the server.
    for (const QString& text : {QString("渋谷駅前"), QString("存在しない"), QString("yokohamaek")}) {
        SCOPED_TRACE(text.toStdString());
        Type("edtEBusStop", text);
        EXPECT_FALSE(input->CandidatesVisible());
        EXPECT_FALSE(search->isEnabled());
        QTest::mouseClick(search, Qt::LeftButton);
    }
    // The name of this company's stop, but no candidate selected: Enter does nothing.
    input->setFocus();
    input->setText("横浜駅前");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_FALSE(search->isEnabled());

    // Clicking a candidate takes it, and the search may start; typing on takes that back.
    input->clear();
    QTest::keyClicks(input, "yokohamae");
    ASSERT_TRUE(input->CandidatesVisible());
    TCandidateList* candidates = input->CandidateList();
    QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {},
                      candidates->visualRect(candidates->model()->index(0, 0)).center());
    EXPECT_EQ(input->text(), "横浜駅前");
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(search->window()->focusWidget(), search);
    QTest::keyClick(input, Qt::Key_A);
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(Runs, 0);
    EXPECT_THAT(Messages.Texts(), IsEmpty());

    // Tab takes the candidate as Enter does.
    Type("edtEBusStop", QString());
    QTest::keyClicks(input, "yokohamae");
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(search->window()->focusWidget(), search);
    search->click();
    EXPECT_GE(Find<QTableWidget>("sgdEBusRoute")->rowCount(), 2);
}

TEST_F(BusTimetableTest, AirportBusesAreForgottenWithTheirCompany) {
    ChooseCompany("そらいろリムジン");
    auto* airports = Find<QListWidget>("LstAirPortSelect");
    const auto clickAirport = [&](const QString& name) {
        QListWidgetItem* item = airports->findItems(name, Qt::MatchExactly).value(0);
        airports->setCurrentItem(item);
        emit airports->itemClicked(item);
    };
    clickAirport("羽田空港");
    auto* toAirport = Find<QTableWidget>("sgdABusToAirPort");
    ASSERT_GE(toAirport->rowCount(), 2);
    auto* districts = Find<QComboBox>("cbxAirTiku1");
    EXPECT_EQ(districts->count(), 3) << "すべて and two districts";
    EXPECT_EQ(Runs, 1);
    clickAirport("羽田空港");
    EXPECT_EQ(Runs, 1) << "the airport shown is not asked for again";

    toAirport->selectRow(0);
    const QString place = toAirport->item(0, 0)->text();
    Find("bbtShowABTimeTable")->click();
    EXPECT_EQ(Heading(), place);
    EXPECT_EQ(Find<QComboBox>("BDistrictComboBox")->currentText(), "羽田空港");
    EXPECT_THAT(Page().toStdString(), HasSubstr("羽田空港行き"));

    ChooseCompany("はまかぜバス");
    ChooseCompany("そらいろリムジン");
    EXPECT_EQ(toAirport->rowCount(), 0);
    EXPECT_FALSE(Find("bbtShowABTimeTable")->isEnabled());
    clickAirport("羽田空港");
    EXPECT_EQ(Runs, 3) << "a company change forgets the airport";
}

TEST_F(BusTimetableTest, ANewTimetableWithoutServiceReplacesTheShownOneWithItsDirections) {
    ChooseCompany("そらいろリムジン");
    auto* airports = Find<QListWidget>("LstAirPortSelect");
    airports->setCurrentRow(0);
    emit airports->itemClicked(airports->currentItem());
    Find<QTableWidget>("sgdABusToAirPort")->selectRow(0);
    Find("bbtShowABTimeTable")->click();
    ASSERT_EQ(View.Shown()->Mode, TBusSearchMode::Airport);

    ChooseCompany("みやこバス");
    Type("edtBusStop", "渋谷駅前");
    const TBusTimetableSession route =
        *Pickers.findChild<TBusRoutePicker*>()->Asked(); // its first direction runs on weekdays only
    View.Search(
        View.findChild<TDayRadios*>(), [&](TRun&) { return std::optional(route); }, TDayKind::Holiday);
    EXPECT_THAT(Page().toStdString(), HasSubstr("休日の運行はありません"));
    EXPECT_EQ(View.Shown()->Mode, TBusSearchMode::Route);
    EXPECT_EQ(Heading(), "みやこバス [都01] 渋谷駅前");
    EXPECT_EQ(Find<QTabBar>("BDetailTabControl")->count(), static_cast<int>(route.Directions.size()));
    EXPECT_EQ(Find<QComboBox>("BDistrictComboBox")->currentText(), route.Directions.front().Name);

    // The next direction is asked for with the route's values.
    Find<QTabBar>("BDetailTabControl")->setCurrentIndex(1);
    EXPECT_TRUE(Find("bbtBPrint")->isEnabled());
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

TEST_F(BusTimetableTest, TheCompanyListIsUsableWheneverReloadingFillsIt) {
    TBusPickers window{{Settings, Stations, Runner, Online}, TBusPlace::Window};
    auto* companies = window.findChild<QComboBox*>("cbxBusSearchCompany");
    window.LoadCompanies("1020", "渋谷");
    EXPECT_TRUE(companies->isEnabled());
    window.LoadCompanies("99999", "どこでもない駅");
    EXPECT_EQ(companies->count(), 0);
    EXPECT_FALSE(companies->isEnabled());
    window.LoadCompanies("1020", "渋谷");
    EXPECT_GE(companies->count(), 1);
    EXPECT_TRUE(companies->isEnabled());
}

TEST(BusStopPicker, AStopThatTheServerDoesNotKnowIsToldAndTheDestinationsFoundBeforeStay) {
    TSandbox sandbox;
    const TFolders& folders = Installed(sandbox);
    const TLocalServer server(sandbox);
    THttpStub stub;
    bool serverForgets = false;
    // The stop lists beside the programs can know a stop that the server no longer has: the server is then asked
    // for another name, and answers without the stop that was asked for.
    stub.Handle("bus.cgi", [&](TStubRequest request) {
        if (serverForgets) {
            const QByteArray length = "Content-Length: " + QByteArray::number(request.Body.size());
            request.Body.replace("name=%89%A1%95l%89w%91O", "name=%8Fa%92J%89w%91O"); // 横浜駅前 becomes 渋谷駅前
            request.Head.replace(length, "Content-Length: " + QByteArray::number(request.Body.size()));
        }
        return TStubReply::Forward(request, server.Origin());
    });
    const std::unique_ptr<TServerSession> session = stub.MakeSession(folders);
    session->SetCurrentDate(TLocalServer::kUsualDate);
    TSettingsStore settings{folders};
    TStationData stations{folders.UserData};
    stations.StartStationLoader();
    stations.WaitForLoaders();
    stations.LoadBusLists();
    TRequestRunner runner{*session};
    TOnlineMode online;
    TMessageRecorder messages;
    TBusPickers pickers{{settings, stations, runner, online}, TBusPlace::MainPage};
    pickers.LoadCompanies();
    pickers.show();
    auto* companies = pickers.findChild<QComboBox*>("cbxBusCompany");
    companies->setCurrentIndex(companies->findText("はまかぜバス"));
    emit companies->activated(companies->currentIndex());
    auto* input = pickers.findChild<TStationEdit*>("edtEBusStop");
    auto* search = pickers.findChild<QAbstractButton*>("BtnEBusStopSearch");
    auto* destinations = pickers.Lists()->findChild<QTableWidget*>("sgdEBusRoute");
    const auto searchStop = [&] {
        input->setFocus();
        input->clear();
        QTest::keyClicks(input, "yokohamae");
        QTest::keyClick(input, Qt::Key_Return);
        ASSERT_TRUE(search->isEnabled());
        search->click();
    };
    searchStop();
    const int found = destinations->rowCount();
    ASSERT_GE(found, 2);

    serverForgets = true;
    searchStop();
    EXPECT_THAT(messages.TakeTexts(), ElementsAre("このバス停の行先情報がありません。"));
    EXPECT_EQ(destinations->rowCount(), found);
}

TEST(AirportBusPicker, AnAirportWithoutWaysLeavesNothingOfTheOneBefore) {
    TSandbox sandbox;
    const TFolders& folders = Installed(sandbox);
    THttpStub stub;
    const std::unique_ptr<TServerSession> session = stub.MakeSession(folders);
    TSettingsStore settings{folders};
    TStationData stations{folders.UserData};
    stations.StartStationLoader();
    stations.WaitForLoaders();
    stations.LoadBusLists();
    TRequestRunner runner{*session};
    TOnlineMode online;
    TMessageRecorder messages;
    TBusPickers pickers{{settings, stations, runner, online}, TBusPlace::MainPage};
    pickers.LoadCompanies();
    auto* companies = pickers.findChild<QComboBox*>("cbxBusCompany");
    companies->setCurrentIndex(companies->findText("そらいろリムジン"));
    emit companies->activated(companies->currentIndex());
    const QString noWay = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<bus_k_eng>\n<func>\n<cd>0</cd>\n</func>\n"
                          "</bus_k_eng>\n";
    stub.On("bus.cgi", {TStubReply{SavedReplyBytes("airport_bus")}, TStubReply::Answer("0", noWay),
                        TStubReply{SavedReplyBytes("airport_bus")}});
    auto* airports = pickers.findChild<QListWidget*>("LstAirPortSelect");
    const auto clickAirport = [&](int row) {
        airports->setCurrentRow(row);
        emit airports->itemClicked(airports->currentItem());
    };
    auto* toAirport = pickers.Lists()->findChild<QTableWidget*>("sgdABusToAirPort");
    auto* button = pickers.Lists()->findChild<QAbstractButton*>("bbtShowABTimeTable");
    clickAirport(0);
    ASSERT_GE(toAirport->rowCount(), 1);
    EXPECT_TRUE(button->isEnabled());

    clickAirport(1);
    EXPECT_EQ(toAirport->rowCount(), 0);
    EXPECT_EQ(pickers.Lists()->findChild<QTableWidget*>("sgdABusToBusStop")->rowCount(), 0);
    EXPECT_FALSE(button->isEnabled());
    clickAirport(0);
    EXPECT_EQ(stub.Requests("bus.cgi").size(), 3) << "the airport before is forgotten, so it is asked for again";
    EXPECT_TRUE(button->isEnabled());
    EXPECT_THAT(messages.Texts(), IsEmpty());
}

class BusWindowTest : public BusTimetableTest {
protected:
    TCalendar Calendar = TCalendar::Load(Sandbox.Folders());
    TBusSearchForm Form{{Settings, Stations, Runner, Online}, Calendar};
};

TEST_F(BusWindowTest, OpensForAStationOfARouteByTheServiceDayOfItsHour) {
    EXPECT_FALSE(Form.OpenForStation("1020,渋谷,2025/06/14,10"));
    ASSERT_TRUE(Form.OpenForStation("\"1020\",\"渋谷\",\"2025/06/14\",\"2\",\"2\""));
    EXPECT_EQ(Form.LinkDay(), TDayKind::Weekday) << "02:00 on a Saturday belongs to Friday";
    ASSERT_TRUE(Form.OpenForStation("\"1020\",\"渋谷\",\"2025/06/14\",\"3\",\"3\""));
    EXPECT_EQ(Form.LinkDay(), TDayKind::Saturday);
    auto* stops = Form.findChild<QComboBox*>("BusStopComboBox2");
    ASSERT_TRUE(stops);
    EXPECT_EQ(stops->currentText(), "渋谷駅前");
    EXPECT_FALSE(Form.findChild<QTabWidget*>("pgcBus")->isTabVisible(0));

    Form.findChild<TRunButton*>("TimeTableButton")->click();
    TBusResultForm* result = Form.ResultForm();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(result->findChild<QRadioButton*>("BRSaturdayRadioButton")->isChecked());
    EXPECT_EQ(result->View().Shown()->Heading, "みやこバス [都01] 渋谷駅前");
    EXPECT_FALSE(View.Shown()) << "the bus page keeps its own timetable";

    result->close();
    EXPECT_TRUE(result->ClosedByUser());
}

TEST_F(BusWindowTest, TheResultWindowLiesWhollyOnTheScreen) {
    // The search window against the right edge: the result window has no room beside it and opens over it, with
    // the frame that the desktop draws around both.
    ASSERT_TRUE(Form.OpenForStation("\"1020\",\"渋谷\",\"2025/06/14\",\"10\",\"10\""));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, 60'000));
    const QRect area = Form.screen()->availableGeometry();
    Form.move(area.right() + 1 - Form.frameGeometry().width(), area.top());
    ASSERT_EQ(Form.frameGeometry().right(), area.right());
    Form.findChild<TRunButton*>("TimeTableButton")->click();
    TBusResultForm* result = Form.ResultForm();
    ASSERT_TRUE(result && QTest::qWaitForWindowExposed(result, 60'000));
    const QRect frame = result->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.left() << ',' << frame.top() << ' ' << frame.right() << ','
                                      << frame.bottom();
}

TEST_F(BusWindowTest, OffersTheStationsOwnStopsAndAirports) {
    ASSERT_TRUE(Form.OpenForStation("\"1104\",\"横浜\",\"2025/06/11\",\"9\",\"9\""));
    auto* companies = Form.findChild<QComboBox*>("cbxBusSearchCompany");
    const auto choose = [&](const QString& name) {
        companies->setCurrentIndex(companies->findText(name));
        emit companies->activated(companies->currentIndex());
    };
    choose("はまかぜバス");
    auto* stops = Form.findChild<QComboBox*>("cboEBusStop");
    EXPECT_EQ(stops->currentText(), "横浜駅前");
    Form.findChild<TRunButton*>("BtnEBusStopSearch")->click();
    EXPECT_GE(Form.findChild<QTableWidget*>("sgdEBusRoute")->rowCount(), 2);

    choose("そらいろリムジン");
    auto* airports = Form.findChild<QListWidget*>("LstAirPortSelect");
    ASSERT_GE(airports->count(), 1);
    airports->setCurrentRow(0);
    emit airports->itemClicked(airports->currentItem());
    EXPECT_GE(Form.findChild<QTableWidget*>("sgdABusToAirPort")->rowCount(), 1);
    EXPECT_THAT(Messages.Texts(), IsEmpty());
}

} // namespace
} // namespace norvel
